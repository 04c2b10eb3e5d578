/*
 * Collects a car's moves, banks their points and runs its power-up meter. AddReward takes a move
 * in, starts timed meter steps and, for the player with the interface, queues an alert that is
 * tied back to this manager; AddScore later adds the move to the totals through the Bank routine.
 * StartPowerUp turns the meter level into the strength and length of a time shift or a boost, and
 * ResetPowerUp empties the meter when the race timer or the boosts report their end. OnUpdate
 * drains or leaks the level each frame. Screen elements are written only while HasUIFocus holds,
 * but the totals change regardless.
 */
#include "scoring/rewards/RewardManager.h"

#include "car/hud/UIPowerUpMeter.h"
#include "car/hud/UIScoreEvent.h"
#include "core/HelperMethods.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/math/Scalar.h"
#include "profile/CarProfile.h"
#include "profile/ProfileSave.h"
#include "profile/save/VelkorSaveSystem.h"
#include "scoring/boosts/CarBoost.h"
#include "scoring/race/TimeManager.h"
#include "scoring/rewards/RewardScoring.h"
#include "scoring/rewards/RewardStatistics.h"
#include "scoring/rewards/ScoringHooks.h"
#include "scoring/rewards/UIAlertReward.h"
#include "ui/alerts/UIAlertManager.h"
#include "ui/numbers/UINumber.h"
#include "vehicle/scene/RUVEXCar.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The race screen's number of the followed player's score or reputation, if it shows one.
template <class Event>
UINumber* HudNumber()
{
    Event* event = Event::Instance();
    return event ? event->uINumber.Get() : nullptr;
}

} // namespace

using namespace Platform;

const char* ToString(PowerUp kind)
{
    switch (kind) {
    case PowerUp::SlowMotion: return "SlowMotion";
    case PowerUp::FastMotion: return "FastMotion";
    case PowerUp::Nitro: return "Nitro";
    case PowerUp::Null: return "Null";
    }
    // Reached by a value that matches no case. With no default label, a compiler can still warn
    // when a new enumerator lacks its case.
    return "Unknown";
}

RewardManager* RewardManager::OfCar(const Ruvex::RUVEXCar* car)
{
    // Without this test a null car would match the first manager that has no car bound.
    if (!car) return nullptr;
    for (RewardManager* manager : SceneObject::FindObjectsOfType<RewardManager>())
        if (manager->m_car.Get() == car) return manager;
    return nullptr;
}

RewardManager* RewardManager::Local()
{
    auto local = PlayerManager::LocalPlayer();
    return local ? local->Get<RewardManager>(PlayerRole::RewardManager) : nullptr;
}

int RewardManager::UIFocusID()
{
    auto focus = PlayerManager::UIFocus();
    return focus ? focus->ID : -1;
}

int RewardManager::PlayerID() const
{
    if (const Ruvex::RUVEXCar* car = m_car.Get()) return car->playerID;
    return playerID;
}

void RewardManager::SetPlayerID(int id)
{
    playerID = id;
    // Same lookup as in OnCreate, repeated so that the id reaches the scoring even when this call
    // comes first.
    if (!scoring) scoring = Ref<RewardScoring>(GetComponent<RewardScoring>());
    if (RewardScoring* s = scoring.Get()) s->myplayer = id;
}

bool RewardManager::HasUIFocus() const
{
    int id = PlayerID();
    // Both ids use -1 for "unknown", so the range test keeps a manager without a player from
    // matching when nobody has the interface.
    return id >= 0 && id == UIFocusID();
}

void RewardManager::OnCreate()
{
    if (!stats) stats = Ref<RewardStatistics>(GetComponent<RewardStatistics>());
    if (!scoring) scoring = Ref<RewardScoring>(GetComponent<RewardScoring>());
    // Only an empty curve is replaced, so one set up beforehand is kept.
    if (powerUpDropRateCurve.KeyCount() == 0) powerUpDropRateCurve = Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
}

void RewardManager::OnStart()
{
    if (TimeManager* timer = TimeManager::Instance()) {
        // The end of the race also ends a running power-up and empties the meter. A timer that
        // appears after this point is not subscribed to.
        timer->onFinish.Subscribe(this, &RewardManager::ResetPowerUp);
        subscribedToTimer = true;
    }
}

void RewardManager::OnDestroy()
{
    // Both events were given this object's address, so they must let go of it before it dies. The
    // timer is looked up again because it may already be gone.
    if (subscribedToTimer)
        if (TimeManager* timer = TimeManager::Instance()) timer->onFinish.Unsubscribe(this, &RewardManager::ResetPowerUp);
    if (CarBoost* boost = carBoost.Get()) boost->onFinish.Unsubscribe(this, &RewardManager::ResetPowerUp);
}

// A copy starts with the references of its source; this redirects them through the clone map. A
// new Ref member that can point into the cloned objects needs its own line here.
void RewardManager::RemapReferences(const CloneMap& map)
{
    m_car = map.Remap(m_car);
    stats = map.Remap(stats);
    scoring = map.Remap(scoring);
    carBoost = map.Remap(carBoost);
}

void RewardManager::SetCar(Ruvex::RUVEXCar* car)
{
    // Must come before carBoost is replaced, or the previous car's boosts would go on resetting
    // this manager's meter.
    if (CarBoost* old = carBoost.Get()) old->onFinish.Unsubscribe(this, &RewardManager::ResetPowerUp);
    m_car = Ref<Ruvex::RUVEXCar>(car);
    // A null car is allowed and simply unbinds: there are then no boosts, and StartPowerUp refuses
    // nitro.
    carBoost = Ref<CarBoost>(car ? car->Object().GetComponentInChildren<CarBoost>(true) : nullptr);
    if (CarBoost* boost = carBoost.Get()) {
        boost->carRewardManager = Ref<RewardManager>(this);
        boost->onFinish.Subscribe(this, &RewardManager::ResetPowerUp);
    }
    // Cleared first, so that a missing save or car profile leaves no bonus from the previous
    // binding.
    carReputationBonus = 0;
    if (auto save = VelkorSaveSystem::ActiveSaveFile())
        if (auto profile = save->ActiveCarProfile()) carReputationBonus = RoundToInt(profile->GetCarRepBonus());
}

void RewardManager::AddReward(const std::shared_ptr<Reward>& reward)
{
    if (!reward) return;
    if (reward->isOngoing) {
        if (auto ongoing = std::dynamic_pointer_cast<RewardOngoing>(reward)) ongoingRewards.push_back(ongoing);
    } else {
        // A finished move lifts each ongoing one by a level and earns one meter step for each.
        // With two in the list, a finished move rated 2 starts three routines with four steps in
        // all: one, one and two.
        for (const auto& running : ongoingRewards) {
            ++running->rewardLevel;
            StartRoutine(PowerUpSteps(1));
        }
    }
    if (reward->rating > 0) StartRoutine(PowerUpSteps(reward->rating));
    OnRewardAdded.Raise(reward);
    // Without the interface no alert is queued, and this method banks nothing itself; the reward
    // then joins the totals only if someone calls AddScore.
    if (HasUIFocus()) QueueAlert(reward);
}

void RewardManager::QueueAlert(const std::shared_ptr<Reward>& reward)
{
    UIAlertManager* alerts = UIAlertManager::Instance();
    if (!alerts) return;
    // The alert banks into this manager, whoever has the interface by then.
    if (auto* alert = dynamic_cast<UIAlertReward*>(alerts->Alert("MoveRewardAlerts", reward)))
        alert->rewardManager = Ref<RewardManager>(this);
}

void RewardManager::AddScore(const std::shared_ptr<Reward>& reward, float delay)
{
    if (reward) StartRoutine(Bank(reward, delay));
}

// Takes the pointer by value so the reward stays alive during the wait. A ResetRewardManager call
// in the meantime stops the routine, and the reward is then never banked.
Routine RewardManager::Bank(std::shared_ptr<Reward> reward, float delay)
{
    if (delay != 0.0f) co_await Wait::Seconds(delay);
    // A move with reputation 5 and 3 stars earns 5 + 3 * 1 = 8 at the default rate.
    int earned = reward->reputation + reward->rating * reputationPerRewardStar;
    reputation += earned;
    // Read after the wait: what counts is who has the interface when the points arrive, not when
    // the move was made.
    bool focused = HasUIFocus();
    if (UINumber* number = HudNumber<UIReputationEvent>(); number && focused) number->Add(static_cast<float>(earned));
    score += reward->score;
    if (UINumber* number = HudNumber<UIScoreEvent>(); number && focused) number->Add(reward->score);
    if (powerUpState != PowerUp::Null && !reward->isOngoing) powerUpScore += reward->score;
    OnRewardBanked.Raise(reward);
    if (ScoringHooks::CrowdExists()) {
        // The excitement is split between the whole crowd and the spot where the car is. With the
        // defaults a score of 500 maps to 0.55, of which 0.2 * 0.55 = 0.11 goes to everyone and
        // 0.44 to the car's position. Without a car the second share is dropped.
        float e = HelperMethods::Remap(reward->score, rewardScoreMin, rewardScoreMax, rewardExcitmentMin,
                                       rewardExcitmentMax, true);
        if (ScoringHooks::addCrowdExcitement) ScoringHooks::addCrowdExcitement(excitementDistributionSpread * e);
        if (Ruvex::RUVEXCar* car = m_car.Get(); car && ScoringHooks::addCrowdExcitementAt)
            ScoringHooks::addCrowdExcitementAt(car->GetTransform().Position(), e * (1.0f - excitementDistributionSpread));
    }
}

int RewardManager::HighestOngoingRewardLevel() const
{
    // Gives 0 for an empty list. Every entry counts, whatever its rewardState.
    int highest = 0;
    for (const auto& r : ongoingRewards) highest = std::max(highest, r->rewardLevel);
    return highest;
}

void RewardManager::FinishOngoingRewards()
{
    // Written directly: the list stays as it is until the reset that follows.
    for (const auto& r : ongoingRewards) r->rewardState = RewardState::Completed;
}

void RewardManager::ResetRewardManager()
{
    // Has to come first: a waiting Bank or PowerUpSteps routine would otherwise add old points or
    // levels to the cleared totals. The car binding, the subscriptions and carReputationBonus
    // survive the reset.
    StopAllRoutines();
    score = 0.0f;
    if (UINumber* number = HudNumber<UIScoreEvent>(); number && HasUIFocus()) number->Reset();
    reputation = 0;
    if (UINumber* number = HudNumber<UIReputationEvent>(); number && HasUIFocus()) number->Reset();
    ongoingRewards.clear();
    powerUpLevel = powerUpMeterLevel = powerUpMeterLevelOld = 0.0f;
    powerUpState = PowerUp::Null;
    onlyacceleratemoniter = true;
}

float RewardManager::GetReputationBonus(float scoreExcess) const
{
    // The arctangent flattens the curve as the excess grows. With the defaults an excess of 1500
    // gives atan(0.5) / (pi / 2), about 0.30, and 3000 or more gives exactly half of
    // reputaionBonusMax; only a higher rate comes closer to the maximum. A negative excess gives
    // 0.
    float x = reputaionBonusRate * Clamp01(scoreExcess / reputaionBonusScoreMax);
    return std::atan(x) / (std::numbers::pi_v<float> / 2.0f) * reputaionBonusMax;
}

void RewardManager::RoundResult() { score = RoundHalfEven(score); }

Routine RewardManager::PowerUpSteps(int steps)
{
    // Steps are spread out so the meter climbs visibly. Each one is checked when it falls due, so
    // those that arrive during a power-up are lost, not saved up.
    co_await Wait::Seconds(0.1f);
    for (int i = 0; i < steps; ++i) {
        AddPowerUpLevelAmount();
        co_await Wait::Seconds(0.1f);
    }
}

void RewardManager::AddPowerUpLevelAmount()
{
    if (!ScoringHooks::InPlay()) return;
    float top = static_cast<float>(powerUpLevelMax);
    if (!(powerUpLevel < top) || powerUpState != PowerUp::Null) return;
    // The last step is cut at the top: 2.8 + 0.5 becomes 3, not 3.3.
    powerUpLevel = Clamp(powerUpLevel + powerUpIncrement, 0.0f, top);
    if (UIPowerUpMeter* meter = UIPowerUpMeter::Instance(); meter && HasUIFocus()) meter->meterValue = powerUpLevel;
}

void RewardManager::StartPowerUp(PowerUp kind)
{
    TimeManager* timer = TimeManager::Instance();
    // Any state but Null blocks, including the ease-out and the reset, so a new power-up cannot
    // start on top of a time shift that is still fading.
    if (timer && timer->timeScaleState != TimeScaleState::Null) return;
    if (CarBoost* boost = carBoost.Get(); boost && boost->isBoosting) return;
    float minimum = scoring ? scoring->minimunScore : 10.0f;
    powerUpScore = minimum;
    // At least one full level is needed, and a running power-up is never replaced.
    if (powerUpLevel < 1.0f || powerUpState != PowerUp::Null) return;
    powerUpStartScore = minimum;
    // The share of the full meter sets both strength and length. Level 1.5 of 3 gives t = 0.5: a
    // nitro of 7 seconds with torque 400 and push 850, or slow motion at scale 0.5 for 7 seconds.
    // The slow motion range runs downwards, so a fuller meter means slower time.
    float t = Clamp01(powerUpLevel / static_cast<float>(powerUpLevelMax));
    auto lerp = [t](float a, float b) { return a + (b - a) * t; };
    float duration = 0.0f;
    switch (kind) {
    case PowerUp::Nitro:
        // Only the boosts end a nitro: without them it would stay on and hold every later power-up.
        if (!carBoost) {
            Log::Warning("[RewardManager] no nitro: the car has no boosts");
            return;
        }
        powerUpState = PowerUp::Nitro;
        duration = lerp(nitroMinDuration, nitroMaxDuration);
        carBoost->AddBoost(duration, lerp(nitroTorqueMin, nitroTorqueMax), BoostTypeEnum::Nitro);
        // Both boosts get the same duration; CarBoost's onFinish then leads to ResetPowerUp.
        carBoost->AddBoost(duration, lerp(nitroPushMin, nitroPushMax), BoostTypeEnum::Push);
        break;
    case PowerUp::FastMotion:
        powerUpState = PowerUp::FastMotion;
        duration = lerp(fastMotionMinDuration, fastMotionMaxDuration);
        if (timer) timer->TimeScaleShift(lerp(fastMotionMin, fastMotionMax), duration, this);
        break;
    case PowerUp::SlowMotion:
        powerUpState = PowerUp::SlowMotion;
        duration = lerp(slowMotionMinDuration, slowMotionMaxDuration);
        if (timer) timer->TimeScaleShift(lerp(slowMotionMin, slowMotionMax), duration, this);
        break;
    case PowerUp::Null: break;
    }
    if (UIPowerUpMeter* meter = UIPowerUpMeter::Instance(); meter && HasUIFocus()) meter->StartPowerUp(kind, duration);
}

void RewardManager::ResetPowerUp()
{
    // The whole level is spent, however much the power-up used. powerUpScore and powerUpStartScore
    // are left alone, so the power-up's points can still be read afterwards.
    powerUpLevel = powerUpMeterLevel = powerUpMeterLevelOld = 0.0f;
    if (UIPowerUpMeter* meter = UIPowerUpMeter::Instance(); meter && HasUIFocus()) meter->ResetPowerUpMeter(false);
    powerUpState = PowerUp::Null;
}

void RewardManager::OnUpdate() { UpdatePowerUpMeter(); }

void RewardManager::UpdatePowerUpMeter()
{
    switch (powerUpState) {
    case PowerUp::SlowMotion:
    case PowerUp::FastMotion: {
        TimeManager* timer = TimeManager::Instance();
        // Only the shown value drains; powerUpLevel keeps the starting level until the reset.
        // Level 2 at progress 0.25 shows 1.5.
        powerUpMeterLevel = (1.0f - (timer ? timer->timeScaleProgress : 0.0f)) * powerUpLevel;
        break;
    }
    case PowerUp::Nitro: {
        CarBoost* boost = carBoost.Get();
        powerUpMeterLevel = (1.0f - (boost ? boost->boostProgress : 0.0f)) * powerUpLevel;
        break;
    }
    case PowerUp::Null: {
        float dt = Time::DeltaTime();
        // Paused (time scale 0) the frame time is 0, so nothing leaks.
        if (powerUpLevel > 0.0f && dt > 0.0f) {
            // Only the part above the last whole level leaks, so a level once reached is kept. At
            // 2.5 with the default rates, a frame of 1/60 second leaves 2.4 and one of 1/30 second
            // leaves 2.3, until it rests at 2.
            float f = std::fmod(powerUpLevel, 1.0f);
            float w = powerUpLevel - f;
            // The whole levels pick the point on the curve, and r then blends between the two drop
            // rates. While both rates are equal, as by default, r has no effect.
            float r = Clamp01(powerUpDropRateCurve.Evaluate(w / static_cast<float>(powerUpLevelMax)) * dt);
            // The drop rates are per reference frame; a longer frame leaks as much as the
            // frames it stands for.
            float drop = (powerUpDropRateMin + (powerUpDropRateMax - powerUpDropRateMin) * r) * (dt / kLeakReferenceFrame);
            f = Clamp01(f - drop);
            powerUpLevel = w + f;
        }
        powerUpMeterLevel = powerUpLevel;
        break;
    }
    }
    // Compares the level with the meter value of the frame before. At rest they are equal and the
    // screen is left alone; once a power-up has made progress they differ, so the draining value
    // is written each frame.
    if (UIPowerUpMeter* meter = UIPowerUpMeter::Instance(); meter && powerUpLevel != powerUpMeterLevelOld && HasUIFocus())
        meter->meterValue = powerUpMeterLevel;
    powerUpMeterLevelOld = powerUpMeterLevel;
}

void RegisterRewardManagerTemplate()
{
    Resources::RegisterTemplate("DisposableManagers/RewardManager", [](SceneObject& root) {
        root.AddComponent<RewardStatistics>();
        root.AddComponent<RewardScoring>();
        // Added last because its OnCreate looks up the other two on the same object.
        root.AddComponent<RewardManager>();
    });
}
