#include <gtest/gtest.h>

#include "RaceTestSupport.h"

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
    auto box = Platform::SceneObject::Create("TestObstacle");
    box->SetLayer(LevelFactory::kObstacleLayer);
    box->GetTransform().SetPosition(session.car->GetTransform().Position() + offset);
    box->AddComponent<Platform::BoxCollider>()->SetSize(size);
}

struct MoveScript {
    const char* name;
    const char* script; // "time steer throttle brake handbrake [gear]" lines
    float seconds;
    std::vector<std::string> banked;   // each banked at least once
    std::vector<std::string> unbanked; // never banked
    std::function<void(RaceSession&)> setUp;
};

class MoveScripts : public ::testing::TestWithParam<MoveScript> {
protected:
    MoveScripts() { StartGame(); }
    ~MoveScripts() override
    {
        ProfileSave::SetLive(nullptr);
        StopGame();
    }
};

TEST_P(MoveScripts, DetectsWhatTheDriverDid)
{
    const MoveScript& c = GetParam();
    std::string error;
    RaceOptions options;
    options.script = RaceScript::Parse(c.script, error);
    ASSERT_TRUE(options.script) << error;
    options.car = "15_Taxi";
    options.seconds = c.seconds;
    options.printMoves = false;
    options.onSetUp = [&](RaceSession& session) {
        if (c.setUp) c.setUp(session);
        return true;
    };
    std::ostringstream out;
    Platform::LogCapture quiet;
    RaceReport report = RunRace(out, options);
    ASSERT_TRUE(report.ran) << out.str();
    std::map<std::string, int> count;
    std::string all;
    for (const auto& move : report.moves) {
        ++count[move.name];
        all += move.name + " ";
    }
    for (const auto& name : c.banked) EXPECT_GE(count[name], 1) << name << " not banked; banked: " << all;
    for (const auto& name : c.unbanked) EXPECT_EQ(count[name], 0) << name << " banked; banked: " << all;
}

const std::vector<std::string> kSingles = {"Donut", "Eight", "180", "360", "540", "720", "J Turn", "Handbrake", "Close Call"};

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
        // Spinning past a post just outside the donut's circle.
        MoveScript{"CloseCall", "0 0 0 0 0\n0.5 1 1 0 0\n9 0 0 0 0\n", 10.0f, {"Close Call"}, {},
                   [](RaceSession& session) { AddObstacle(session, {10.6f, 1.0f, 1.5f}, {0.2f, 2.0f, 0.2f}); }},
        MoveScript{"PlainDriving",
                   "0 0 0 0 0\n0.5 0 0.35 0 0\n4 0.2 0.35 0 0\n6 -0.2 0.3 0 0\n8 0 0.3 0 0\n9 0 0 0.6 0\n10.5 0 0 0 0\n",
                   12.0f, {}, [] {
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
    RaceReport Run(const char* text, float seconds, std::function<void(RaceSession&)> setUp,
                   std::function<void(RaceSession&)> frame, std::function<void(RaceSession&, RaceReport&)> end)
    {
        std::string error;
        RaceOptions options;
        options.script = RaceScript::Parse(text, error);
        EXPECT_TRUE(options.script) << error;
        options.car = "15_Taxi";
        options.seconds = seconds;
        options.onSetUp = [&](RaceSession& session) {
            if (setUp) setUp(session);
            return true;
        };
        options.onFrame = frame;
        options.onFinish = end;
        return StartedGameTest::Run(options);
    }
    static int Banked(const RaceReport& report, const std::string& name)
    {
        int n = 0;
        for (const auto& move : report.moves) n += move.name == name ? 1 : 0;
        return n;
    }
};

TEST_F(RaceEnd, ACrashFailsTheDriftItCuts)
{
    std::vector<RewardState> driftEnds;
    std::vector<std::shared_ptr<Reward>> drifts;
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
    EXPECT_EQ(driftEnds.front(), RewardState::Failed);
    EXPECT_EQ(driftCount, 0);
    EXPECT_EQ(Banked(report, "Drift"), 0) << "a failed move is never banked";
}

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
            if (stoppedAt < 0.0f && control && control->controlState == ControlState::Stopping) stoppedAt = session.time;
            if (finishedAt < 0.0f && session.moveMonitor->moveMonitorState == MoveMonitorState::Finished)
                finishedAt = session.time;
        },
        [&](RaceSession& session, RaceReport&) { blown = session.carMonitor->engineBlown; });
    EXPECT_TRUE(blown);
    EXPECT_EQ(Banked(report, "Engine Blowout"), 1);
    ASSERT_GT(stoppedAt, 0.0f);
    ASSERT_GT(finishedAt, 0.0f) << "the race ended long before its 60 s";
    EXPECT_NEAR(finishedAt - stoppedAt, 3.0f, 0.05f);
    EXPECT_LT(finishedAt, 30.0f);
}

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
            burst = tyres && tyres->tyresBlown;
            drag = session.car->getRigidbody()->Drag();
            blowouts = session.statistics->tyreBlowoutCount;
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
    auto vevozer = [&](float smokeRate, float* shipped) {
        RaceReport report = Run(
            "0 0 0 0 0\n0.5 0 1 1 0\n4.5 0 0 0 0\n", 6.0f,
            [&](RaceSession& session) {
                auto* wheels = session.car->GetComponent<CarWheelManager>();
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
        EXPECT_EQ(count, 1);
        return score;
    };
    float shippedRate = 0.0f;
    const float clean = vevozer(0.0f, nullptr);
    const float shipped = vevozer(-1.0f, &shippedRate);
    const float smoky = vevozer(1.8f, nullptr);
    EXPECT_GT(shippedRate, 0.0f) << "the fitted tyre's smoke rate is on the wheels";
    EXPECT_GT(clean, 0.0f);
    EXPECT_GT(shipped, clean);
    EXPECT_GT(smoky, shipped);
    EXPECT_NEAR((smoky - clean) / (shipped - clean), 1.8f / shippedRate, 0.02f);
}

} // namespace
