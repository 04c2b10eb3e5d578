/*
 * Checks how gameplay data builds its lists of score and time targets, which instance counts as
 * current, and how build number and build time are shown. The fixture installs fakes through
 * static setters before it creates the component, and SetScoreTargets and SetTimeTargets then read
 * from them. Both lists are rebuilt on each call and run from the last target to the first, so
 * expected values are written in reverse of the fakes' order.
 */
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/gameplay/BuildConfig.h"
#include "core/gameplay/BuildNumberResource.h"
#include "core/gameplay/GameplayData.h"
#include "core/gameplay/GameplayDataSources.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Label.h"

namespace GameplayTest {
namespace {

using namespace GameplayDataSources;
using Platform::SceneObject;

struct FakeOpponents : IFreestyleOpponents {
    std::vector<FreestyleOpponentTarget> opponents;
    std::optional<FreestyleOpponentTarget> Opponent(int index) const override
    {
        // The negative check must come before the cast to size_t, which would turn -1 into a huge
        // index. An empty optional means that there is no opponent at this index.
        if (index < 0 || index >= static_cast<int>(opponents.size()))
            return std::nullopt;
        return opponents[static_cast<std::size_t>(index)];
    }
};

struct FakeRewards : IPlayerRewardTable {
    std::vector<float> reputation;
    std::optional<float> ReputationForEventStars(int star) const override
    {
        if (star < 0 || star >= static_cast<int>(reputation.size()))
            return std::nullopt;
        return reputation[static_cast<std::size_t>(star)];
    }
};

// One object plays both roles and is registered twice, so the level name and the stars stored
// under that name stay together.
struct FakeLevels : ILevelLoadInfo, ILevelStars {
    std::string level;
    std::vector<ChallengeTarget> targets;
    std::map<std::string, int> stars;
    std::vector<std::string> asked;
    std::string LevelToLoad() const override { return level; }
    std::optional<ChallengeTarget> Challenge(int index) const override
    {
        if (index < 0 || index >= static_cast<int>(targets.size()))
            return std::nullopt;
        return targets[static_cast<std::size_t>(index)];
    }
    int PreviousStarCount(const std::string& name) override
    {
        asked.push_back(name);
        // A level not yet in the map gets an entry with 0 stars through operator[].
        return stars[name];
    }
};

// The sources are kept as static pointers to members of this fixture. They are set before
// GameplayData is added and cleared in the destructor body, while the fakes still exist.
class Gameplay : public ::testing::Test {
protected:
    Gameplay()
    {
        // Silences the console only; the capture still receives the lines, which the test for
        // missing opponents depends on.
        Platform::Log::SetConsoleEnabled(false);
        SetFreestyleOpponents(&opponents);
        SetPlayerRewardTable(&rewards);
        SetLevelLoadInfo(&levels);
        SetLevelStars(&levels);
        object = SceneObject::Create("Gameplay");
        data = object->AddComponent<GameplayData>().get();
    }
    ~Gameplay() override
    {
        SetFreestyleOpponents(nullptr);
        SetPlayerRewardTable(nullptr);
        SetLevelLoadInfo(nullptr);
        SetLevelStars(nullptr);
    }

    Platform::Engine engine;
    Platform::LogCapture log;
    FakeOpponents opponents;
    FakeRewards rewards;
    FakeLevels levels;
    std::shared_ptr<SceneObject> object;
    GameplayData* data = nullptr;
};

TEST_F(Gameplay, GameModesKeepTheirNumbers)
{
    EXPECT_EQ(static_cast<int>(GameMode::TUTORIAL), 6);
    // REPLAY and MULTIPLAYER lie above COUNT, so a loop from 0 up to COUNT does not reach them.
    EXPECT_EQ(static_cast<int>(GameMode::COUNT), 7);
    EXPECT_EQ(static_cast<int>(GameMode::REPLAY), 8);
    EXPECT_EQ(static_cast<int>(GameMode::MULTIPLAYER), 10);
    EXPECT_EQ(BuildConfig::tournamentVersion, 8);
    EXPECT_EQ(GameConfig::UserOnlineMaxTime, 300);
}

TEST_F(Gameplay, TheFirstInstanceStaysAndEveryCreationSetsItToTutorial)
{
    EXPECT_EQ(GameplayData::Instance(), data);
    EXPECT_EQ(data->gameMode, GameMode::TUTORIAL);
    data->gameMode = GameMode::FREESTYLE;

    auto second = SceneObject::Create("Second");
    auto* other = second->AddComponent<GameplayData>().get();
    // The second component does not take over as the instance, yet creating it sets the first
    // one's mode back to TUTORIAL. Its own mode stays at DEFAULT.
    EXPECT_EQ(GameplayData::Instance(), data);
    EXPECT_EQ(data->gameMode, GameMode::TUTORIAL);
    EXPECT_EQ(other->gameMode, GameMode::DEFAULT);

    // Once the first is destroyed, the lookup turns to the remaining component, and to null when
    // none is left.
    SceneObject::DestroyImmediate(object.get());
    EXPECT_EQ(GameplayData::Instance(), other) << "found again in the scene";
    SceneObject::DestroyImmediate(second.get());
    EXPECT_EQ(GameplayData::Instance(), nullptr);
}

TEST_F(Gameplay, ScoreTargetsAreFlooredAndListedFromTheLastOpponent)
{
    opponents.opponents = {{3000.9f, 100, "Ana", "ana.png"}, {5000.2f, 200, "Bo", "bo.png"}, {8000.5f, 300, "Cy", "cy.png"}};
    rewards.reputation = {10, 20, 30};
    // A leftover entry is added on purpose: a list of 3 and not 4 shows that the old content is
    // replaced.
    data->ScorePerformanceTargets.push_back({});

    data->SetScoreTargets();

    ASSERT_EQ(data->ScorePerformanceTargets.size(), 3u);
    const float targets[] = {8000, 5000, 3000};
    const float money[] = {300, 200, 100};
    // Reputation is looked up by the opponent's own index, not by the place in the list: Cy is
    // opponent 2 and gets 30, although he comes first.
    const float reputation[] = {30, 20, 10};
    const char* names[] = {"Cy", "Bo", "Ana"};
    const char* pictures[] = {"cy.png", "bo.png", "ana.png"};
    for (int i = 0; i < 3; ++i) {
        const auto& t = data->ScorePerformanceTargets[static_cast<std::size_t>(i)];
        EXPECT_EQ(t.Target, targets[i]);
        EXPECT_EQ(t.MoneyReward, money[i]);
        EXPECT_EQ(t.ReputationReward, reputation[i]);
        EXPECT_EQ(t.targetName, names[i]);
        EXPECT_EQ(t.targetSpriteName, pictures[i]);
        EXPECT_FALSE(t.Completed);
        EXPECT_FALSE(t.Rewarded);
    }
}

TEST_F(Gameplay, AScoreJustBelowATargetFloorsToIt)
{
    opponents.opponents = {{3000.999f, 0, "", ""}, {0.5f, 0, "", ""}, {-0.5f, 0, "", ""}};
    rewards.reputation = {0, 0, 0};
    data->SetScoreTargets();
    ASSERT_EQ(data->ScorePerformanceTargets.size(), 3u);
    // The negative score tells floor from truncation: -0.5 becomes -1, where a cast to int would
    // give 0. Likewise 3000.999 becomes 3000 and is not rounded to 3001.
    EXPECT_EQ(data->ScorePerformanceTargets[0].Target, -1.0f);
    EXPECT_EQ(data->ScorePerformanceTargets[1].Target, 0.0f);
    EXPECT_EQ(data->ScorePerformanceTargets[2].Target, 3000.0f);
}

TEST_F(Gameplay, MissingOpponentsOrRewardsAreLoggedNotFatal)
{
    opponents.opponents = {{100, 1, "Ana", ""}, {200, 2, "Bo", ""}};
    rewards.reputation = {5};
    data->SetScoreTargets();
    // The two gaps are handled differently. Opponent 2 does not exist and gets no entry, while Bo
    // has no reputation value for star 1 and stays in the list with 0.
    ASSERT_EQ(data->ScorePerformanceTargets.size(), 2u);
    EXPECT_EQ(data->ScorePerformanceTargets[0].targetName, "Bo");
    EXPECT_EQ(data->ScorePerformanceTargets[0].ReputationReward, 0.0f);
    EXPECT_EQ(data->ScorePerformanceTargets[1].ReputationReward, 5.0f);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "Freestyle opponent 2 is missing"));
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "No reputation for star 1"));

    SetFreestyleOpponents(nullptr);
    data->SetScoreTargets();
    // With no source at all, the two entries from the call before must be gone too.
    EXPECT_TRUE(data->ScorePerformanceTargets.empty());
}

// One row of the time target test: the stars earned before, and which entries should then count as
// completed.
struct StarCase {
    int stars;
    bool completed[3]; // in list order: target 2, 1, 0
};

TEST_F(Gameplay, TimeTargetsAreListedFromTheLastAndCompletedBelowTheStarsEarned)
{
    levels.level = "Docks";
    levels.targets = {{60, 100, 1}, {50, 200, 2}, {40, 300, 3}};
    const StarCase cases[] = {
        {0, {false, false, false}}, {1, {false, false, true}}, {2, {false, true, true}}, {3, {true, true, true}}};
    for (const auto& c : cases) {
        // Only the star count changes between the rounds; the same component is used again, so
        // each call has to work out Completed afresh.
        levels.stars["Docks"] = c.stars;
        data->SetTimeTargets();
        EXPECT_EQ(data->PreviousStarRating, c.stars);
        ASSERT_EQ(data->TimePerformanceTargets.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            const auto& t = data->TimePerformanceTargets[static_cast<std::size_t>(i)];
            // A target is completed when its index is below the star count. With 1 star that is
            // target 0 alone, which stands last in the reversed list.
            EXPECT_EQ(t.Completed, c.completed[i]) << c.stars << " stars, entry " << i;
            // Entry i shows target 2 - i: entry 1 is target 1, with a time of 50 and 200 money.
            EXPECT_EQ(t.Target, 40.0f + 10.0f * static_cast<float>(i));
            EXPECT_EQ(t.MoneyReward, 300.0f - 100.0f * static_cast<float>(i));
            EXPECT_FALSE(t.Rewarded);
        }
    }
    EXPECT_EQ(levels.asked.back(), "Docks");
}

TEST_F(Gameplay, BuildNumberShowsWithItsVersionCodeOrNotAvailable)
{
    auto asset = BuildNumberResource::FromJson(nlohmann::json::parse(
        R"({"_strBuildNumber": "1.2.3", "BundleVersionCode": 45, "_fDateTimeTicks": 638000000000000001})"));
    ASSERT_NE(asset, nullptr);
    BuildNumberResource::SetInstance(asset);
    EXPECT_EQ(BuildNumberResource::GetBuildNumber(), "1.2.3");
    // A double holds every whole number only up to 2^53, about 9.0e15. This value is far above
    // that, so the final 1 survives only if the ticks are read as an integer.
    EXPECT_EQ(BuildNumberResource::GetBuildTime().Ticks(), 638000000000000001) << "whole ticks, not a float's";

    auto labelObject = SceneObject::Create("Build");
    // The label is added before the display, which writes its text when it is added; no frame is
    // run in between.
    auto* label = labelObject->AddComponent<Platform::UI::Label>().get();
    labelObject->AddComponent<BuildNumberDisplay>();
    EXPECT_EQ(label->Text(), "1.2.3 (45)");

    // With an offset of 0 and a fixed clock, local time equals the fixed ticks, so the updated
    // build time can be compared exactly.
    Platform::Clock::SetLocalOffsetMinutes(0);
    Platform::Clock::SetFixedNow(637000000000000000);
    BuildNumberResource::UpdateBuildTime();
    EXPECT_EQ(BuildNumberResource::GetBuildTime().Ticks(), 637000000000000000);

    BuildNumberResource::SetInstance(nullptr);
    EXPECT_EQ(BuildNumberResource::GetBuildNumber(), "Not Available");
    EXPECT_EQ(BuildNumberDisplay::GetDisplayText(), "Not Available");
    EXPECT_EQ(BuildNumberResource::GetBuildTime().Ticks(), 637000000000000000) << "the local time without the asset";
    // The reset comes last, because the check above still needs the fixed clock, and the clock is
    // static and would stay fixed for later tests.
    Platform::Clock::Reset();
}

} // namespace
} // namespace GameplayTest
