/*
 * Checks how measured car state turns into scored moves, how damage reaches the saved profile, and
 * what a blown engine or tyre sets off. The move tests write the car monitor's readings and the
 * car's inputs, step frames and look at the rewards the move monitor hands to the reward manager.
 * The condition tests set damage on a car monitor directly and save it into a live profile, and
 * the blow-out tests trigger the managers on a car of their own. Players, the live profile,
 * installed content and the blow-out links are shared by the whole program, so each fixture that
 * sets them clears them again when it ends.
 */
#include "ScoringTestSupport.h"

#include "car/blowouts/BlowoutLinks.h"
#include "car/blowouts/EngineBlowoutManager.h"
#include "car/blowouts/TyreBlowoutManager.h"
#include "car/control/CarControl.h"
#include "catalogue/GameContent.h"
#include "catalogue/PlayerManager.h"
#include "core/gameplay/GameplayData.h"
#include "platform/physics/Collider.h"
#include "profile/CarProfile.h"
#include "profile/ProfileSave.h"
#include "scoring/monitor/CarMonitor.h"
#include "scoring/moves/CarMoveMonitor.h"
#include "scoring/moves/ColliderMonitor.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Platform;

namespace {

// A bare car watched by its monitors: the test writes what the car monitor measured and the
// kit car's inputs, the move detection does the rest.
class MoveRules : public ScoringScene {
protected:
    // Builds the car in the order the detection needs: both monitors, the collision watchers on
    // the body and on a trigger capsule beneath it, then a player tied to the car's reward
    // manager, and only then the switch to monitoring. The listener is attached before the opening
    // wait, so a move wrongly recorded during that wait would show up in the tests' counts.
    MoveRules() : car("Car", 0)
    {
        // The player list outlives a test, so players left by an earlier one are cleared first.
        PlayerManager::Reset();
        Platform::LogCapture quiet; // the bare body has no rigid body for its monitor
        carMonitor = car.carObject->AddComponent<CarMonitor>().get();
        moves = car.carObject->AddComponent<CarMoveMonitor>().get();
        car.carObject->AddComponent<ColliderMonitor>();
        auto capsule = SceneObject::Create("Capsule", car.carObject.get());
        capsule->AddComponent<CapsuleCollider>()->SetTrigger(true);
        capsule->AddComponent<ColliderMonitor>()->colliderIsTrigger = true;
        player = PlayerManager::AddPlayer(car.carObject.get());
        player->rewardManager = car.manager;
        moves->SetCar(car.car);
        moves->moveMonitorState = MoveMonitorState::Monitoring;
        moves->MonitorAllMoves(true);
        car.manager->OnRewardAdded.Subscribe(this, [this](const std::shared_ptr<Reward>& r) { added.push_back(r); });
        // Nothing starts within a second of the last contact, and the race began at 0.
        RunFor(1.1f);
    }
    ~MoveRules() override { PlayerManager::Reset(); }

    // Frames with the car monitor reporting this slip.
    void Slip(float slip, float seconds)
    {
        // The reading is written again before every frame, so whatever happens to it during one
        // frame does not carry into the next.
        for (float t = 0.0f; t < seconds; t += kFrame) {
            carMonitor->tyreSlip = slip;
            Frame();
        }
    }

    ScoredCar car;
    CarMonitor* carMonitor = nullptr;
    CarMoveMonitor* moves = nullptr;
    std::shared_ptr<PlayerManager::Player> player;
    // Filled when a move is recorded, not when it ends. The shared pointers let tests follow its
    // state afterwards.
    std::vector<std::shared_ptr<Reward>> added;
};

TEST_F(MoveRules, AnAnalogueHandbrakeNearlyFullCountsAsPulled)
{
    // If the monitor were off, the two unpulled cases would pass for the wrong reason.
    ASSERT_TRUE(moves->enable);
    const struct {
        float handbrake;
        bool pulled;
    } cases[] = {{0.0f, false}, {0.98f, false}, {0.99f, true}, {0.995f, true}, {1.0f, true}};
    // The limit lies above 0.98 and at or below 0.99, so a stick or trigger that stops just short
    // of 1 still counts.
    for (const auto& c : cases) {
        car.car->handbrake(c.handbrake);
        Frame();
        EXPECT_EQ(moves->handbrakeTurning, c.pulled) << c.handbrake;
    }
    // The handbrake is still at 1 from the last case, so only the crash can clear the flag.
    moves->CollisionEnter();
    Frame();
    EXPECT_FALSE(moves->handbrakeTurning) << "a crash lets go of the handbrake turn";
}

TEST_F(MoveRules, AVevozerTooShortIsNeverRecordedButFeedsThePowerUp)
{
    // The move's own smoothing keeps the flag up about 0.3 s longer than the slip: 0.8 s in all.
    Slip(1.0f, 0.5f);
    EXPECT_TRUE(moves->isVevozerMonitoring);
    // The flag drops at about 0.8 s and this runs to 1.0 s, so the short move is certainly over.
    Slip(0.0f, 0.5f);
    EXPECT_FALSE(moves->isVevozerMonitoring);
    // A move this short leaves no reward and no count; only the power-up score gains from it.
    EXPECT_TRUE(added.empty());
    EXPECT_EQ(car.stats->vevozerCount, 0);
    EXPECT_GT(car.manager->powerUpScore, 0.0f);

    // 1.5 s is long enough. The reward appears while the car still slides, and it completes and is
    // counted only after the slip has gone.
    Slip(1.0f, 1.5f);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0]->name, "Vevozer");
    Slip(0.0f, 0.5f);
    EXPECT_EQ(added[0]->GetRewardState(), RewardState::Completed);
    EXPECT_EQ(car.stats->vevozerCount, 1);
    EXPECT_GE(added[0]->score, car.scoring->minimunScore);
}

// The slip smoothing covers rate x frame time of the way each frame (at most all of it), so
// the same seconds smooth alike at any frame rate.
TEST_F(MoveRules, SlipSmoothingFollowsTheFrameTime)
{
    // The rate is read from the monitor, so the expected values follow it if it is retuned.
    const float rate = moves->tractionChangeRate;
    for (float dt : {1.0f / 120.0f, 1.0f / 60.0f, 1.0f / 30.0f, 0.1f, 0.2f}) {
        moves->tyreSlipSmooth = 0.25f;
        carMonitor->tyreSlip = 0.75f;
        Frame(1, dt);
        // The gap is 0.5, from 0.25 to 0.75. If rate x dt were 0.4 the value would reach 0.45;
        // from 1 upwards it lands on 0.75 and must not overshoot.
        EXPECT_NEAR(moves->tyreSlipSmooth, 0.25f + 0.5f * std::min(1.0f, rate * dt), 1e-5f) << dt;
    }
    // A quarter second from rest at 30 and at 120 frames a second ends close together.
    float smoothed[2];
    const float rates[2] = {1.0f / 30.0f, 1.0f / 120.0f};
    for (int i = 0; i < 2; ++i) {
        moves->tyreSlipSmooth = 0.0f;
        // The frame count is rounded to a whole number; at 120 frames a second a quarter second is
        // 30 frames.
        for (int n = 0; n < static_cast<int>(std::lround(0.25f / rates[i])); ++n) {
            carMonitor->tyreSlip = 1.0f;
            Frame(1, rates[i]);
        }
        smoothed[i] = moves->tyreSlipSmooth;
    }
    EXPECT_NEAR(smoothed[0], smoothed[1], 0.05f);
    // Each frame leaves 1 - rate x dt of the way still to go. Over many short frames the product
    // nears e^(-rate x time), so the finer run is the one held against the exact curve.
    EXPECT_NEAR(smoothed[1], 1.0f - std::exp(-rate * 0.25f), 0.02f);
}

TEST_F(MoveRules, TheVevozerThresholdLiesInsideTheMonitorsRange)
{
    // The car monitor's slip is 0..1: a threshold of 1 or more could never be met.
    EXPECT_GT(moves->vevozerTyreSlipThreshold, 0.0f);
    EXPECT_LT(moves->vevozerTyreSlipThreshold, 1.0f);
    // Half and three times the threshold keep the test valid when the threshold is retuned. Two
    // seconds give the smoothed slip time to settle on either side of it.
    Slip(moves->vevozerTyreSlipThreshold * 0.5f, 2.0f);
    EXPECT_FALSE(moves->vevozer);
    Slip(moves->vevozerTyreSlipThreshold * 3.0f, 2.0f);
    EXPECT_TRUE(moves->vevozer);
}

TEST_F(MoveRules, AContactFailsTheRecordedMoveAndHoldsTheNextOneBack)
{
    Slip(1.0f, 1.5f);
    ASSERT_EQ(added.size(), 1u);
    moves->CollisionEnter();
    // Two frames are enough for the contact to be seen. The move fails, so the crash is counted
    // and the move is not.
    Slip(1.0f, kFrame * 2);
    EXPECT_EQ(added[0]->GetRewardState(), RewardState::Failed);
    EXPECT_EQ(car.stats->vevozerCount, 0);
    EXPECT_EQ(car.stats->crashCount, 1);
    // With the two frames above this ends inside the quiet second; the 0.4 s after it go past that
    // second. The slip stays at 1 throughout, so the contact alone holds the move back.
    Slip(1.0f, 0.8f);
    EXPECT_FALSE(moves->isVevozerMonitoring) << "quiet for a second after the contact";
    Slip(1.0f, 0.4f);
    EXPECT_TRUE(moves->isVevozerMonitoring);
}

TEST_F(MoveRules, TyreFlamesScoreFromTheirFirstFrameAndThroughCrashes)
{
    carMonitor->isTyreOnFire(true);
    Frame();
    // One frame is enough here, where a vevozer has to last before it is recorded. The reputation
    // of 50 is there from the start.
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0]->name, "TyreFire");
    EXPECT_EQ(added[0]->reputation, 50);
    // The same contact that fails a vevozer leaves the flames running.
    moves->CollisionEnter();
    Frame(30);
    EXPECT_EQ(added[0]->GetRewardState(), RewardState::Ongoing);
    carMonitor->isTyreOnFire(false);
    Frame();
    EXPECT_EQ(added[0]->GetRewardState(), RewardState::Completed);
    EXPECT_EQ(car.stats->tyreFlamesCount, 1);
    EXPECT_GE(car.stats->tyreFlamesReputation, 50);
}

TEST_F(MoveRules, AWildCrowdIsAMoveOfItsOwnScoredOnTime)
{
    // The hook reads this variable by reference, so changing it later calms the crowd without a
    // new hook.
    float average = 0.95f;
    ScoringHooks::crowdExists = [] { return true; };
    ScoringHooks::crowdExcitementAverage = [&average] { return average; };
    RunFor(0.9f);
    EXPECT_TRUE(added.empty()) << "recorded after a second";
    // 1.2 s in all, past the one second a wild crowd has to last.
    RunFor(0.3f);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0]->name, "Crowd");
    average = 0.5f;
    Frame(2);
    EXPECT_EQ(added[0]->GetRewardState(), RewardState::Completed);
    EXPECT_EQ(car.stats->crowdCount, 1);
    // The duration counts from when the crowd went wild. Counted from the recording, about a
    // second later, it would be only about 0.2 s.
    EXPECT_GT(car.stats->crowdDuration, 1.0f);
    EXPECT_GE(added[0]->score, car.scoring->minimunScore);
}

TEST_F(MoveRules, NothingIsWatchedBeforePlayAndRunningMovesCompleteWhenItEnds)
{
    moves->moveMonitorState = MoveMonitorState::Null;
    // Longer than the 1.5 s that record a move below, so only the monitor's state can explain the
    // empty list.
    Slip(1.0f, 2.0f);
    EXPECT_TRUE(added.empty());
    moves->moveMonitorState = MoveMonitorState::Monitoring;
    Slip(1.0f, 1.5f);
    ASSERT_EQ(added.size(), 1u);
    moves->moveMonitorState = MoveMonitorState::Finished;
    // The car still slides, so it is the end of play that closes the move, and it closes as
    // completed rather than failed.
    Slip(1.0f, 0.1f);
    EXPECT_FALSE(moves->vevozer);
    EXPECT_EQ(added[0]->GetRewardState(), RewardState::Completed);
}

// A rear wheel that reports what the test sets: slips, skid amounts and its surface.
class TestWheel final : public Ruvex::IWheel {
public:
    // The four readings a test may change between steps; the getters of the same names return
    // them. Nearly everything else in the class answers with zero, false or nothing, so these
    // values alone drive the result.
    float sa_ = 0.0f, sr_ = 0.0f, saVol_ = 0.0f, srVol_ = 0.0f;
    const Ruvex::IMaterial* material = nullptr;
    bool enabled() const override { return false; }
    void enabled(bool) override {  }
    void frictionMultiplier(float) override {  }
    void toeIn(float) override {  }
    void camber(float) override {  }
    float caster() const override { return 0.0f; }
    void caster(float) override {  }
    Platform::Vec3 topPos() const override { return {}; }
    void topPos(const Platform::Vec3&) override {  }
    float radius() const override { return 0.0f; }
    void radius(float) override {  }
    float width() const override { return 0.0f; }
    void mass(float) override {  }
    void tyrePressure(float) override {  }
    void maxSpringLen(float) override {  }
    void springCoef(float) override {  }
    void slowBump(float) override {  }
    void fastBump(float) override {  }
    void slowRebound(float) override {  }
    void fastRebound(float) override {  }
    float rollAngle() const override { return 0.0f; }
    float w() const override { return 0.0f; }
    float w0() const override { return 0.0f; }
    float saVol() const override { return saVol_; }
    float srVol() const override { return srVol_; }
    float sa() const override { return sa_; }
    float sr() const override { return sr_; }
    float bestSlipAngle() const override { return 0.0f; }
    Platform::Vec3 longForce() const override { return {}; }
    Platform::Vec3 latForce() const override { return {}; }
    Platform::Vec3 vertForce() const override { return {}; }
    Platform::Vec3 smokeVelocity() const override { return {}; }
    const Ruvex::IMaterial* patchMaterial() const override { return material; }
    bool GetUserData(int&) const override { return false; }
    // The one yes-or-no question answered with true, even though GetPatch below supplies no patch.
    bool HasPatch() const override { return true; }
    bool GetPatch(Platform::Vec3&, Platform::Vec3&, Platform::Vec3&, Platform::Vec3&) const override { return false; }
    bool GetMarkPatch(Platform::Vec3&, Platform::Vec3&, Platform::Vec3&, Platform::Vec3&) const override { return false; }
    bool GetRayTracePoints(Platform::Vec3&, Platform::Vec3&) override { return false; }
    void SetRayTraceResult(bool, const Ruvex::RayTraceInfo&) override {  }
    void GetRotationAndPosition(Platform::Quat&, Platform::Vec3&) const override {  }
    void leftHanded(bool) override {  }
};

// The car monitor's slip from the rear wheels' readings, in the kit's own ranges.
TEST_F(MoveRules, RearSlipComesFromEitherSlidingWheelInTheKitsRanges)
{
    TestWheel left, right;
    // The monitor is wired by hand to the car and the two test wheels, and then enabled, because
    // Step is called directly below.
    carMonitor->m_car = car.car;
    carMonitor->wheelLeft = &left;
    carMonitor->wheelRight = &right;
    carMonitor->enable = true;
    // Each row gives sr and srVol for the left and right wheel and the range the slip must fall
    // in. Readings of 5 and 1 on both wheels still count as no slip, while a single wheel at 40
    // and 1.5 reaches the same 0.2 to 0.5 as two sliding wheels.
    const struct {
        const char* what;
        float leftSr, leftVol, rightSr, rightVol;
        float slipMin, slipMax;
    } cases[] = {
        {"gripping", 0.8f, 0.0f, 0.8f, 0.0f, 0.0f, 0.0f},
        {"launch under traction control", 5.0f, 1.0f, 5.0f, 1.0f, 0.0f, 0.0f},
        {"powered slide", 40.0f, 1.5f, 35.0f, 1.5f, 0.2f, 0.5f},
        {"right wheel alone", 0.5f, 0.0f, 40.0f, 1.5f, 0.2f, 0.5f},
        {"left wheel alone", 40.0f, 1.5f, 0.5f, 0.0f, 0.2f, 0.5f},
        {"burnout", 450.0f, 1.5f, 500.0f, 1.5f, 1.0f, 1.0f},
    };
    for (const auto& c : cases) {
        left.sr_ = c.leftSr;
        left.srVol_ = c.leftVol;
        right.sr_ = c.rightSr;
        right.srVol_ = c.rightVol;
        carMonitor->Step(kFrame);
        EXPECT_GE(carMonitor->tyreSlip, c.slipMin) << c.what;
        EXPECT_LE(carMonitor->tyreSlip, c.slipMax) << c.what;
    }
    // The burnout row left the slip at 1. A frame passes with the clock stopped before the step,
    // and the wheels then go quiet, so a monitor that still worked would show a change.
    Platform::Time::SetTimeScale(0.0f);
    Frame();
    left.srVol_ = right.srVol_ = 0.0f;
    carMonitor->Step(kFrame);
    EXPECT_EQ(carMonitor->tyreSlip, 1.0f) << "a stopped clock changes nothing";
}

// ---- Car monitor: where the condition is written ----

class CarCondition : public ScoringScene {
protected:
    // The content is installed before any profile is made, and the profile is complete before it
    // goes live. The extra car gives Other() something to find. Freestyle is a mode in which
    // damage is saved, so the tests that expect no saving have to change something else.
    CarCondition()
    {
        content = GameContent::Load();
        if (content) content->Install();
        live = ProfileSave::CreateDefault();
        live->AddCarToPlayer(CarProfile::CreateDefault());
        ProfileSave::SetLive(live);
        auto object = SceneObject::Create("Monitor");
        monitor = object->AddComponent<CarMonitor>().get();
        objects.push_back(object);
        auto data = SceneObject::Create("GameplayData");
        gameplay = data->AddComponent<GameplayData>().get();
        gameplay->gameMode = GameMode::FREESTYLE;
        objects.push_back(data);
    }
    // Undone in the reverse order: the live profile goes before the content it was made under.
    ~CarCondition() override
    {
        ProfileSave::SetLive(nullptr);
        if (content) content->Uninstall();
    }

    // Returns the car that is active now, not the one that raced. A test that switches cars has to
    // keep the raced car's pointer from before the switch.
    std::shared_ptr<CarProfile> Raced() const { return live->ActiveCarProfile(); }
    std::shared_ptr<CarProfile> Other() const
    {
        // Skips the active car and the taxi, which follows saving rules of its own; null if
        // nothing else is owned.
        for (const auto& car : live->_crpCarProfile)
            if (car != Raced() && !car->IsTaxi()) return car;
        return nullptr;
    }
    void Damage()
    {
        // The monitor counts wear upwards and the profile counts what is left, so 0.75 here is
        // stored as 0.25. The burn value is stored as it is.
        monitor->tyreWear = 0.75f;
        monitor->burnValue = 0.5f;
        monitor->engineBlown = true;
    }

    std::unique_ptr<GameContent> content;
    std::shared_ptr<ProfileSave> live;
    CarMonitor* monitor = nullptr;
    GameplayData* gameplay = nullptr;
    std::vector<std::shared_ptr<SceneObject>> objects;
};

TEST_F(CarCondition, DamageGoesToTheCarThatRacedOnly)
{
    ASSERT_NE(Other(), nullptr);
    // The player switched cars meanwhile: the raced car still takes the damage.
    monitor->_cachedCarProfile = Raced();
    auto raced = Raced();
    live->SetActiveCarID(Other()->UniqueID);
    Damage();
    monitor->SaveCarCondition();
    EXPECT_FLOAT_EQ(raced->GetTireWear(), 0.25f);
    EXPECT_TRUE(raced->IsEngineBlown());
    EXPECT_FLOAT_EQ(raced->GetBurnValue(), 0.5f);
    auto other = live->ActiveCarProfile();
    // 1.0 is an unworn tyre: the car that is active at the time of saving got none of the damage.
    EXPECT_FLOAT_EQ(other->GetTireWear(), 1.0f);
    EXPECT_FALSE(other->IsEngineBlown());
}

TEST_F(CarCondition, ALentOrTestDrivenCarLeavesTheProfileAlone)
{
    auto raced = Raced();
    const struct {
        bool lent;
        GameMode mode;
    } cases[] = {{true, GameMode::FREESTYLE}, {false, GameMode::TESTDRIVE}, {false, GameMode::TUTORIAL},
                 {false, GameMode::MULTIPLAYER}, {false, GameMode::REPLAY}};
    for (const auto& c : cases) {
        gameplay->gameMode = c.mode;
        monitor->_cachedCarProfile = c.lent ? raced->Clone() : raced;
        // The lent copy carries the raced car's ID, so a match by ID alone would wrongly pass the
        // damage on to the player's car.
        if (c.lent) monitor->_cachedCarProfile->UniqueID = raced->UniqueID;
        // Set afresh for each case, so each save has damage it could write.
        Damage();
        monitor->SaveCarCondition();
        EXPECT_FLOAT_EQ(raced->GetTireWear(), 1.0f) << static_cast<int>(c.mode);
        EXPECT_FALSE(raced->IsEngineBlown()) << static_cast<int>(c.mode);
    }
}

TEST_F(CarCondition, TheTaxiKeepsItsTyresAndEngineButTakesTheBurn)
{
    auto taxi = live->_cprTaxiProfile();
    ASSERT_NE(taxi, nullptr);
    monitor->_cachedCarProfile = taxi;
    Damage();
    monitor->SaveCarCondition();
    // The mode is still freestyle, so it is the taxi itself that keeps tyres and engine out of the
    // save, while the burn of 0.5 goes through.
    EXPECT_FLOAT_EQ(taxi->GetTireWear(), 1.0f);
    EXPECT_FALSE(taxi->IsEngineBlown());
    EXPECT_FLOAT_EQ(taxi->GetBurnValue(), 0.5f);
}

TEST_F(CarCondition, TyresAreLowFromEightyPercentWear)
{
    // The limit belongs to the low side: 0.8 itself already counts, 0.79 does not.
    for (auto [wear, low] : {std::pair{0.79f, false}, {0.8f, true}, {1.0f, true}}) {
        monitor->SetTyreWear(wear);
        EXPECT_EQ(monitor->AreTiresLow(), low) << wear;
    }
}

// ---- Blow-outs ----

class Blowouts : public ScoringScene {
protected:
    // The links are cleared before the timer hook goes in, as clearing them afterwards would
    // remove it. The hook only notes each requested delay, so tests can check both how often the
    // timer was stopped and with what value.
    Blowouts() : car("Car", 0)
    {
        PlayerManager::Reset();
        BlowoutLinks::Reset();
        BlowoutLinks::stopRaceTimer = [this](float delay) { timerStops.push_back(delay); };
        control = car.carObject->AddComponent<CarControl>().get();
        engine = car.carObject->AddComponent<EngineBlowoutManager>().get();
        tyres = car.carObject->AddComponent<TyreBlowoutManager>().get();
        Platform::LogCapture quiet;
        player = PlayerManager::AddPlayer(car.carObject.get());
    }
    ~Blowouts() override
    {
        // The timer hook points into this fixture, so it has to go before the fixture does.
        BlowoutLinks::Reset();
        PlayerManager::Reset();
    }

    ScoredCar car;
    CarControl* control = nullptr;
    EngineBlowoutManager* engine = nullptr;
    TyreBlowoutManager* tyres = nullptr;
    std::shared_ptr<PlayerManager::Player> player;
    std::vector<float> timerStops;
};

TEST_F(Blowouts, ABlownEngineStopsTheCarEndsTheRaceInThreeSecondsAndSaves)
{
    // With both ends of the range equal, the burn time is 0.5 s whatever is picked between them.
    engine->engineBurnTimeMin = engine->engineBurnTimeMax = 0.5f;
    Platform::LogCapture log; // the quick save is asked of a save system the test has none of
    engine->SetEngineState(::EngineState::Blown);
    RunFor(1.0f); // past the burn, whichever way it went
    EXPECT_EQ(control->controlState, ControlState::Stopping);
    // Comparing the whole list checks the delay and also that the timer was stopped only once.
    EXPECT_EQ(timerStops, std::vector<float>{3.0f});
    // The save cannot go through here, so the error it logs is what shows it was asked for;
    // counting those entries counts the saves.
    const auto saves = std::count_if(log.Entries().begin(), log.Entries().end(), [](const Platform::LogEntry& e) {
        return e.level == Platform::LogLevel::Error && e.text.find("[QuickSafeSave]") != std::string::npos;
    });
    EXPECT_EQ(saves, 1) << "the blown engine saves once";
}

TEST_F(Blowouts, ARemoteCarsBlownEngineChangesNothingOfTheLocalRace)
{
    Platform::LogCapture log;
    // Both passes use the same engine with no reset between them, and each must bring the car to
    // NetworkStopping from its own remote state. One log capture spans both.
    for (ControlState remote : {ControlState::Network, ControlState::NetworkAccelerateOnly}) {
        timerStops.clear();
        control->controlState = remote;
        engine->engineBurnTimeMin = engine->engineBurnTimeMax = 0.5f;
        engine->SetEngineState(::EngineState::Blown);
        RunFor(1.0f);
        EXPECT_EQ(control->controlState, ControlState::NetworkStopping);
        EXPECT_TRUE(timerStops.empty());
        EXPECT_FALSE(log.Contains(Platform::LogLevel::Error, "[QuickSafeSave]")) << "a remote car's engine saves nothing";
    }
}

TEST_F(Blowouts, ASecondTyreBlowoutBeforeAResetChangesNothing)
{
    tyres->BlowoutTyres();
    EXPECT_TRUE(tyres->tyresBlown);
    const float rimOnly = car.car->rearTyreDiscDiam();
    // Emptied on purpose: if the second blowout saved the materials again, the list would fill up
    // and give it away.
    tyres->savedMaterials2.clear();
    tyres->BlowoutTyres(); // would keep the stripped look as the tyres' own
    EXPECT_TRUE(tyres->savedMaterials2.empty());
    // A second shrink would start from the already reduced diameter and make it smaller still.
    EXPECT_FLOAT_EQ(car.car->rearTyreDiscDiam(), rimOnly) << "the rims shrink once";
    // The reset clears the flag that made the second call do nothing, so the next blowout takes
    // effect again.
    tyres->ResetTyres();
    EXPECT_FALSE(tyres->tyresBlown);
    tyres->BlowoutTyres();
    EXPECT_TRUE(tyres->tyresBlown);
}

} // namespace
