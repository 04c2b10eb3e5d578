#include <gtest/gtest.h>

#include "RaceTestSupport.h"

#include <cstdio>
#include <sstream>
#include <iterator>
#include <string>

#include "arena/cameras/CameraBehaviourCarCrane.h"
#include "arena/cameras/CameraManager.h"
#include "catalogue/LevelFactory.h"
#include "flow/GameStartup.h"
#include "flow/race/RaceHarness.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "profile/ProfileSave.h"
#include "scoring/challenges/ChallengeManager.h"
#include "scoring/paths/Marker.h"

namespace {

class ChallengeRace : public StartedGameTest {};

struct ContentChallenge {
    const char* level;
    int tasks;
    int stars;
};

// Every challenge of the content, driven by the built-in challenge driver, finishes with its
// stars; a driver that never leaves the spawn point fails it, shown with the time limit.
TEST_F(ChallengeRace, EachContentChallengeFinishesWithItsStarsAndFailsWhenTheDriverStaysPut)
{
    const ContentChallenge cases[] = {
        {"ShippingYard_Challenge_01", 3, 3}, {"ShippingYard_Challenge_02", 2, 3}, {"ConcreteRiver_Challenge_01", 3, 3},
        {"ConcreteRiver_Challenge_02", 3, 3}, {"ConcreteRiver_Challenge_03", 2, 3}, {"Rurozazizi_Challenge_01", 2, 3},
        {"Rurozazizi_Challenge_02", 3, 3},
    };
    int challengeLevels = 0;
    for (const LevelMetaData* level : LevelFactory::GetAllLevels())
        if (level->_gmdGameMode == GameMode::CHALLENGE) ++challengeLevels;
    EXPECT_EQ(challengeLevels, static_cast<int>(std::size(cases)));
    for (const ContentChallenge& c : cases) {
        SCOPED_TRACE(c.level);
        const LevelMetaData* meta = LevelFactory::GetLevelMetaData(c.level);
        ASSERT_NE(meta, nullptr);
        ASSERT_TRUE(meta->Challenge.has_value());
        RaceOptions options;
        options.arena = c.level;
        options.seconds = 60.0f;
        RaceReport report = Run(options);
        ASSERT_TRUE(report.challenge.has_value());
        EXPECT_TRUE(report.challenge->finished);
        EXPECT_EQ(report.challenge->tasks, c.tasks);
        EXPECT_EQ(report.challenge->tasksDone, c.tasks);
        EXPECT_EQ(report.challenge->stars, c.stars);
        EXPECT_LE(report.challenge->time, meta->Challenge->ChallengeTimeTargets[static_cast<size_t>(c.stars - 1)]);
        EXPECT_GT(report.challenge->time, 0.0f);

        options.seconds = 20.0f;
        options.driver = [](RaceSession&) { return RaceInputKey{}; };
        RaceReport standing = Run(options);
        ASSERT_TRUE(standing.challenge.has_value());
        EXPECT_FALSE(standing.challenge->finished);
        EXPECT_EQ(standing.challenge->tasksDone, 0);
        EXPECT_FLOAT_EQ(standing.challenge->time, 20.0f);
        EXPECT_EQ(standing.challenge->stars, 0);
    }
}

// A scripted drive straight ahead from the spawn point passes none of the first challenge's
// areas: the race ends on the clock with the challenge not finished.
TEST_F(ChallengeRace, AScriptThatMissesTheTasksFailsTheChallenge)
{
    const std::string path = ::testing::TempDir() + "/straight_on.txt";
    {
        std::FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("0 0 0 0 0\n0.5 0.4 0.6 0 0\n", f);
        std::fclose(f);
    }
    RaceOptions options;
    options.arena = "ConcreteRiver_Challenge_02";
    options.seconds = 15.0f;
    options.scriptPath = path;
    RaceReport report = Run(options);
    ASSERT_TRUE(report.challenge.has_value());
    EXPECT_FALSE(report.challenge->finished);
    EXPECT_FLOAT_EQ(report.challenge->time, 15.0f);
    EXPECT_EQ(report.challenge->stars, 0);
    EXPECT_FALSE(ChallengeManager::Instance());
}

// As the game starts: the level templates of every engine made after start-up carry their
// challenge, with its tasks in content order.
TEST_F(ChallengeRace, StartUpGivesChallengeLevelsTheirTasks)
{
    Platform::Engine engine;
    auto prototype = Platform::Resources::LoadTemplate(LevelFactory::LevelTemplatePath("ShippingYard_Challenge_01"));
    ASSERT_TRUE(prototype);
    auto level = Platform::SceneObject::Instantiate(*prototype);
    level->SetActive(true);
    ChallengeManager* manager = level->GetComponentInChildren<ChallengeManager>();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->ChallengeTasks.size(), 3u);
    EXPECT_EQ(manager->ChallengeTasks[0]->challengeTaskType, ChallengeTaskType::CheckPoint);
    EXPECT_EQ(manager->ChallengeTasks[2]->challengeTaskType, ChallengeTaskType::Parking);
    EXPECT_EQ(ChallengeManager::Instance(), manager);
    auto freestyle = Platform::Resources::LoadTemplate(LevelFactory::LevelTemplatePath("ShippingYard_Freestyle_01"));
    ASSERT_TRUE(freestyle);
    EXPECT_EQ(freestyle->GetComponentInChildren<ChallengeManager>(true), nullptr);
}

// The direction helper hides under a car camera with a direction helper of its own, through the
// camera manager the start-up links it to.
TEST_F(ChallengeRace, TheDirectionHelperFollowsTheCarCameras)
{
    Platform::Engine engine;
    auto camerasObject = Platform::SceneObject::Create("Cameras");
    CameraManager* cameras = camerasObject->AddComponent<CameraManager>().get();
    ASSERT_EQ(CameraManager::Instance(), cameras);
    auto prototype = Platform::Resources::LoadTemplate(LevelFactory::LevelTemplatePath("ConcreteRiver_Challenge_01"));
    ASSERT_TRUE(prototype);
    auto level = Platform::SceneObject::Instantiate(*prototype);
    ChallengeManager* manager = level->GetComponentInChildren<ChallengeManager>();
    ASSERT_NE(manager, nullptr);
    auto cameraObject = Platform::SceneObject::Create("ChaseCamera");
    auto* own = cameraObject->AddComponent<CameraBehaviourCarCrane>().get();
    own->UseAltDirectionHelper = true;
    cameras->OnCameraChange.Raise(own);
    EXPECT_FALSE(manager->HelperMarker->Object().ActiveSelf());
    own->UseAltDirectionHelper = false;
    cameras->OnCameraChange.Raise(own);
    EXPECT_TRUE(manager->HelperMarker->Object().ActiveSelf());
}

// A freestyle level has no challenge outcome.
TEST_F(ChallengeRace, FreestyleLevelsHaveNoChallenge)
{
    RaceOptions options;
    options.arena = "ShippingYard_Freestyle_01";
    options.seconds = 2.0f;
    EXPECT_FALSE(Run(options).challenge.has_value());
}

} // namespace
