/*
 * Simulates tyre wear, tyre and engine heat and skin burn for one car, and triggers the blow-outs.
 * SetCar loads the starting condition from the car's profile and enables the monitor once the
 * needed parts are found. Step then runs every frame: slip feeds alloy heat, alloy heat and slip
 * feed wear, and throttle and revs feed engine heat. Wear or engine heat reaching 1 causes a
 * single blow-out, which books a reward and may mark the player's own profile. SaveCarCondition
 * writes the remaining state back.
 */
#include "scoring/monitor/CarMonitor.h"

#include "car/blowouts/EngineBlowoutManager.h"
#include "car/blowouts/TyreBlowoutManager.h"
#include "car/parts/CarWheelManager.h"
#include "catalogue/CarSpawner.h"
#include "core/HelperMethods.h"
#include "core/gameplay/GameplayData.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/math/Scalar.h"
#include "profile/CarProfile.h"
#include "profile/ProfileSave.h"
#include "scoring/moves/CarMoveMonitor.h"
#include "scoring/rewards/RewardManager.h"
#include "scoring/rewards/RewardScoring.h"
#include "scoring/rewards/RewardStatistics.h"
#include "scoring/rewards/Rewards.h"
#include "scoring/rewards/ScoringHooks.h"
#include "vehicle/IWheel.h"
#include "vehicle/Material.h"
#include "vehicle/scene/RUVEXCar.h"

#include <algorithm>
#include <cmath>

using namespace Platform;

namespace {

GameMode CurrentMode()
{
    GameplayData* data = GameplayData::Instance();
    return data ? data->gameMode : GameMode::DEFAULT;
}

} // namespace

// A curve without keys gets a default rising from 0 to 1, so cooling is strongest when hot and
// fades out as the heat nears 0.
void CarMonitor::OnCreate()
{
    if (tyreHeatDissipationRateCurve.KeyCount() == 0) tyreHeatDissipationRateCurve = Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    if (engineHeatDissipationRateCurve.KeyCount() == 0)
        engineHeatDissipationRateCurve = Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
}

void CarMonitor::RemapReferences(const CloneMap& map)
{
    m_car = map.Remap(m_car);
    carWheelManager = map.Remap(carWheelManager);
    tyreBlowoutManager = map.Remap(tyreBlowoutManager);
    engineBlowoutManager = map.Remap(engineBlowoutManager);
}

std::shared_ptr<PlayerManager::Player> CarMonitor::myPlayer() const
{
    return PlayerManager::GetPlayer(playerID, m_car ? &m_car.Get()->Object() : nullptr);
}

std::shared_ptr<CarProfile> CarMonitor::cprCarProfile()
{
    // The player's profile set by SetCar wins. The fallback is cached when found; if there is
    // none, null is returned and the next call tries again.
    if (_cachedCarProfile) return _cachedCarProfile;
    Log::Error("[CarMoniter] no profile set, using activesave/tutorial", &Object());
    if (CurrentMode() == GameMode::TUTORIAL) {
        if (CarSpawner* spawner = CarSpawner::Instance()) _cachedCarProfile = spawner->TutorialCar;
    } else if (const auto& live = ProfileSave::Live()) {
        _cachedCarProfile = live->ActiveCarProfile();
    }
    return _cachedCarProfile;
}

std::shared_ptr<CarProfile> CarMonitor::OwnedProfile() const
{
    const auto& live = ProfileSave::Live();
    if (!live || !_cachedCarProfile || _cachedCarProfile->IsTaxi()) return nullptr;
    // A catalogue or lent car (test drive, substitute) is not the player's: its damage stays in the race.
    auto own = live->GetCarProfileWithID(_cachedCarProfile->UniqueID);
    // Compares the objects, not just the ID: a lent copy carrying the same UniqueID as an owned
    // car is still refused.
    return own == _cachedCarProfile ? own : nullptr;
}

void CarMonitor::SetCar(Ruvex::RUVEXCar* car)
{
    // Stays false through every early return below, so Step does nothing until the wheels, both
    // blow-out managers and the wheel manager have been found.
    enable = false;
    auto player = car ? PlayerManager::GetPlayer(car->playerID, &car->Object()) : nullptr;
    _cachedCarProfile = player ? player->carProfileRef : nullptr;
    tyreWear = 0.0f;
    burnValue = 0.0f;
    if (auto profile = cprCarProfile()) {
        burnValue = profile->GetBurnValue();
        if (!profile->IsTaxi()) {
            // The profile stores tyre life left, while this class counts wear: a stored 0.7
            // becomes a wear of 0.3. A taxi skips this and starts at 0. A stored 0 gives a wear of
            // 1, which makes the first step outside a replay blow the tyres unless they are
            // already blown.
            tyreWear = 1.0f - profile->GetTireWear();
            if (tyreWear == 1.0f) Log::Warning("Starting an event with fully worn tyres!", &Object());
        }
    }
    m_car = Ref<Ruvex::RUVEXCar>(car);
    if (!car || !GetWheels()) return;
    SceneObject& root = car->Object();
    tyreBlowoutManager = Ref<TyreBlowoutManager>(root.GetComponentInChildren<TyreBlowoutManager>(true));
    if (!tyreBlowoutManager) return;
    engineBlowoutManager = Ref<EngineBlowoutManager>(root.GetComponentInChildren<EngineBlowoutManager>(true));
    if (!engineBlowoutManager) return;
    carWheelManager = Ref<CarWheelManager>(root.GetComponentInChildren<CarWheelManager>(true));
    if (!carWheelManager) {
        Log::Warning("No CarWheelManager found. Wear rate not retrieved!", &Object());
        return;
    }
    tyreWearRate = carWheelManager->tyreWearRate;
    carWheelManager->carMoniter = Ref<Component>(this);
    enable = true;
}

// Both wheels are required because StepSlip dereferences them without checking.
bool CarMonitor::GetWheels()
{
    Ruvex::RUVEXCar* car = m_car.Get();
    wheelLeft = car ? car->GetWheel(2) : nullptr;
    wheelRight = car ? car->GetWheel(3) : nullptr;
    return wheelLeft && wheelRight;
}

bool CarMonitor::CalculateWheelSlip(const Ruvex::IWheel& wheel, float& slip) const
{
    slip = 0.0f;
    // Slip counts when either sa or sr has enough volume behind it, and then both magnitudes are
    // added, so sideways and lengthwise slip build on each other whatever their sign.
    if (wheel.saVol() > saVolMin || wheel.srVol() > srVolMin) slip = std::fabs(wheel.sr()) + std::fabs(wheel.sa());
    return slip > 0.0f;
}

bool CarMonitor::IsWheelOnSurface(const Ruvex::IWheel* wheel, Ruvex::SurfaceType surfaceType)
{
    if (!wheel) return false;
    // The cast gives null for a missing patch material or one of another kind, and the wheel then
    // counts as on no known surface.
    const auto* material = dynamic_cast<const Ruvex::RUVEXMaterial*>(wheel->patchMaterial());
    return material && material->surfaceType() == surfaceType;
}

bool CarMonitor::IsCarOnSurface(Ruvex::SurfaceType surfaceType) const
{
    if (!wheelLeft || !wheelRight) return false;
    return IsWheelOnSurface(wheelLeft, surfaceType) || IsWheelOnSurface(wheelRight, surfaceType);
}

void CarMonitor::OnUpdate() { Step(Time::DeltaTime()); }

// The order matters: slip is refreshed before the heat and wear that use it, tyre heat settles the
// fire flag before StepWear reads it, and the blow-out tests come after the value they test. A
// time scale of 0 skips the whole step.
void CarMonitor::Step(float dt)
{
    if (!enable || Time::TimeScale() == 0.0f || !m_car) return;
    StepSlip(dt);
    Ruvex::RUVEXCar* car = m_car.Get();
    // Braking with the throttle released clears the flag on the player's reward manager; nothing
    // here sets it again.
    if (car->accelerate() < 0.1f && car->brake() > 0.1f) {
        auto player = myPlayer();
        if (auto* manager = player ? player->Get<RewardManager>(PlayerRole::RewardManager) : nullptr)
            manager->onlyacceleratemoniter = false;
    }
    StepTyreHeat(dt);
    alloyHeat = Clamp01(alloyHeat + tyreSlipSmooth * alloyHeatMultiplier * dt);
    alloyHeat = Clamp01(alloyHeat - tyreHeatDissipationRateCurve.Evaluate(alloyHeat) * alloyHeatDissipationMultiplier * dt);
    StepWear(dt);
    // Clamp01 yields exactly 1 at the top, so the equality test is reliable. Wear stays at 1
    // afterwards, and without tyresBlown the reward would be booked every frame.
    if (tyreWear == 1.0f && !tyresBlown && CurrentMode() != GameMode::REPLAY) BlowTyres();
    StepEngineHeat(dt);
    if (engineHeat == 1.0f && !engineBlown && ScoringHooks::InPlay()) BlowEngine();
}

void CarMonitor::StepSlip(float dt)
{
    CalculateWheelSlip(*wheelLeft, tyreSlipLeft);
    CalculateWheelSlip(*wheelRight, tyreSlipRight);
    // Either rear wheel counts: a slide on the right wheel alone is as much a slide.
    const float slip = std::max(tyreSlipLeft, tyreSlipRight);
    if (slip > 0.0f) {
        tyreSlip = HelperMethods::Remap(slip, tyreSlipMin, tyreSlipMax, true);
        // Closes a share of the gap per step: a rate of 5 with dt 0.02 covers a tenth of it. The
        // clamp stops a long frame from overshooting. When slip ends, the smoothed value drops to
        // 0 at once instead of easing out.
        tyreSlipSmooth += (tyreSlip - tyreSlipSmooth) * Clamp01(tyreSlipChangeRate * dt);
    } else {
        tyreSlip = 0.0f;
        tyreSlipSmooth = 0.0f;
    }
}

void CarMonitor::StepTyreHeat(float dt)
{
    Ruvex::RUVEXCar* car = m_car.Get();
    // Burning tyres cool at half speed until they blow, which prolongs the fire.
    const float cooling = m_tyreOnFire && !tyresBlown ? 0.5f : 1.0f;
    auto player = myPlayer();
    auto* moves = player ? player->Get<CarMoveMonitor>(PlayerRole::CarMoveMonitor) : nullptr;
    if (moves && moves->vevozer && !tyresBlown && IsCarOnSurface(Ruvex::SurfaceType::Asphalt)) {
        const float torque = _cachedCarProfile ? _cachedCarProfile->GetCarTorque() : 0.0f;
        // Torque is scaled between its two limits and speed works against it. With limits of 200
        // and 600, a torque of 400 gives t = 0.5; at half of tyreHeatDissapationMaxAtSpeed v is
        // also 0.5, so heat builds at a quarter of the multiplier. At or above that speed none is
        // added.
        const float t = Clamp01((torque - minHeatTorque) / (maxHeatTorque - minHeatTorque));
        const float v = 1.0f - Clamp01(car->speedKMH() / tyreHeatDissapationMaxAtSpeed);
        tyreHeat = Clamp01(tyreHeat + t * tyreHeatMultiplier * v * dt);
    }
    const float h = tyreHeat - tyreHeatDissipationMultiplier * cooling * tyreHeatDissipationRateCurve.Evaluate(tyreHeat) * dt;
    if (h < 0.0f) {
        tyreHeat = 0.0f;
        m_tyreOnFire = false;
    } else if (h > 1.0f) {
        tyreHeat = 1.0f;
        m_tyreOnFire = true;
    } else {
        tyreHeat = h;
        // Two thresholds keep the fire from flickering: it lights above 0.95 and goes out below
        // 0.5. Tyres lit at 0.97 still burn after cooling to 0.7 and stop at 0.49; tyres that only
        // warmed to 0.7 never lit.
        if (h > 0.95f) m_tyreOnFire = true;
        else if (h < 0.5f) m_tyreOnFire = false;
    }
    // Burn only accumulates here; cooling does not undo it, and SaveCarCondition stores it on the
    // car.
    if (m_tyreOnFire) burnValue = Clamp01(burnValue + burnValueMultiplier * dt);
}

void CarMonitor::StepWear(float dt)
{
    if (tyreWear >= 1.0f || CurrentMode() == GameMode::REPLAY) return;
    if (tyreSlipSmooth > 0.0f && IsCarOnSurface(Ruvex::SurfaceType::Asphalt)) {
        const float f = m_tyreOnFire ? tyreWearOnFireMultiplier : 1.0f;
        // Wear needs both slip and alloy heat, so a brief slide on cold wheels costs little. A
        // smoothed slip of 0.5 with alloy heat 0.4 wears at 0.2 of tyreWearRate per second,
        // multiplied further while the tyres burn.
        tyreWear = Clamp01(tyreWear + tyreSlipSmooth * alloyHeat * tyreWearRate * f * dt);
    }
}

namespace {

// A blow-out's single reward, into the player's manager and statistics.
void BookBlowout(const std::shared_ptr<PlayerManager::Player>& player, RewardType type, const char* name, float repOfScoring,
                 bool engine)
{
    auto* manager = player ? player->Get<RewardManager>(PlayerRole::RewardManager) : nullptr;
    if (!manager) return;
    RewardScoring* scoring = manager->scoring.Get();
    const float score = scoring ? scoring->GetRewardScore(type) : 0.0f;
    // Halves round to the even neighbour, so 2.5 becomes 2 and 3.5 becomes 4. The same rounded
    // number goes into the reward and the statistics, which keeps the totals in step.
    const int reputation = static_cast<int>(RoundHalfEven(repOfScoring));
    manager->AddReward(std::make_shared<RewardSingle>(type, name, score, reputation, 0));
    if (RewardStatistics* stats = manager->stats.Get()) {
        if (engine) {
            ++stats->engineBlowoutCount;
            stats->engineBlowoutScore += score;
            stats->engineBlowoutReputation += reputation;
        } else {
            ++stats->tyreBlowoutCount;
            stats->tyreBlowoutScore += score;
            stats->tyreBlowoutReputation += reputation;
        }
    }
}

} // namespace

void CarMonitor::BlowTyres()
{
    // Set first, so the blow-out cannot be entered again from a later step.
    tyresBlown = true;
    if (_cachedCarProfile && !_cachedCarProfile->IsTaxi()) {
        Log::Warning("Setting tires as blown", &Object());
        // Written straight away instead of waiting for SaveCarCondition. OwnedProfile returns null
        // for a car that is not the player's, which leaves its profile alone.
        if (CurrentMode() != GameMode::TUTORIAL)
            if (auto own = OwnedProfile()) own->SetTireWear(0.0f);
    }
    if (TyreBlowoutManager* blowout = tyreBlowoutManager.Get()) blowout->BlowoutTyres();
    auto player = myPlayer();
    auto* manager = player ? player->Get<RewardManager>(PlayerRole::RewardManager) : nullptr;
    RewardScoring* scoring = manager ? manager->scoring.Get() : nullptr;
    BookBlowout(player, RewardType::TyreBlowout, "Tyre Blowout", scoring ? scoring->tyreBlowoutRep : 0.0f, false);
    // Slip and alloy heat restart from 0, and the two rates below replace the ones used while the
    // tyres were whole.
    tyreSlipSmooth = 0.0f;
    alloyHeat = 0.0f;
    alloyHeatMultiplier = 0.8f;
    alloyHeatDissipationMultiplier = 0.3f;
    if (ScoringHooks::addCrowdExcitement) ScoringHooks::addCrowdExcitement(1.0f);
}

void CarMonitor::StepEngineHeat(float dt)
{
    // Heat that has reached 1 is held there without further cooling, so the test in Step still
    // sees exactly 1.
    if (engineHeat >= 1.0f) return;
    Ruvex::RUVEXCar* car = m_car.Get();
    const float limiter = car->engineRevLimiter();
    const float revs = limiter > 0.0f ? car->rpm() / limiter : 0.0f;
    const float s = ScoringHooks::InPlay() ? 1.0f : 0.5f;
    // Revving hard at low speed heats the most. At 6000 of 8000 rpm, half the cooling speed and
    // full throttle, the gain in play is 0.75 * 0.5 = 0.375 of the multiplier per second, and half
    // that out of play. With the throttle released nothing is added.
    const float g = revs * (1.0f - Clamp01(car->speedKMH() / engineHeatDissapationMaxAtSpeed)) * engineHeatMultiplier *
                    car->accelerate() * s;
    engineHeat += g * dt;
    engineHeat = Clamp01(engineHeat - engineHeatDissipationRateCurve.Evaluate(engineHeat) * engineHeatDissipationMultiplier * dt);
}

void CarMonitor::BlowEngine()
{
    engineBlown = true;
    const GameMode mode = CurrentMode();
    // The tutorial and the demonstration drive show the blow-out without recording it on the
    // profile.
    if (mode != GameMode::TUTORIAL && mode != GameMode::DEMONSTRATIONDRIVE)
        if (auto own = OwnedProfile()) own->SetEngineBlownState({}, true);
    if (EngineBlowoutManager* blowout = engineBlowoutManager.Get()) blowout->SetEngineState(::EngineState::Blown);
    auto player = myPlayer();
    auto* manager = player ? player->Get<RewardManager>(PlayerRole::RewardManager) : nullptr;
    RewardScoring* scoring = manager ? manager->scoring.Get() : nullptr;
    BookBlowout(player, RewardType::EngineBlowout, "Engine Blowout", scoring ? scoring->engineBlowoutRep : 0.0f, true);
    if (ScoringHooks::addCrowdExcitement) ScoringHooks::addCrowdExcitement(0.3f);
}

void CarMonitor::SaveCarCondition()
{
    const GameMode mode = CurrentMode();
    if (mode == GameMode::TUTORIAL || mode == GameMode::REPLAY || mode == GameMode::DEMONSTRATIONDRIVE ||
        mode == GameMode::MULTIPLAYER || mode == GameMode::TESTDRIVE)
        return;
    Log::Info("[CarMoniter] Saving Car State", &Object());
    const auto& live = ProfileSave::Live();
    if (!live || !_cachedCarProfile) return;
    // Repeats the identity test of OwnedProfile because that method refuses taxis, while here a
    // taxi still keeps its burn value and skips just the engine and tyre state.
    auto own = live->GetCarProfileWithID(_cachedCarProfile->UniqueID);
    if (own != _cachedCarProfile) return;
    own->SetSkinBurnValue(burnValue);
    if (own->IsTaxi()) return;
    own->SetEngineBlownState({}, engineBlown);
    // Turns wear back into tyre life left, the reverse of SetCar: a wear of 0.3 is stored as 0.7.
    own->SetTireWear(1.0f - tyreWear);
}

// Resets heat only; wear, burn and the blown flags carry over.
void CarMonitor::ResetCarMonitor()
{
    alloyHeat = 0.0f;
    engineHeat = startingEngineHeat;
    tyreHeat = 0.0f;
    Transform& self = GetTransform();
    // Counts down so that removing a child cannot shift the index of one still to be visited.
    for (int i = self.ChildCount() - 1; i >= 0; --i) SceneObject::Destroy(&self.Child(i)->Object());
}

void CarMonitor::SetVehicleDamage(bool active)
{
    // A rate of 0 stops wear in StepWear while heat and slip go on as before. Turning damage back
    // on takes the rate from the wheel manager, or leaves 0 if there is none.
    tyreWearRate = active && carWheelManager ? carWheelManager->tyreWearRate : 0.0f;
}

void RegisterCarMonitorTemplate()
{
    Resources::RegisterTemplate("DisposableManagers/CarMonitor", [](SceneObject& root) { root.AddComponent<CarMonitor>(); });
}
