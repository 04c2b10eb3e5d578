/*
 * Drives the taxi through short scripted races with RunRace and checks which moves are detected,
 * counted, scored and rated. The table-driven suite looks only at the names of the banked moves in
 * the report. The RaceEnd tests also hook into the race: a set-up callback changes the car or
 * subscribes to rewards, a frame callback follows the state step by step, and an end callback
 * copies out the statistics. Expected scores and ratings come from asking the race's own scoring
 * object with values the test gathered itself, and most assertions run on the copies once the race
 * is over.
 */
#include <gtest/gtest.h>

#include "RaceTestSupport.h"

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "car/blowouts/TyreBlowoutManager.h"
#include "car/control/CarControl.h"
#include "car/parts/CarWheelManager.h"
#include "catalogue/LevelFactory.h"
#include "flow/GameStartup.h"
#include "flow/race/RaceHarness.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "profile/CarProfile.h"
#include "profile/ProfileSave.h"
#include "scoring/monitor/CarMonitor.h"
#include "scoring/moves/CarMoveMonitor.h"
#include "scoring/race/TimeManager.h"
#include "scoring/rewards/RewardManager.h"
#include "scoring/rewards/RewardScoring.h"
#include "scoring/rewards/RewardStatistics.h"
#include "vehicle/scene/RUVEXCar.h"

namespace {

// A box of the arena's obstacle layer, placed relative to where the car starts.
void AddObstacle(RaceSession& session, Platform::Vec3 offset, Platform::Vec3 size)
{
    // The offset is added along the world axes and does not turn with the car's heading, so the
    // same numbers would land on another side of a car that started facing elsewhere.
    auto box = Platform::SceneObject::Create("TestObstacle");
    box->SetLayer(LevelFactory::kObstacleLayer);
    box->GetTransform().SetPosition(session.car->GetTransform().Position() + offset);
    box->AddComponent<Platform::BoxCollider>()->SetSize(size);
}

struct MoveScript {
    // Becomes the test's name suffix through the generator at the end of the instantiation, so
    // gtest needs it unique and made only of letters, digits and underscores.
    const char* name;
    const char* script; // "time steer throttle brake handbrake [gear]" lines
    // In each case longer than the time of the last script line, for instance 6 s against 4.5 s,
    // so a move has time to finish and be banked after the controls are released.
    float seconds;
    std::vector<std::string> banked;   // each banked at least once
    // Matched by exact text against the report, so a misspelt name here passes unnoticed, while
    // one in the banked list fails.
    std::vector<std::string> unbanked; // never banked
    // Null when the scene needs no change; the test checks before calling it.
    std::function<void(RaceSession&)> setUp;
};

// gtest builds a new fixture for each parameter, so every script gets its own game start and stop
// and no state carries over between rows.
class MoveScripts : public ::testing::TestWithParam<MoveScript> {
protected:
    MoveScripts() { StartGame(); }
    ~MoveScripts() override
    {
        // The live profile is cleared before the game stops, so the next test does not begin with
        // this one's profile.
        ProfileSave::SetLive(nullptr);
        StopGame();
    }
};

// Plays one row's script to its end, tallies the banked moves by name and compares the tally with
// the row's two lists. Moves that appear in neither list are tolerated.
TEST_P(MoveScripts, DetectsWhatTheDriverDid)
{
    const MoveScript& c = GetParam();
    std::string error;
    RaceOptions options;
    options.script = RaceScript::Parse(c.script, error);
    // A script that does not parse ends the test here with the parser's message instead of
    // starting a race without its inputs.
    ASSERT_TRUE(options.script) << error;
    options.car = "15_Taxi";
    options.seconds = c.seconds;
    options.printMoves = false;
    options.onSetUp = [&](RaceSession& session) {
        // Calling an empty std::function throws, hence the check for rows whose set-up is null.
        if (c.setUp) c.setUp(session);
        return true;
    };
    std::ostringstream out;
    Platform::LogCapture quiet;
    RaceReport report = RunRace(out, options);
    ASSERT_TRUE(report.ran) << out.str();
    // Indexing the map creates a missing name with the value 0, so the checks below can ask for
    // moves that never occurred.
    std::map<std::string, int> count;
    std::string all;
    for (const auto& move : report.moves) {
        ++count[move.name];
        // Collected only for the failure messages, which then show what was banked instead.
        all += move.name + " ";
    }
    for (const auto& name : c.banked) EXPECT_GE(count[name], 1) << name << " not banked; banked: " << all;
    for (const auto& name : c.unbanked) EXPECT_EQ(count[name], 0) << name << " banked; banked: " << all;
}

const std::vector<std::string> kSingles = {"Donut", "Eight", "180", "360", "540", "720", "J Turn", "Handbrake", "Close Call"};

// The list is taken by value, so the caller's stays whole. Without(kSingles, "Donut") gives the
// other eight of the nine names; a name that is not in the list changes nothing.
std::vector<std::string> Without(std::vector<std::string> names, const std::string& keep)
{
    std::erase(names, keep);
    return names;
}

INSTANTIATE_TEST_SUITE_P(
    Race, MoveScripts,
    ::testing::Values(
        MoveScript{"VevozerStandingStill", "0 0 0 0 0\n0.5 0 1 1 0\n4.5 0 0 0 0\n", 6.0f, {"Vevozer"},
                   [] {
                       // Copies the shared list so that adding a name leaves it unchanged for the
                       // other rows. Drift has to be added because kSingles does not hold it.
                       auto singles = kSingles;
                       singles.push_back("Drift");
                       return singles;
                   }(),
                   nullptr},
        MoveScript{"Drift", "0 0 0 0 0\n0.5 0 1 1 0\n3.0 0 1 0 0\n5.5 0.6 1 0 0\n8.5 0 0.6 0 0\n10 0 0 0 0\n", 11.0f,
                   {"Drift"}, {"Donut", "Eight"}, nullptr},
        // Donuts one after another turn the same way: never an eight.
        MoveScript{"Donut", "0 0 0 0 0\n0.5 1 1 0 0\n15 0 0 0 0\n", 16.0f, {"Donut"}, Without(kSingles, "Donut"), nullptr},
        MoveScript{"FigureEight", "0 0 0 0 0\n0.5 1 1 0 0\n3.6 -1 1 0 0\n12 0 0 0 0\n", 13.0f, {"Eight"}, {}, nullptr},
        MoveScript{"OneEighty", "0 0 0 0 0\n0.5 0 0.8 0 0\n6 -1 0 0 1\n6.5 -1 0 0 0\n8 0 0 0 0\n", 10.0f, {"180"},
                   {"J Turn", "360"}, nullptr},
        MoveScript{"JTurn", "0 0 0 0 0\n0.5 0 0 1 0\n4.5 1 0 0 0\n8 0 0 0 0\n", 9.0f, {"J Turn"}, {"180"}, nullptr},
        MoveScript{"HandbrakeTurn", "0 0 0 0 0\n0.5 0 0.5 0 0\n5 1 0 0 1\n6 1 0 0 0\n6.5 0 0 0.5 0\n7.2 0 0 0 0\n", 9.0f,
                   {"Handbrake"}, {"Donut"}, nullptr},
        // The handbrake pulled at speed with the wheel straight: the car stops without turning.
        MoveScript{"StraightHandbrakeStop", "0 0 0 0 0\n0.5 0 0.6 0 0\n4 0 0 0 1\n7 0 0 0 0\n", 8.0f, {},
                   kSingles, nullptr},
        // Spinning past a post just outside the donut's circle.
        MoveScript{"CloseCall", "0 0 0 0 0\n0.5 1 1 0 0\n9 0 0 0 0\n", 10.0f, {"Close Call"}, {},
                   [](RaceSession& session) { AddObstacle(session, {10.6f, 1.0f, 1.5f}, {0.2f, 2.0f, 0.2f}); }},
        MoveScript{"PlainDriving",
                   "0 0 0 0 0\n0.5 0 0.35 0 0\n4 0.2 0.35 0 0\n6 -0.2 0.3 0 0\n8 0 0.3 0 0\n9 0 0 0.6 0\n10.5 0 0 0 0\n",
                   12.0f, {}, [] {
                       // The strictest row: the nine shared names plus the seven below make
                       // sixteen moves that gentle driving must not bank.
                       auto all = kSingles;
                       for (const char* n : {"Vevozer", "Drift", "Crabbing", "Crowd", "TyreFire", "Tyre Blowout", "Engine Blowout"})
                           all.push_back(n);
                       return all;
                   }(),
                   nullptr}),
    [](const ::testing::TestParamInfo<MoveScript>& info) { return std::string(info.param.name); });

// One race with a check of its state at the end, while the scene still stands.
class RaceEnd : public StartedGameTest {
protected:
    // Any of the three callbacks may be null. A null set-up is skipped here, while null frame and
    // end callbacks are handed on as empty functions. The lambda below may hold setUp by reference
    // because the race is over before this method returns.
    RaceReport Run(const char* text, float seconds, std::function<void(RaceSession&)> setUp,
                   std::function<void(RaceSession&)> frame, std::function<void(RaceSession&, RaceReport&)> end)
    {
        std::string error;
        RaceOptions options;
        options.script = RaceScript::Parse(text, error);
        // Has to be an EXPECT: the ASSERT macros return without a value, which does not compile in
        // a function that returns a report.
        EXPECT_TRUE(options.script) << error;
        options.car = "15_Taxi";
        options.seconds = seconds;
        options.onSetUp = [&](RaceSession& session) {
            if (setUp) setUp(session);
            return true;
        };
        options.onFrame = frame;
        options.onFinish = end;
        // The class name is needed because this Run hides the base class's Run, and the
        // unqualified name would find only the version with five parameters.
        return StartedGameTest::Run(options);
    }
    // Returns a count and not just whether the move occurred, so a move banked twice shows up as 2
    // where a test expects 1.
    static int Banked(const RaceReport& report, const std::string& name)
    {
        int n = 0;
        for (const auto& move : report.moves) n += move.name == name ? 1 : 0;
        return n;
    }
};

// Uses the script that banks a drift in the table above and adds a wall, so a drift that starts
// and is then lost comes down to the crash.
TEST_F(RaceEnd, ACrashFailsTheDriftItCuts)
{
    std::vector<RewardState> driftEnds;
    // Shared pointers keep the rewards alive until the end, when their final state is read; at the
    // moment a drift is added its failure has not happened yet.
    std::vector<std::shared_ptr<Reward>> drifts;
    // Starts at -1 because the expected count is 0: an end callback that never ran would otherwise
    // look like a pass.
    int crashes = 0, driftCount = -1;
    RaceReport report = Run(
        "0 0 0 0 0\n0.5 0 1 1 0\n3.0 0 1 0 0\n5.5 0.6 1 0 0\n8.5 0 0.6 0 0\n10 0 0 0 0\n", 12.0f,
        [&](RaceSession& session) {
            // A wall across the slide's path, met after the drift has been recorded.
            AddObstacle(session, {12.6f, 1.0f, 28.5f}, {1.0f, 2.0f, 8.0f});
            session.rewardManager->OnRewardAdded.Subscribe(&drifts, [&](const std::shared_ptr<Reward>& r) {
                if (r->rewardType == RewardType::Drift) drifts.push_back(r);
            });
        },
        nullptr,
        [&](RaceSession& session, RaceReport&) {
            crashes = session.statistics->crashCount;
            driftCount = session.statistics->driftCount;
            for (const auto& d : drifts) driftEnds.push_back(d->GetRewardState());
        });
    EXPECT_GE(crashes, 1);
    ASSERT_FALSE(driftEnds.empty()) << "the drift was recorded before the wall";
    // The first drift recorded must be the failed one. The two checks after it rule out a later
    // drift being completed and counted in its place.
    EXPECT_EQ(driftEnds.front(), RewardState::Failed);
    EXPECT_EQ(driftCount, 0);
    EXPECT_EQ(Banked(report, "Drift"), 0) << "a failed move is never banked";
}

// The script never lifts throttle or brake, so the stop is not the driver's doing, and the 60 s
// limit lies far beyond the expected end.
TEST_F(RaceEnd, AnOverheatedEngineBlowsAndTheRaceEndsThreeSecondsAfterTheCarIsStopped)
{
    float stoppedAt = -1.0f, finishedAt = -1.0f;
    bool blown = false;
    RaceReport report = Run(
        "0 0 0 0 0\n0.5 0 1 1 0\n", 60.0f,
        [](RaceSession& session) {
            session.carMonitor->engineHeat = 0.95f;
            session.carMonitor->engineHeatMultiplier = 0.2f; // a revving burnout overheats in a second or two
        },
        [&](RaceSession& session) {
            auto* control = session.car->GetComponent<CarControl>();
            // The negative start value acts as a latch: only the first frame in the Stopping state
            // is recorded. The finish time below works the same way.
            if (stoppedAt < 0.0f && control && control->controlState == ControlState::Stopping) stoppedAt = session.time;
            if (finishedAt < 0.0f && session.moveMonitor->moveMonitorState == MoveMonitorState::Finished)
                finishedAt = session.time;
        },
        [&](RaceSession& session, RaceReport&) { blown = session.carMonitor->engineBlown; });
    EXPECT_TRUE(blown);
    EXPECT_EQ(Banked(report, "Engine Blowout"), 1);
    ASSERT_GT(stoppedAt, 0.0f);
    ASSERT_GT(finishedAt, 0.0f) << "the race ended long before its 60 s";
    // The times are sampled once a frame, so the margin of 0.05 s allows for two and a half steps
    // of 0.02 s.
    EXPECT_NEAR(finishedAt - stoppedAt, 3.0f, 0.05f);
    EXPECT_LT(finishedAt, 30.0f);
}

// Starts the race with tyres almost worn through, so the burnout from 0.5 s to 6 s finishes them
// off.
TEST_F(RaceEnd, AWornTyreBurstsOnceAndTheCarRunsOnItsRims)
{
    bool burst = false;
    float drag = 0.0f;
    int blowouts = 0;
    float taxiWear = -1.0f;
    RaceReport report = Run(
        "0 0 0 0 0\n0.5 0 1 1 0\n6 0 0 0 0\n", 8.0f,
        [](RaceSession& session) { session.carMonitor->tyreWear = 0.97f; },
        nullptr,
        [&](RaceSession& session, RaceReport&) {
            auto* tyres = session.car->Object().GetComponentInChildren<TyreBlowoutManager>(true);
            // Stays false when the car has no blowout manager, so a missing component fails the
            // test instead of crashing it.
            burst = tyres && tyres->tyresBlown;
            drag = session.car->getRigidbody()->Drag();
            blowouts = session.statistics->tyreBlowoutCount;
            // Read from the profile and not from the monitor: the monitor's wear was set to 0.97
            // for this race, yet the profile must still report 1.
            taxiWear = session.carMonitor->_cachedCarProfile->GetTireWear();
        });
    EXPECT_TRUE(burst);
    EXPECT_FLOAT_EQ(drag, 0.6f);
    EXPECT_EQ(blowouts, 1);
    EXPECT_EQ(Banked(report, "Tyre Blowout"), 1);
    EXPECT_FLOAT_EQ(taxiWear, 1.0f) << "the taxi never loses tyre life in its profile";
}

// The tyres' smoke rate reaches the vevozer's score: the same burnout scores more on a
// smokier tyre, in proportion to the rate (the smoke rate changes nothing else of the race).
TEST_F(RaceEnd, ASmokierTyreScoresMoreInTheSameVevozer)
{
    // Runs one burnout and returns its score. A negative rate leaves the fitted tyre's own rate in
    // place, and a non-null pointer receives that rate, read before any override.
    auto vevozer = [&](float smokeRate, float* shipped) {
        RaceReport report = Run(
            "0 0 0 0 0\n0.5 0 1 1 0\n4.5 0 0 0 0\n", 6.0f,
            [&](RaceSession& session) {
                auto* wheels = session.car->GetComponent<CarWheelManager>();
                // Returns from this set-up lambda only; the race itself still runs and the failure
                // is recorded.
                ASSERT_NE(wheels, nullptr);
                if (shipped) *shipped = wheels->SmokeScoreMultiplyer();
                // The move detection's thresholds reach the scoring too.
                session.moveMonitor->oneEightyAngleThreshold = 170.0f;
                EXPECT_FLOAT_EQ(session.rewardManager->scoring->Readings().oneEightyAngleThreshold, 170.0f);
                if (smokeRate >= 0.0f) wheels->_fScoreSmokeEmitRate = smokeRate;
            },
            nullptr, nullptr);
        float score = 0.0f;
        int count = 0;
        for (const auto& move : report.moves)
            if (move.name == "Vevozer") score += move.score, ++count;
        // With exactly one vevozer the sum above is that move's score; two shorter ones would
        // spoil the comparison between runs.
        EXPECT_EQ(count, 1);
        return score;
    };
    float shippedRate = 0.0f;
    const float clean = vevozer(0.0f, nullptr);
    const float shipped = vevozer(-1.0f, &shippedRate);
    // 1.8 has to lie above the fitted tyre's rate, or the ordering checked below would not hold.
    const float smoky = vevozer(1.8f, nullptr);
    EXPECT_GT(shippedRate, 0.0f) << "the fitted tyre's smoke rate is on the wheels";
    EXPECT_GT(clean, 0.0f);
    EXPECT_GT(shipped, clean);
    EXPECT_GT(smoky, shipped);
    // Takes the score as a fixed part plus a part proportional to the smoke rate. The run at rate
    // 0 gives the fixed part, and subtracting it leaves only the smoke's share. If the fitted rate
    // were 0.9, the smoky run's share would have to be 1.8 / 0.9 = 2 times the fitted one.
    EXPECT_NEAR((smoky - clean) / (shipped - clean), 1.8f / shippedRate, 0.02f);
}

// A spin turn started in reverse and graded below 360 degrees is a J-turn, the same turn from a
// forward gear a 180: each of its own kind, counted as such, and scored and rated on its own
// curve for the angle turned (the offset the turn starts from plus the heading turned).
TEST_F(RaceEnd, SpinTurnsAreGradedByTheGearTheyStartedIn)
{
    struct Case {
        const char* name;
        const char* script;
        float seconds;
        RewardType type;
        // Pointers to members let each case name its own counter and total, so one loop body
        // checks both kinds.
        int RewardStatistics::*count;
        float RewardStatistics::*total;
    } cases[] = {
        {"J Turn", "0 0 0 0 0\n0.5 0 0 1 0\n4.5 1 0 0 0\n8 0 0 0 0\n", 9.0f, RewardType::JTurn,
         &RewardStatistics::jTurnCount, &RewardStatistics::jTurnScore},
        {"180", "0 0 0 0 0\n0.5 0 0.8 0 0\n6 -1 0 0 1\n6.5 -1 0 0 0\n8 0 0 0 0\n", 10.0f,
         RewardType::OneEightyTurn, &RewardStatistics::oneEightyTurnCount, &RewardStatistics::oneEightyTurnScore},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::shared_ptr<Reward>> spins;
        std::vector<float> angles;
        float angle = 0.0f, expectedScore = -1.0f;
        int expectedRating = -1;
        Platform::Vec3 last;
        // The spin state as of the previous frame. Comparing it with the current one shows the
        // frames where a turn starts and finishes.
        auto state = CarMoveMonitor::SpinTurnState::Null;
        int count = -1, other = -1;
        float total = -1.0f;
        RewardScoring* scoring = nullptr;
        Run(
            c.script, c.seconds,
            [&](RaceSession& session) {
                scoring = session.rewardManager->scoring.Get();
                session.rewardManager->OnRewardAdded.Subscribe(&spins, [&](const std::shared_ptr<Reward>& r) {
                    // The 360 is let in as well, so a turn graded as the wrong kind fails on its
                    // name and is not simply missing.
                    if (r->name == "J Turn" || r->name == "180" || r->name == "360") spins.push_back(r);
                });
            },
            [&](RaceSession& session) {
                CarMoveMonitor& moves = *session.moveMonitor;
                const Platform::Vec3 forward = session.car->GetTransform().Forward();
                // On the frame a turn starts the angle is set to the offset, and each later frame
                // adds the change of heading, including the frame that finishes the turn, because
                // the previous state is still Started then. An offset of 10 degrees followed by
                // three frames of 5 gives 25.
                if (moves.spinTurnState == CarMoveMonitor::SpinTurnState::Started && state != moves.spinTurnState)
                    angle = moves.moveAngleThresholdOffset;
                else if (state == CarMoveMonitor::SpinTurnState::Started)
                    angle += CarMoveMonitor::Angle(forward, last);
                if (moves.spinTurnState == CarMoveMonitor::SpinTurnState::Finished &&
                    state == CarMoveMonitor::SpinTurnState::Started) {
                    angles.push_back(angle);
                    // Asked in the frame it was graded, before it counts as a repeat.
                    expectedScore = scoring->GetRewardScoreSpin(c.type, angle);
                    expectedRating = scoring->GetRewardRatingSpin(c.type, angle);
                }
                // Must come after the checks above, which need the previous frame's state and
                // heading.
                state = moves.spinTurnState;
                last = forward;
            },
            [&](RaceSession& session, RaceReport&) {
                count = session.statistics->*c.count;
                total = session.statistics->*c.total;
                // The sum of both counters less the case's own leaves the other kind's: 1 + 0 - 1
                // = 0 when the turn was booked once and correctly.
                other = session.statistics->jTurnCount + session.statistics->oneEightyTurnCount - count;
            });
        // Stops here unless there is exactly one spin, since element 0 is read below.
        ASSERT_EQ(spins.size(), 1u);
        ASSERT_EQ(angles.size(), 1u);
        const Reward& spin = *spins[0];
        EXPECT_EQ(spin.name, c.name);
        EXPECT_EQ(spin.rewardType, c.type);
        EXPECT_EQ(count, 1);
        EXPECT_EQ(other, 0) << "not counted as the other kind";
        EXPECT_FLOAT_EQ(total, spin.score);
        EXPECT_LT(angles[0], 360.0f);
        // Compared exactly, so the angle summed here has to match the detector's to the last bit;
        // adding the same steps in another order could already break it.
        EXPECT_EQ(spin.score, expectedScore) << angles[0];
        EXPECT_EQ(spin.rating, expectedRating) << angles[0];
    }
}


// Tyres heat while they smoke with the car standing or crawling, less the faster it goes, and
// not at all from the speed where the air cools them as fast (a burnout, then a powered slide
// past 30 km/h).
TEST_F(RaceEnd, TyresHeatInABurnoutNotWhenSlidingFast)
{
    // Sorts the smoking frames by speed into standing and fast and sums the heat gained in each.
    // Frames between the two limits belong to neither, so the transition does not blur the result.
    float heat = 0.0f, standing = 0.0f, fast = 0.0f;
    int standingFrames = 0, fastFrames = 0, coldStandingFrames = 0;
    bool wasSmoking = false;
    Run(
        "0 0 0 0 0\n0.5 0 1 1 0\n3.0 0 1 0 0\n5.5 0.6 1 0 0\n8.5 0 0.6 0 0\n10 0 0 0 0\n", 11.0f, nullptr,
        [&](RaceSession& session) {
            const CarMonitor& monitor = *session.carMonitor;
            const float gained = monitor.tyreHeat - heat;
            // Updated on every frame, also when the tyres do not smoke; otherwise the next gain
            // would cover several frames.
            heat = monitor.tyreHeat;
            // Smoking this frame and the last, whichever monitor updated first.
            const bool smoking = session.moveMonitor->vevozer && wasSmoking;
            // Has to come before the early return, or a burnout would never get past its first
            // frame.
            wasSmoking = session.moveMonitor->vevozer;
            if (!smoking) return;
            const float speed = session.car->speedKMH();
            if (speed < 5.0f) {
                standing += gained, ++standingFrames;
                // Counts standing frames that brought no heat, which an average over the whole
                // burnout would hide.
                coldStandingFrames += gained > 0.0f ? 0 : 1;
            } else if (speed > monitor.tyreHeatDissapationMaxAtSpeed + 1.0f) {
                fast += gained, ++fastFrames;
            }
        },
        nullptr);
    ASSERT_GT(standingFrames, 50);
    ASSERT_GT(fastFrames, 5) << "the slide passes 30 km/h";
    EXPECT_EQ(coldStandingFrames, 0) << "every frame of the burnout heats";
    EXPECT_GT(standing / standingFrames, 1.5e-5f) << "about 2.8e-5 a frame for the taxi";
    // The sum may be negative, since the tyres can cool during the slide.
    EXPECT_LE(fast, 0.0f) << "no heat gained sliding fast";
}

// How fast a burnout heats the tyres follows the engine's torque across the monitor's torque
// window: not at all at or below its low end, in proportion inside it, fully from its top end.
TEST_F(RaceEnd, TyreHeatingFollowsTheTorqueWindow)
{
    struct Case {
        float low, high; // the window's ends, as offsets from the car's torque
        // Follows from where the car's torque, at offset 0, lies in the window: -low / (high -
        // low), kept between 0 and 1. For -50 and 150 that is 50 / 200 = 0.25, for -100 and 100 it
        // is 100 / 200 = 0.5. A window wholly below the torque gives 1, one that starts at or
        // above it gives 0.
        float share;     // of the heating a torque past the window gives
    } cases[] = {{-200.0f, -100.0f, 1.0f}, {50.0f, 100.0f, 0.0f}, {0.0f, 100.0f, 0.0f}, {-100.0f, 100.0f, 0.5f},
                 {-50.0f, 150.0f, 0.25f}};
    auto burnout = [&](const Case& c) {
        // Starting below zero keeps a run whose frame callback never fired from passing as one
        // that gained no heat.
        float heat = -1.0f, torque = 0.0f;
        Run(
            "0 0 0 0 0\n0.5 0 1 1 0\n3.5 0 0 0 0\n", 4.0f,
            [&](RaceSession& session) {
                auto profile = session.carMonitor->cprCarProfile();
                ASSERT_NE(profile, nullptr);
                torque = profile->GetCarTorque();
                session.carMonitor->minHeatTorque = torque + c.low;
                session.carMonitor->maxHeatTorque = torque + c.high;
                session.carMonitor->tyreHeatDissipationMultiplier = 0.0f; // only the heating counts
            },
            [&](RaceSession& session) { heat = std::max(heat, session.carMonitor->tyreHeat); }, nullptr);
        // Also catches a set-up that returned early at the profile check, which leaves the torque
        // at 0.
        EXPECT_GT(torque, 100.0f);
        return heat;
    };
    const float full = burnout(cases[0]);
    ASSERT_GT(full, 0.002f) << "three seconds of burnout heat the tyres";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.low);
        // Recognises the first case by its address, which works only because the loop takes the
        // cases by reference, and reuses its result instead of racing again.
        const float heat = &c == &cases[0] ? full : burnout(c);
        // No heating has to be exactly zero; the other shares are measured against the full
        // burnout, so they do not depend on how much heat that is.
        if (c.share == 0.0f) EXPECT_EQ(heat, 0.0f);
        else EXPECT_NEAR(heat / full, c.share, 0.01f);
    }
}

// A donut is scored and rated on how close to its start it ends, an eight on how close its two
// loops end to each other; neither on the length driven.
TEST_F(RaceEnd, ArcsScoreOnHowCloseTheirEndsLie)
{
    struct Case {
        const char* name;
        const char* script;
        float seconds;
        RewardType type;
    } cases[] = {
        {"Donut", "0 0 0 0 0\n0.5 1 1 0 0\n15 0 0 0 0\n", 16.0f, RewardType::Donut},
        {"Eight", "0 0 0 0 0\n0.5 1 1 0 0\n3.6 -1 1 0 0\n12 0 0 0 0\n", 13.0f, RewardType::Eight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The order of the fields matters: the braces in the callback below fill them by position.
        struct Seen {
            float score, expectedScore, gap;
            int rating, expectedRating;
        };
        std::vector<Seen> seen;
        Run(
            c.script, c.seconds,
            [&](RaceSession& session) {
                session.rewardManager->OnRewardAdded.Subscribe(&seen, [&](const std::shared_ptr<Reward>& r) {
                    if (r->rewardType != c.type) return;
                    // Index 0 is the arc that has just ended, as the check on its end position
                    // confirms, and index 1 is the one before it.
                    const auto& arcs = session.moveMonitor->arc;
                    const Platform::Vec3 here = session.car->GetTransform().Position();
                    EXPECT_LT(Platform::Vec3::Distance(arcs.at(0).endPosition, here), 1e-4f) << "the arc ends here";
                    // For a donut the gap runs from the start of the newest arc to the car, for an
                    // eight from the end of the previous arc to the car.
                    const float gap = c.type == RewardType::Donut
                                          ? Platform::Vec3::Distance(arcs.at(0).startPosition, here)
                                          : Platform::Vec3::Distance(arcs.at(1).endPosition, here);
                    RewardScoring& scoring = *session.rewardManager->scoring;
                    // Zeros go in for the two arguments before the gap, and the score must still
                    // match exactly, which shows that the gap alone decides it.
                    seen.push_back({r->score, scoring.GetRewardScoreArc(c.type, 0.0f, 0.0f, gap), gap, r->rating,
                                    scoring.GetRewardRatingArc(c.type, gap)});
                });
            },
            nullptr, nullptr);
        // No fixed number is expected, as the donut script keeps circling and may complete
        // several; each one is checked.
        ASSERT_FALSE(seen.empty());
        for (const Seen& s : seen) {
            EXPECT_EQ(s.score, s.expectedScore) << s.gap;
            EXPECT_EQ(s.rating, s.expectedRating) << s.gap;
        }
    }
}

// A handbrake turn scores on the degrees it turned and the metres it travelled while the
// handbrake turn lasted, and is rated on the degrees.
TEST_F(RaceEnd, AHandbrakeTurnScoresItsAngleAndDistance)
{
    float angle = 0.0f, distance = 0.0f;
    bool watching = false;
    Platform::Vec3 last;
    std::vector<std::shared_ptr<Reward>> turns;
    float expectedScore = -1.0f, angleAtEnd = 0.0f, distanceAtEnd = 0.0f;
    int expectedRating = -1;
    Run(
        "0 0 0 0 0\n0.5 0 0.5 0 0\n5 1 0 0 1\n6 1 0 0 0\n6.5 0 0 0.5 0\n7.2 0 0 0 0\n", 9.0f,
        [&](RaceSession& session) {
            session.rewardManager->OnRewardAdded.Subscribe(&turns, [&](const std::shared_ptr<Reward>& r) {
                if (r->rewardType != RewardType::HandbrakeTurn) return;
                turns.push_back(r);
                RewardScoring& scoring = *session.rewardManager->scoring;
                // Booked within the frame, after its own step of this frame.
                angleAtEnd = angle + CarMoveMonitor::Angle(session.car->GetTransform().Forward(), last);
                distanceAtEnd = distance + session.car->velocity().Magnitude() * 0.02f;
                expectedScore = scoring.GetRewardScoreHandbrakeTurn(angleAtEnd, distanceAtEnd);
                expectedRating = scoring.GetRewardRatingHandbrakeTurn(angleAtEnd);
            });
        },
        [&](RaceSession& session) {
            const Platform::Vec3 forward = session.car->GetTransform().Forward();
            // Metres covered in one step of 0.02 s: at 10 m/s that is 0.2 m. The factor has to
            // match the race's time step.
            const float step = session.car->velocity().Magnitude() * 0.02f;
            if (session.moveMonitor->isHandbrakeTurnMonitoring) {
                // The first frame of a turn clears both totals and adds no angle, because the
                // change since the last heading came before the turn. Its distance does count.
                if (!watching) angle = 0.0f, distance = 0.0f;
                else angle += CarMoveMonitor::Angle(forward, last);
                distance += step;
            }
            watching = session.moveMonitor->isHandbrakeTurnMonitoring;
            last = forward;
        },
        nullptr);
    ASSERT_EQ(turns.size(), 1u);
    EXPECT_GT(angleAtEnd, 90.0f);
    // Tracked from outside the routine: within one step of the rounding.
    EXPECT_NEAR(turns[0]->score, expectedScore, 5.0f) << angleAtEnd << " deg " << distanceAtEnd << " m";
    EXPECT_EQ(turns[0]->rating, expectedRating);
}

// An ongoing move earns, every frame it lasts, the scoring's frame score for the metres the car
// covered in that frame, the frame time, how long the move has run and its level; it is rated
// on its distance and duration when it completes.
TEST_F(RaceEnd, OngoingMovesScoreEachFrameOnTheDistanceCoveredAndTheirDuration)
{
    struct Case {
        const char* name;
        const char* script;
        float seconds;
        RewardType type;
    } cases[] = {
        {"Vevozer", "0 0 0 0 0\n0.5 0 1 1 0\n4.5 0 0 0 0\n", 6.0f, RewardType::Vevozer},
        {"Drift", "0 0 0 0 0\n0.5 0 1 1 0\n3.0 0 1 0 0\n5.5 0.6 1 0 0\n8.5 0 0.6 0 0\n10 0 0 0 0\n", 11.0f,
         RewardType::Drift},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<RewardOngoing> move;
        float score = 0.0f, distance = 0.0f, duration = 0.0f;
        // The two start values differ on purpose: if the move never completes, neither is
        // overwritten and the final comparison fails.
        int frames = 0, completedRating = -1, expectedRating = -2;
        Run(
            c.script, c.seconds,
            [&](RaceSession& session) {
                session.rewardManager->OnRewardAdded.Subscribe(&move, [&](const std::shared_ptr<Reward>& r) {
                    // Keeps only the first matching reward. The cast gives null for a reward that
                    // is not an ongoing one, and the next match is then tried.
                    if (r->rewardType == c.type && !move) move = std::dynamic_pointer_cast<RewardOngoing>(r);
                });
            },
            [&](RaceSession& session) {
                if (!move) return;
                if (move->GetRewardState() != RewardState::Ongoing) {
                    // Taken once, on the first frame the move is seen completed; a failed move
                    // leaves the start values in place.
                    if (completedRating == -1 && move->GetRewardState() == RewardState::Completed) {
                        completedRating = move->rating;
                        expectedRating = session.rewardManager->scoring->GetOngoingRewardRating(c.type, move->distance,
                                                                                              move->duration);
                    }
                    return;
                }
                // The first frame only sets the baseline, since there are no earlier totals to
                // subtract.
                if (frames++ > 0) {
                    const float dt = 0.02f;
                    const float d = session.car->velocity().Magnitude() * dt;
                    EXPECT_NEAR(move->distance - distance, d, 1e-4f) << frames;
                    EXPECT_NEAR(move->duration - duration, dt, 1e-4f) << frames;
                    // Passes the distance and time of this frame alone, but the duration of the
                    // move so far, this frame included.
                    const float s = session.rewardManager->scoring->GetOngoingRewardScore(c.type, d, dt, move->duration,
                                                                                         move->rewardLevel);
                    EXPECT_NEAR(move->score - score, s, 1e-3f) << frames;
                }
                // Stored last, so the next frame's differences cover exactly one step.
                score = move->score, distance = move->distance, duration = move->duration;
            },
            nullptr);
        ASSERT_NE(move, nullptr);
        // Guards against a move that ended so soon that hardly a frame was compared.
        EXPECT_GT(frames, 20);
        EXPECT_EQ(completedRating, expectedRating);
    }
}

} // namespace
