/*
 * Tests how reputation turns into levels for the player and for each car. Both kinds look up the
 * last threshold not above the reputation, but player levels count from 1 and cars from 0, and a
 * player's progress stops at 1 where a car's does not. Hand-filled tables pin the arithmetic
 * first; later tests load JSON and the shipped tables, then go through scene components, the live
 * profile and the hooks that ProgressionLinks installs. Tests that touch the live profile or a
 * manager's Instance need an engine or a booted SaveWorld first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "profile/CarProfile.h"
#include "profile/save/SaveWorld.h"
#include "progression/ProgressionLinks.h"
#include "progression/levels/CarRepLevelManager.h"
#include "progression/levels/CarRepUnitTest.h"
#include "progression/levels/RepLevelManager.h"

namespace {

using Platform::SceneObject;

// Takes the running thresholds first and the span of each level second, and fills the fields
// directly, so Load's checks do not run. Both lists need the same length.
RepLevelManager Player(std::vector<int> t, std::vector<int> p) {
    RepLevelManager m;
    m._iTotalRepLevelsNeeded = std::move(t);
    m._iRepLevelsNeeded = std::move(p);
    return m;
}

// Expected answers for one reputation: min and max are the thresholds around it, and span is the
// size of the level as the table gives it.
struct PlayerCase {
    float rep;
    int level;
    float min, max, progress, span;
};

TEST(RepLevels, PlayerLevelsSpansAndProgressFollowTheThresholds) {
    const RepLevelManager m = Player({0, 100, 250}, {0, 100, 150});
    // For 175, the last threshold not above it is 100, hence level 2 and (175 - 100) / 150 = 0.5.
    // From 250 upwards there is no next threshold, so min equals max and progress is 1, while the
    // span stays 150. A reputation of -5 lies below the first threshold and gives level 0 with no
    // span, yet progress is still 1.
    const PlayerCase cases[] = {
        {0, 1, 0, 100, 0, 100},        {50, 1, 0, 100, 0.5f, 100},      {99.9f, 1, 0, 100, 0.999f, 100},
        {100, 2, 100, 250, 0, 150},    {175, 2, 100, 250, 0.5f, 150},   {250, 3, 250, 250, 1, 150},
        {400, 3, 250, 250, 1, 150},    {-5, 0, 0, 0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rep);
        EXPECT_EQ(m.GetLevelFromRep(c.rep), c.level);
        EXPECT_FLOAT_EQ(m.GetMinRepForLevelFromRep(c.rep), c.min);
        EXPECT_FLOAT_EQ(m.GetMaxRepForLevelFromRep(c.rep), c.max);
        EXPECT_NEAR(m.GetRepLevelProgress(c.rep), c.progress, 1e-5);
        EXPECT_FLOAT_EQ(m.GetRepInLevel(c.rep), c.span);
    }
    EXPECT_EQ(m.GetMaxLevel(), 3);
    EXPECT_FLOAT_EQ(m.GetMaxRepLevel(), 250);
    EXPECT_FLOAT_EQ(m.LevelFraction(2), 2.0f / 3.0f);
}

// An empty table must not lead to an index out of range or a division by zero. Progress answers 1
// where the span is missing, whereas LevelFraction answers 0 where the top level is.
TEST(RepLevels, WithoutATableEverythingIsZeroAndProgressIsWhole) {
    const RepLevelManager m;
    EXPECT_EQ(m.GetLevelFromRep(500), 0);
    EXPECT_EQ(m.GetMaxLevel(), 0);
    EXPECT_FLOAT_EQ(m.GetMaxRepLevel(), 0) << "no table: no top to read";
    EXPECT_FLOAT_EQ(m.GetMinRepForLevelFromRep(500), 0);
    EXPECT_FLOAT_EQ(m.GetRepInLevel(500), 0);
    EXPECT_FLOAT_EQ(m.GetRepLevelProgress(500), 1);
    EXPECT_FLOAT_EQ(m.GetPlayerProgress(), 1);
    EXPECT_FLOAT_EQ(m.LevelFraction(7), 0) << "a top level of 0 reads as fraction 0";
}

TEST(RepLevels, PlayerProgressIsTheReputationOverTheTopLevelClamped) {
    ProfileTestEnvironment env;
    auto profile = env.LiveDefault();
    const RepLevelManager m = Player({0, 100, 250}, {0, 100, 150});
    // The top threshold is 250, so 500 gives 2 and is cut to 1, 125 gives 0.5, and -20 is raised
    // to 0.
    profile->SetPlayerRep(500);
    EXPECT_FLOAT_EQ(m.GetPlayerProgress(), 1);
    profile->SetPlayerRep(125);
    EXPECT_FLOAT_EQ(m.GetPlayerProgress(), 0.5f);
    profile->SetPlayerRep(-20);
    EXPECT_FLOAT_EQ(m.GetPlayerProgress(), 0);
}

// The binary search against a plain scan, over ascending lists with repeats (a level of no span).
TEST(RepLevels, TheThresholdSearchAgreesWithAScan) {
    // A fixed seed keeps the lists the same on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    for (int round = 0; round < 400; ++round) {
        // Lists hold one to nine values from 0 to 39, and the targets run from -3 to 44, so each
        // round also asks below and above the whole list.
        std::vector<int> list(1 + rng() % 9);
        for (auto& v : list) v = static_cast<int>(rng() % 40);
        std::sort(list.begin(), list.end());
        for (int target = -3; target < 45; ++target) {
            // The scan keeps overwriting its answer, so among equal entries the last index wins:
            // in {0, 5, 5, 9} the target 5 gives 2. An entry equal to the target counts, and -1
            // means that no entry is low enough.
            int expected = -1;
            for (int i = 0; i < static_cast<int>(list.size()); ++i)
                if (list[i] <= target) expected = i;
            EXPECT_EQ(GetIndexOfHighestValueLessThanTarget(list, target), expected) << "target " << target;
        }
    }
    EXPECT_EQ(GetIndexOfHighestValueLessThanTarget(std::vector<int>{}, 5), -1);
}

// The car counterpart has no max column, and its level is the index of the threshold itself.
struct CarCase {
    float rep;
    int level;
    float min, span, progress;
};

TEST(RepLevels, CarMapsCountFromZeroAndStopAtTheLastEntry) {
    RepLevelMap map;
    map._fTotalRepNeededForLevel = {0, 100, 300};
    map._fRepInLevel = {100, 200, 200};
    // At 150 the level is 1 and progress is (150 - 100) / 200 = 0.25. Past the last threshold the
    // level stays 2 but progress keeps growing: (1000 - 300) / 200 = 3.5. A caller that needs a
    // fraction has to limit it.
    const CarCase cases[] = {
        {0, 0, 0, 100, 0}, {99, 0, 0, 100, 0.99f}, {150, 1, 100, 200, 0.25f}, {300, 2, 300, 200, 0}, {1000, 2, 300, 200, 3.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rep);
        EXPECT_EQ(map.GetLevelFromRep(c.rep), c.level);
        EXPECT_FLOAT_EQ(map.GetMinRepForLevelFromRep(c.rep), c.min);
        EXPECT_FLOAT_EQ(map.GetRepInLevel(c.rep), c.span);
        EXPECT_NEAR(map.GetRepLevelProgress(c.rep), c.progress, 1e-5);
        EXPECT_FLOAT_EQ(map.GetRepEarntInLevel(c.rep), c.rep - c.min);
    }
    EXPECT_FLOAT_EQ(map.GetMaxRep(), 300);
    const RepLevelMap empty;
    EXPECT_EQ(empty.GetLevelFromRep(50), 0);
    EXPECT_FLOAT_EQ(empty.GetMaxRep(), 0);
}

TEST(RepLevels, ACarWithoutAMapIsLevelZeroAndEachQueryLogsIt) {
    Platform::Engine engine; // the live profile is the engine's
    ProfileTestEnvironment env;
    auto profile = env.LiveDefault();
    auto cars = SceneObject::Create("Cars")->AddComponent<CarRepLevelManager>();
    Platform::LogCapture log;
    EXPECT_EQ(cars->GetCarRepLevel(), 0);
    EXPECT_TRUE(log.Contains("rep levels not set up"));
    // One map of four is kept. Unsorted falls from 300 to 100, Words holds text where numbers
    // belong, and the last has no name.
    ASSERT_EQ(cars->Load(nlohmann::json::parse(R"({"maps": [
        {"name": "Other", "repLevels": 2, "repInLevel": [100, 200, 200], "totalRepNeededForLevel": [0, 100, 300]},
        {"name": "Unsorted", "repLevels": 2, "repInLevel": [1, 1], "totalRepNeededForLevel": [0, 300, 100]},
        {"name": "Words", "repInLevel": ["a"], "totalRepNeededForLevel": [0]},
        {"repInLevel": [], "totalRepNeededForLevel": []}
    ]})")), 1) << "bad maps are left out, the good one kept";
    EXPECT_TRUE(log.Contains("Unsorted is not ascending"));
    // Cleared so that the error count below covers the three queries and nothing from loading.
    log.Clear();
    auto car = profile->ActiveCarProfile();
    car->_fCarReputation = 150;
    EXPECT_EQ(cars->GetCarRepLevel(car), 0);
    EXPECT_FLOAT_EQ(cars->GetPercentThroughLevel(car), 0);
    EXPECT_EQ(cars->GetMaxRepLevel(car), 0);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 3) << "one 'not found' per query";
    EXPECT_TRUE(log.Contains("Rep level map for target " + car->_strCarChassisName().value_or("") + " not found"));
    // A null car and an empty name each have their own message, apart from the one for an unknown
    // map, and both return null.
    EXPECT_EQ(cars->GetRepMapForCar(nullptr), nullptr);
    EXPECT_TRUE(log.Contains("target car is null"));
    EXPECT_EQ(cars->GetRepMap(""), nullptr);
    EXPECT_TRUE(log.Contains("target name not passed"));
    ASSERT_NE(cars->GetRepMap("Other"), nullptr);
}

TEST(RepLevels, UnsortedOrNonNumericPlayerTablesAreRefused) {
    RepLevelManager m;
    Platform::LogCapture log;
    EXPECT_FALSE(m.Load(nlohmann::json::parse(R"({"totalRepLevelsNeeded": [0, 250, 100], "repLevelsNeeded": [0, 1, 2]})")));
    EXPECT_TRUE(log.Contains("not ascending"));
    EXPECT_FALSE(m.Load(nlohmann::json::parse(R"({"totalRepLevelsNeeded": [0, 1.5], "repLevelsNeeded": [0, 1]})")));
    // Neither refused load leaves anything behind, and a valid one afterwards still works.
    EXPECT_EQ(m.GetMaxLevel(), 0);
    EXPECT_TRUE(m.Load(nlohmann::json::parse(R"({"totalRepLevelsNeeded": [0, 100], "repLevelsNeeded": [0, 100]})")));
    EXPECT_EQ(m.GetLevelFromRep(100), 2);
}

// The shipped tables: every content chassis has a map, and the tables are what the game reads.
TEST(RepLevels, TheShippedTablesCoverEveryChassisAndAscend) {
    Platform::Engine engine;
    auto levels = SceneObject::Create("Levels")->AddComponent<RepLevelManager>();
    auto cars = SceneObject::Create("Cars")->AddComponent<CarRepLevelManager>();
    ASSERT_TRUE(levels->LoadFromResources());
    EXPECT_EQ(levels->GetMaxLevel(), levels->_iRepLevelNumber);
    EXPECT_GE(levels->GetMaxLevel(), 50) << "level 50 makes the mechanic";
    EXPECT_EQ(levels->_iTotalRepLevelsNeeded.front(), 0);
    // Starts at 1 because each span is checked against the threshold before it, and the first
    // entry has none.
    for (std::size_t k = 1; k < levels->_iRepLevelsNeeded.size(); ++k)
        EXPECT_EQ(levels->_iRepLevelsNeeded[k], levels->_iTotalRepLevelsNeeded[k] - levels->_iTotalRepLevelsNeeded[k - 1]);
    EXPECT_EQ(cars->LoadFromResources(), 6);
    for (const char* chassis : {"03_Hatch", "07_Coupe", "11_Rally", "15_Taxi", "22_Muscle", "31_Pickup"}) {
        SCOPED_TRACE(chassis);
        const RepLevelMap* map = cars->GetRepMap(chassis);
        ASSERT_NE(map, nullptr);
        // Car levels start at 0, so a map whose _iRepLevels is 2 has three thresholds and reaches
        // level 2 at the last one.
        EXPECT_EQ(map->GetLevelFromRep(map->GetMaxRep()), map->_iRepLevels) << "the top reputation is the top level";
        EXPECT_EQ(map->_fRepInLevel.size(), map->_fTotalRepNeededForLevel.size());
    }
}

TEST(RepLevels, ASecondManagerDestroysItsOwnObject) {
    Platform::Engine engine;
    auto first = SceneObject::Create("First")->AddComponent<RepLevelManager>();
    SceneObject::Create("Second")->AddComponent<RepLevelManager>();
    // The two manager types are counted separately. SecondCars is the first car manager and
    // survives, while Second and ThirdCars are duplicates of their own types. A frame runs before
    // the lookups so that their removal has taken effect.
    SceneObject::Create("SecondCars")->AddComponent<CarRepLevelManager>();
    SceneObject::Create("ThirdCars")->AddComponent<CarRepLevelManager>();
    engine.RunFrame(0.02f);
    EXPECT_EQ(RepLevelManager::Instance(), first.get());
    EXPECT_EQ(SceneObject::Find("Second"), nullptr);
    EXPECT_NE(SceneObject::Find("SecondCars"), nullptr);
    EXPECT_EQ(SceneObject::Find("ThirdCars"), nullptr);
}

// Entering the garage or coming back to the game lifts a reputation below its level's start.
TEST(RepLevels, ResumeRaisesANegativeReputationToZeroAndKeepsOthers) {
    SaveTest::SaveWorld world;
    ASSERT_TRUE(world.Boot());
    auto profile = ProfileSave::Live();
    ASSERT_NE(profile, nullptr);
    auto m = SceneObject::Create("Levels")->AddComponent<RepLevelManager>();
    m->_iTotalRepLevelsNeeded = {0, 100, 250};
    m->_iRepLevelsNeeded = {0, 100, 150};
    // -5 falls below the first threshold, where the level's start reads as 0, so resuming lifts it
    // to 0. The later 42.5 is already above its level's start of 0 and must be kept, not reset to
    // that start.
    profile->SetPlayerRep(-5);
    m->OnPause(true);
    EXPECT_FLOAT_EQ(profile->GetPlayerRep(), -5) << "nothing on pause";
    m->OnPause(false);
    EXPECT_FLOAT_EQ(profile->GetPlayerRep(), 0);
    profile->SetPlayerRep(42.5f);
    m->UpdateRepOnGarageEntry();
    EXPECT_FLOAT_EQ(profile->GetPlayerRep(), 42.5f);
}

TEST(RepLevels, TheLinksGiveTheProfileLevelsAndTheTopCarReputation) {
    Platform::Engine engine; // the live profile is the engine's
    ProfileTestEnvironment env;
    auto profile = env.LiveDefault();
    ProgressionLinks::Install();
    // Puts both managers with their tables into the engine; the hooks and the Instance calls below
    // depend on them.
    ProgressionLinks::InstallEngine();
    const auto& hooks = ProfileServices::Hooks();
    ASSERT_TRUE(hooks.repLevelFromRep && hooks.carMaxRep);
    EXPECT_EQ(hooks.repLevelFromRep(0), 1);
    EXPECT_EQ(hooks.repLevelFromRep(1e9f), RepLevelManager::Instance()->GetMaxLevel());
    EXPECT_EQ(hooks.carMaxRep("03_Hatch"), CarRepLevelManager::Instance()->GetRepMap("03_Hatch")->GetMaxRep());
    // An unknown chassis yields no value, which callers can tell apart from a maximum of 0.
    EXPECT_EQ(hooks.carMaxRep("NoSuchCar"), std::nullopt);
    int levelUps = 0;
    ProfileServices::Hooks().analyticsLevelUp = [&levelUps] { ++levelUps; };
    profile->AddPlayerRep(100, false);
    EXPECT_EQ(levelUps, 1) << "0 -> 100 crosses the first threshold";
    // The hooks are static and would otherwise stay installed for the next test.
    ProgressionLinks::Remove();
    EXPECT_FALSE(ProfileServices::Hooks().repLevelFromRep);
}

TEST(RepLevels, TheDebugPanelAddsToPlayerAndCarAndShowsTheirLevels) {
    Platform::Engine engine; // the live profile is the engine's
    ProfileTestEnvironment env;
    auto profile = env.LiveDefault();
    ProgressionLinks::InstallEngine();
    auto panel = SceneObject::Create("Debug")->AddComponent<CarRepUnitTest>();
    auto car = panel->GetActiveCar();
    ASSERT_NE(car, nullptr);
    panel->_fRepToAdd = 100;
    panel->AddRepToPlayer();
    // The panel's fields are copies refreshed by the add, not live views. The same call also
    // raises the active car's reputation, which is why both pairs are checked.
    EXPECT_FLOAT_EQ(panel->_fPlayerRep, 100);
    EXPECT_EQ(panel->_iPlayerLevel, RepLevelManager::Instance()->GetLevelFromRep(100));
    EXPECT_FLOAT_EQ(panel->_fCarRep, car->_fCarReputation);
    EXPECT_GT(car->_fCarReputation, 0);
    EXPECT_EQ(panel->_iCarLevel, CarRepLevelManager::Instance()->GetCarRepLevel(car));
}

} // namespace
