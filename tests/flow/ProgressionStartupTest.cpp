#include <gtest/gtest.h>

#include <sstream>

#include "core/gameplay/GameplayData.h"
#include "flow/GameStartup.h"
#include "flow/race/RaceHarness.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/services/Analytics.h"
#include "profile/CarProfile.h"
#include "profile/WorkItems.h"
#include "profile/WorkManager.h"
#include "profile/save/SaveWorld.h"
#include "progression/levels/CarRepLevelManager.h"
#include "progression/levels/RepLevelManager.h"
#include "progression/results/ReportResults.h"
#include "scoring/rewards/RewardManager.h"

namespace {

using Platform::SceneObject;

// The game started as app/ starts it, an engine made afterwards with a booted save: the level
// managers and the work manager are there, a resume lifts a negative reputation, garage work is
// cancelled for 0.8 of its money, and a freestyle round driven by the race harness is settled
// by the results report as the summary state settles it.
TEST(ProgressionStartup, TheGameLevelsCancelsWorkAndSettlesAFreestyleRoundIntoTheProfile) {
    SaveTest::SaveWorld world;
    StartGame();
    world.Restart();
    ASSERT_TRUE(world.Boot());
    auto profile = ProfileSave::Live();
    ASSERT_NE(profile, nullptr);
    ASSERT_NE(RepLevelManager::Instance(), nullptr) << "made for each engine by the start-up";
    ASSERT_NE(CarRepLevelManager::Instance(), nullptr);
    ASSERT_TRUE(WorkManager::IsSetUp());
    ASSERT_TRUE(ProfileServices::Hooks().repLevelFromRep);

    // Away and back: the reputation is raised to its level's start.
    profile->SetPlayerRep(-5);
    world.engine->EnterBackground();
    world.Frame();
    EXPECT_FLOAT_EQ(profile->GetPlayerRep(), -5);
    world.engine->ReturnFromBackground();
    world.Frame();
    EXPECT_FLOAT_EQ(profile->GetPlayerRep(), 0);

    // Timed work started and cancelled.
    profile->SetPlayerMoney(5000);
    auto work = std::make_shared<EnginePurchaseWorkItem>();
    work->_adcWorkAction = std::make_shared<ActionDescription>(ActionDescription::ActionType::UPGRADE);
    work->_wkcWorkCatagory = WorkCategory::ENGINE;
    work->_fWorkCost = 1000;
    ASSERT_TRUE(work->SetWorkTimeFromNow(30));
    profile->GetCar(-1)->AddWorkItem(work);
    ASSERT_TRUE(work->StartWork());
    EXPECT_FLOAT_EQ(profile->GetPlayerMoney(), 4000);
    int cancelled = 0;
    WorkManager::WorkFinishEvent().Subscribe(&cancelled, [&cancelled](const std::shared_ptr<WorkItem>&) { ++cancelled; });
    WorkManager::ActiveWorkManager()->CancelWorkItem(work);
    EXPECT_FLOAT_EQ(profile->GetPlayerMoney(), 4800);
    EXPECT_EQ(cancelled, 1);
    EXPECT_TRUE(profile->GetCar(-1)->_witWorkItems.empty());

    // A freestyle round, settled in the race's scene.
    int quickSaves = 0;
    VelkorSaveSystem::OnQuickSave.Subscribe(&quickSaves, [&quickSaves] { ++quickSaves; });
    const float money = profile->GetPlayerMoney();
    const float rep = profile->GetPlayerRep();
    std::vector<Platform::Analytics::Event> events;
    float score = 0;
    RaceOptions options;
    options.seconds = 20;
    options.printMoves = false;
    options.onSetUp = [](RaceSession&) {
        SceneObject::Create("ReportResults")->AddComponent<ReportResults>();
        return true;
    };
    options.onFinish = [&](RaceSession& session, RaceReport&) {
        ASSERT_NE(session.rewardManager, nullptr);
        auto* gameplay = GameplayData::Instance();
        ASSERT_NE(gameplay, nullptr);
        ASSERT_EQ(gameplay->gameMode, GameMode::FREESTYLE);
        gameplay->SetScoreTargets();
        // The summary state rounds the score, then the report settles the round.
        session.rewardManager->RoundResult();
        score = session.rewardManager->score;
        ASSERT_NE(ReportResults::Instance(), nullptr);
        ReportResults::Instance()->Report();
        events = Platform::Analytics::Events();
    };
    std::ostringstream out;
    RaceReport report = RunRace(out, options);
    ASSERT_TRUE(report.ran) << out.str();
    EXPECT_GT(score, 0) << "the demonstration driver scores";

    EXPECT_GT(profile->GetPlayerRep(), rep);
    EXPECT_GE(profile->GetPlayerMoney(), money);
    auto level = profile->LevelManager().GetLevelSave("ShippingYard_Freestyle_01", false);
    EXPECT_NE(level, nullptr) << "the round is recorded on its level";
    const Platform::Analytics::Event* finished = nullptr;
    for (const auto& e : events)
        if (e.name == "FreestyleComplete") finished = &e;
    ASSERT_NE(finished, nullptr);
    std::vector<std::string> keys;
    for (const auto& [key, value] : finished->values) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"ActiveCarName", "ActiveCarLevel", "PlayerLevel", "LoadedLevelName",
                                             "FreestyleScore", "RepEarned", "MoneyEarned", "PerformanceRating"}));
    EXPECT_FLOAT_EQ(std::get<float>(finished->values[4].second), score);
    EXPECT_FLOAT_EQ(std::get<float>(finished->values[5].second), profile->GetPlayerRep() - rep);
    ASSERT_TRUE(world.RunUntil([&quickSaves] { return quickSaves > 0; })) << "the report's quick save";
    auto saved = world.SavedLocally();
    ASSERT_NE(saved, nullptr);
    EXPECT_FLOAT_EQ(saved->GetPlayerRep(), profile->GetPlayerRep());
    EXPECT_FLOAT_EQ(saved->GetPlayerMoney(), profile->GetPlayerMoney());
    VelkorSaveSystem::OnQuickSave.Unsubscribe(&quickSaves);
    WorkManager::WorkFinishEvent().Unsubscribe(&cancelled);
    StopGame();
}

} // namespace
