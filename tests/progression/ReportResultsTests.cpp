/*
 * Follows the end of a race from the raw result to everything it changes. Report reads the game
 * mode, the score or time and the performance targets, pays money and reputation into the profile,
 * sends analytics events and triggers a quick save. The fixture builds the scene objects it reads
 * from and counts saves, so a test sets up a round, calls Report once per round, and compares the
 * profile and the recorded events. Further tests check the targets and the analytics on their own,
 * mainly how they round. Hooks and links are static and often hold lambdas over test locals, so
 * they are cleared afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/PlayerManager.h"
#include "core/quality/FPSSetter.h"
#include "core/quality/VelkorQualitySettings.h"
#include "core/gameplay/GameplayData.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/StoredSettings.h"
#include "platform/services/Analytics.h"
#include "profile/save/SaveWorld.h"
#include "progression/ProgressionLinks.h"
#include "progression/analytics/VelkorAnalytics.h"
#include "progression/results/ReportResults.h"
#include "scoring/race/TimeManager.h"
#include "scoring/rewards/RewardManager.h"

namespace {

using Platform::SceneObject;

// Keeps the order in which the values were added, so comparing with a list pins the order as well
// as the names.
std::vector<std::string> Keys(const Platform::Analytics::Event& e) {
    std::vector<std::string> out;
    for (const auto& [key, value] : e.values) out.push_back(key);
    return out;
}

// T must be the exact type the event stored, because std::get throws on a variant that holds
// another: counts are std::int32_t, not float. A missing key records a failure and returns a
// default value, so the test goes on.
template <class T>
T Value(const Platform::Analytics::Event& e, const std::string& key) {
    for (const auto& [k, v] : e.values)
        if (k == key) return std::get<T>(v);
    ADD_FAILURE() << "no value " << key;
    return T{};
}

// Reads the entry at the write head, which holds the latest result after a report. The at call
// throws if the head lies outside the history.
float Newest(ProfileSave& profile) {
    const auto& in = *profile.GetFreestyleStatsTracker().Internals;
    return in.PlayerWinLossHistory.at(static_cast<std::size_t>(in.WriteHead));
}

// A settled race: the save system up, the round's data, timer, and the local player's rewards.
class ReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world.Boot());
        profile = ProfileSave::Live();
        ASSERT_NE(profile, nullptr);
        // A known starting balance lets the tests state totals, such as 1000 + 600 = 1600.
        profile->SetPlayerMoney(1000);
        ProfileServices::Hooks().levelToLoad = [] { return std::string("ShippingYard_Freestyle_01"); };
        ProgressionLinks::Install();
        ProgressionLinks::InstallEngine();
        gameplay = SceneObject::Create("GameplayData")->AddComponent<GameplayData>().get();
        timer = SceneObject::Create("TimeManager")->AddComponent<TimeManager>().get();
        rewards = SceneObject::Create("Rewards")->AddComponent<RewardManager>().get();
        // Report reaches the score and reputation through the local player, so the player needs
        // the reward manager in its role before being made local.
        auto player = PlayerManager::AddPlayer(nullptr);
        player->Component(PlayerRole::RewardManager) = rewards;
        PlayerManager::SetLocalPlayerRecord(*player);
        report = SceneObject::Create("Report")->AddComponent<ReportResults>().get();
        VelkorSaveSystem::OnQuickSave->Subscribe(this, [this] { ++saves; });
        // Comes last so that events sent while the world was being set up do not count.
        Platform::Analytics::Clear();
    }
    // The save subscription captures this fixture and the links may capture a test's locals, so
    // both have to go before those objects do. The world itself is still alive here.
    void TearDown() override {
        VelkorSaveSystem::OnQuickSave->Unsubscribe(this);
        ReportResults::links.get() = {};
        ProfileServices::Hooks().tournamentInGame = nullptr;
        ProfileServices::Hooks().levelToLoad = nullptr;
        ProgressionLinks::Remove();
        PlayerManager::Reset();
    }

    // Sets up a freestyle round whose targets carry score, reputation and money in that order. A
    // score of 3500 meets all three, worth 60 reputation and 600 money. Each call builds new
    // targets, which matters because a target pays out once. It also sets the mode, so a test that
    // wants another mode must change it afterwards.
    void Freestyle(float score, int reputation) {
        gameplay->gameMode = GameMode::FREESTYLE;
        gameplay->ScorePerformanceTargets = {PerformanceTargetScore(1000, 10, 100, "c", ""),
                                             PerformanceTargetScore(2000, 20, 200, "b", ""),
                                             PerformanceTargetScore(3000, 30, 300, "a", "")};
        rewards->score = score;
        rewards->reputation = reputation;
        rewards->carReputationBonus = 0;
    }
    // Finds the first event of that name, or null if none was sent. The pointer leads into the
    // recorded list, so it should not be used after the list is cleared.
    const Platform::Analytics::Event* Sent(const std::string& name) {
        for (const auto& e : Platform::Analytics::Events())
            if (e.name == name) return &e;
        return nullptr;
    }

    SaveTest::SaveWorld world;
    std::shared_ptr<ProfileSave> profile;
    GameplayData* gameplay = nullptr;
    TimeManager* timer = nullptr;
    RewardManager* rewards = nullptr;
    ReportResults* report = nullptr;
    int saves = 0;
};

TEST_F(ReportTest, ThreeMetTargetsGiveRatingThreeAndTheirRewardsWithTheRoundsReputation) {
    Freestyle(3500, 5);
    ASSERT_EQ(ReportResults::Instance(), report);
    const float rep = profile->GetPlayerRep();
    report->Report();
    EXPECT_FLOAT_EQ(profile->GetPlayerMoney(), 1600);
    // The round's own 5 plus 10, 20 and 30 from the targets make 65.
    EXPECT_FLOAT_EQ(profile->GetPlayerRep(), rep + 65);
    EXPECT_EQ(saves, 1);
    const auto* e = Sent("FreestyleComplete");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(Keys(*e), (std::vector<std::string>{"ActiveCarName", "ActiveCarLevel", "PlayerLevel", "LoadedLevelName",
                                                  "FreestyleScore", "RepEarned", "MoneyEarned", "PerformanceRating"}));
    EXPECT_EQ(Value<std::int32_t>(*e, "PerformanceRating"), 3);
    EXPECT_FLOAT_EQ(Value<float>(*e, "MoneyEarned"), 600);
    EXPECT_FLOAT_EQ(Value<float>(*e, "RepEarned"), 65);
    EXPECT_FLOAT_EQ(Newest(*profile), 1.0f) << "rating / 3";
}

TEST_F(ReportTest, NoMetTargetPaysOnlyTheRoundsReputation) {
    // One point under the lowest target of 1000, so no target pays and the rating is 0.
    Freestyle(999, 7);
    report->Report();
    EXPECT_FLOAT_EQ(profile->GetPlayerMoney(), 1000);
    EXPECT_EQ(Value<std::int32_t>(*Sent("FreestyleComplete"), "PerformanceRating"), 0);
    EXPECT_FLOAT_EQ(Value<float>(*Sent("FreestyleComplete"), "RepEarned"), 7);
    EXPECT_FLOAT_EQ(Newest(*profile), 0.0f);
}

TEST_F(ReportTest, BothDoublersDoubleMoneyReputationAndTheScoreBonusAndShowTheUndoubledAmounts) {
    Freestyle(2500, 5);
    profile->ReputationDoubler = profile->CreditDoubler = true;
    // With the bar's maximum at 2000, a score of 2500 is 500 over, and that excess earns the score
    // bonus.
    ReportResults::links->freestyleBarMaximum = [] { return std::optional<float>(2000); };
    // Asks the same reward manager for the bonus, so the test does not depend on its formula. It
    // must be above 0, or the check that it is doubled would prove nothing.
    const float bonus = rewards->GetReputationBonus(500);
    ASSERT_GT(bonus, 0);
    const float rep = profile->GetPlayerRep();
    report->Report();
    // Two targets are met: 100 + 200 money, and 5 + 10 + 20 reputation plus the bonus. The
    // report's fields keep these amounts beside a multiplier of 2, while the profile receives
    // twice as much, 600 of money.
    EXPECT_FLOAT_EQ(report->CurrentCreditsEarned, 300);
    EXPECT_FLOAT_EQ(report->CurrentReputationEarned, 35 + bonus);
    EXPECT_FLOAT_EQ(report->CurrentCreditMultipler, 2);
    EXPECT_FLOAT_EQ(report->CurrentReputationMultipler, 2);
    EXPECT_FLOAT_EQ(profile->GetPlayerMoney(), 1600);
    EXPECT_FLOAT_EQ(profile->GetPlayerRep(), rep + 2 * (35 + bonus));
}

TEST_F(ReportTest, EachDoublerDoublesOnlyItsOwnAmount) {
    // Two met targets: 300 money and 35 reputation before doubling.
    const struct {
        bool reputationDoubler, creditDoubler;
        float money, reputation;
    } cases[] = {{true, false, 300, 70}, {false, true, 600, 35}};
    for (const auto& c : cases) {
        Freestyle(2500, 5);
        profile->ReputationDoubler = c.reputationDoubler;
        profile->CreditDoubler = c.creditDoubler;
        // The profile carries its gains from one case into the next, so the checks compare
        // differences with the values taken just before each report.
        const float money = profile->GetPlayerMoney(), rep = profile->GetPlayerRep();
        report->Report();
        EXPECT_FLOAT_EQ(profile->GetPlayerMoney() - money, c.money) << c.reputationDoubler << c.creditDoubler;
        EXPECT_FLOAT_EQ(profile->GetPlayerRep() - rep, c.reputation) << c.reputationDoubler << c.creditDoubler;
        EXPECT_FLOAT_EQ(report->CurrentCreditMultipler, c.creditDoubler ? 2 : 1);
        EXPECT_FLOAT_EQ(report->CurrentReputationMultipler, c.reputationDoubler ? 2 : 1);
    }
}

TEST_F(ReportTest, ATournamentRacePaysReputationOnlyAndChecksMissionsWithRatingZero) {
    ProfileServices::Hooks().tournamentInGame = [] { return true; };
    // The score would meet all three targets outside a tournament, so an unchanged balance shows
    // that they are skipped.
    Freestyle(3500, 12);
    const float rep = profile->GetPlayerRep();
    report->Report();
    EXPECT_FLOAT_EQ(profile->GetPlayerMoney(), 1000);
    EXPECT_FLOAT_EQ(profile->GetPlayerRep(), rep + 12) << "no targets, no doublers";
    ASSERT_NE(Sent("TournamentRunComplete"), nullptr);
    EXPECT_EQ(Value<std::int32_t>(*Sent("FreestyleComplete"), "PerformanceRating"), 0);
    EXPECT_FLOAT_EQ(report->CurrentCreditsEarned, 0);

    // Starts at -1 so that a mission check with rating 0 can be told from no check at all.
    int checked = -1;
    ReportResults::links->checkChallengeMissions = [&checked](int rating) { checked = rating; };
    gameplay->gameMode = GameMode::CHALLENGE;
    gameplay->TimePerformanceTargets = {PerformanceTargetTime(60, 10, 100)};
    // 20 seconds is well inside the 60-second target, yet the tournament still gives rating 0 and
    // no money.
    timer->timerTime = 20;
    report->Report();
    EXPECT_EQ(checked, 0);
    EXPECT_FLOAT_EQ(profile->GetPlayerMoney(), 1000);
}

TEST_F(ReportTest, AChallengeCountsEveryTargetMetAfterRoundingToHundredths) {
    gameplay->gameMode = GameMode::CHALLENGE;
    gameplay->TimePerformanceTargets = {PerformanceTargetTime(30, 5, 50), PerformanceTargetTime(20.12f, 10, 100),
                                        PerformanceTargetTime(15, 20, 200)};
    gameplay->TimePerformanceTargets[0].Completed = true; // earned before: still counts
    timer->timeLimit = 120;
    // In hundredths this is 2012.5, which rounds to the even 2012 and so just meets the 20.12
    // target. The 30-second target counts too and the 15-second one does not: rating 2 and 50 +
    // 100 = 150 money. The event reports the rounded time as well.
    timer->timerTime = 20.125f;
    int checked = -1;
    ReportResults::links->checkChallengeMissions = [&checked](int rating) { checked = rating; };
    report->Report();
    EXPECT_EQ(checked, 2);
    const auto* e = Sent("ChallengeComplete");
    ASSERT_NE(e, nullptr);
    EXPECT_FLOAT_EQ(Value<float>(*e, "MoneyEarned"), 150);
    EXPECT_FLOAT_EQ(Value<float>(*e, "ChallengeTimeTaken"), 20.12f);
    EXPECT_FLOAT_EQ(profile->GetPlayerMoney(), 1150);
}

TEST_F(ReportTest, ATestDriveRecordsNothingButSaves) {
    Freestyle(3500, 5);
    // Set after Freestyle, which would otherwise put the mode back. The score stays high enough
    // for every target, so any payment would show.
    gameplay->gameMode = GameMode::TESTDRIVE;
    report->Report();
    EXPECT_FLOAT_EQ(profile->GetPlayerMoney(), 1000);
    EXPECT_TRUE(Platform::Analytics::Events().empty());
    EXPECT_EQ(saves, 1);
}

// A time meets its target when, both rounded to hundredths, it is not greater.
struct TimeCase {
    float time, target;
    bool met;
};

TEST(PerformanceTargets, TimesAreComparedToTheHundredthWithTiesToEven) {
    // 20.125 and 20.375 are exact in binary, so they are true ties and not decimals that merely
    // look like one. The 20.004 case rounds down to 2000 and still meets 20.0, while 20.01 is a
    // full hundredth too slow.
    const TimeCase cases[] = {
        {20.125f, 20.12f, true},  // 2012.5 -> 2012
        {20.375f, 20.37f, false}, // 2037.5 -> 2038
        {20.375f, 20.38f, true},  {20.0f, 20.0f, true}, {20.004f, 20.0f, true}, {20.01f, 20.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        EXPECT_EQ(PerformanceTargetTime(c.target, 0, 0).Check(c.time), c.met);
        // A tournament target follows its mode: in CHALLENGE a lower time is better, with the same
        // rounding, and in FREESTYLE a higher score is.
        EXPECT_EQ(PerformanceTargetTournament("p", c.target, GameMode::CHALLENGE).Check(c.time), c.met);
    }
    EXPECT_TRUE(PerformanceTargetScore(100, 0, 0, "", "").Check(100));
    EXPECT_FALSE(PerformanceTargetScore(100, 0, 0, "", "").Check(99.9f));
    EXPECT_TRUE(PerformanceTargetTournament("p", 100, GameMode::FREESTYLE).Check(150));
}

TEST(PerformanceTargets, ARewardIsPaidIntoItsSummaryOnce) {
    float money = 0, rep = 0, challengeMoney = 0;
    // The first callback takes money and the second reputation. The challenge summary has no
    // reputation callback, and its target below carries 0 reputation.
    PerformanceTargetLinks::freestyle.get() = {[&](float v, bool) { money += v; }, [&](float v, bool) { rep += v; }};
    PerformanceTargetLinks::challenge.get() = {[&](float v, bool) { challengeMoney += v; }, nullptr};
    PerformanceTargetScore score(100, 10, 50, "", "");
    Platform::LogCapture log;
    score.Reward();
    // The second call pays nothing and only logs, so the sums stay at 50 and 10 instead of
    // doubling.
    score.Reward();
    EXPECT_FLOAT_EQ(money, 50);
    EXPECT_FLOAT_EQ(rep, 10);
    EXPECT_TRUE(log.Contains("Reward already given!"));
    PerformanceTargetTime time(30, 0, 70);
    time.Reward();
    EXPECT_FLOAT_EQ(challengeMoney, 70);
    EXPECT_TRUE(time.Rewarded);
    // The callbacks refer to locals of this test and must not stay in the static links once it
    // returns.
    PerformanceTargetLinks::freestyle.get() = {};
    PerformanceTargetLinks::challenge.get() = {};
}

TEST(Analytics, PercentagesClampAndRoundHalvesToEven) {
    // Values are limited to the range 0 to 1 before they become percentages: -0.5 gives 0 and 3.0
    // gives 100. For 0.125 the product is 12.5, which goes to the even 12 where rounding halves up
    // would give 13.
    const std::pair<float, int> cases[] = {{-0.5f, 0}, {0.125f, 12}, {0.135f, 14}, {0.5f, 50}, {1.0f, 100}, {3.0f, 100}};
    for (const auto& [value, percent] : cases) EXPECT_EQ(VelkorAnalytics::AsPercentage(value), percent) << value;
}

TEST_F(ReportTest, MoneyIsReportedHalvesToEvenAndEventsWaitForTheSaveSystem) {
    // 2.5 and 3.5 lie on either side of 3 and go to 2 and 4. Rounding halves up would report 3 for
    // the first, and truncation would report 3 for the second.
    profile->SetPlayerMoney(2.5f);
    VelkorAnalytics::GarageEntered();
    profile->SetPlayerMoney(3.5f);
    VelkorAnalytics::GarageEntered();
    ASSERT_EQ(Platform::Analytics::Events().size(), 2u);
    EXPECT_EQ(Value<std::int32_t>(Platform::Analytics::Events()[0], "PlayerMoney"), 2);
    EXPECT_EQ(Value<std::int32_t>(Platform::Analytics::Events()[1], "PlayerMoney"), 4);
    EXPECT_EQ(Keys(Platform::Analytics::Events()[0]),
              (std::vector<std::string>{"PlayerLevel", "PlayerMoney", "ActiveCarName", "ActiveCarLevel"}));

    world.Restart(); // no save system in the new engine yet
    Platform::LogCapture log;
    // LevelUp needs the profile and only logs a message while there is no save system.
    // TutorialComplete is sent regardless, and it is the only event in the list after the restart.
    VelkorAnalytics::LevelUp();
    VelkorAnalytics::TutorialComplete(true);
    EXPECT_TRUE(log.Contains("VelkorAnalytics: Profile not initialized so we can not yet record this event.."));
    ASSERT_EQ(Platform::Analytics::Events().size(), 1u);
    EXPECT_EQ(Platform::Analytics::Events()[0].name, "TutorialComplete");
}

TEST_F(ReportTest, SettingsAreReportedFromTheProfileWithTheAssistRemappedAndTheFrameCap) {
    // The assist is reported against a full value of 0.85: 0.425 / 0.85 gives 50 percent, and 1.2
    // is cut to 100. Battery saving is reported for a cap of 30 but not for 45 or 60.
    const struct {
        float assist;
        int frameCap;
        int assistPercent;
        bool conserve;
    } cases[] = {{0.85f, 60, 100, false}, {1.2f, 30, 100, true}, {0.425f, 60, 50, false}, {0.0f, 45, 0, false}};
    profile->DrivingControlSize = 0.625f;
    // 33.5 percent goes to the even 34, so together with the control size, where 62.5 goes to 62,
    // both directions of the tie are covered.
    profile->carControlGyroSensitivity = 0.335f;
    profile->carControlSteerControlMethod = SteerControlMethod::Gyro;
    profile->carControlAccelControlMethod = AccelControlMethod::Digital;
    VelkorQualitySettings::SetQualityLevel(VelkorQualityLevel::Medium);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.assist);
        Platform::Analytics::Clear();
        profile->carControlSteerAssist = c.assist;
        // The frame cap comes from the stored settings, not from the profile, so it has to be
        // written there before the event is sent.
        Platform::StoredSettings::SetInt(FPSSetter::FPSPrefsKey, c.frameCap);
        VelkorAnalytics::SettingsChanged();
        ASSERT_EQ(Platform::Analytics::Events().size(), 1u);
        const auto& e = Platform::Analytics::Events()[0];
        EXPECT_EQ(e.name, "SettingsChanged");
        EXPECT_EQ(Keys(e), (std::vector<std::string>{"Settings_ControlSize", "Settings_ThrottleType", "Settings_SteeringType",
                                                     "Settings_SteeringAssistAmount", "Settings_TiltSensitivity", "Settings_Language",
                                                     "Settings_Quality", "Settings_ConserveBattery"}));
        EXPECT_EQ(Value<std::int32_t>(e, "Settings_SteeringAssistAmount"), c.assistPercent);
        EXPECT_EQ(Value<bool>(e, "Settings_ConserveBattery"), c.conserve);
        EXPECT_EQ(Value<std::int32_t>(e, "Settings_ControlSize"), 62) << "62.5 to even";
        EXPECT_EQ(Value<std::int32_t>(e, "Settings_TiltSensitivity"), 34);
        EXPECT_EQ(Value<std::string>(e, "Settings_ThrottleType"), "Digital");
        EXPECT_EQ(Value<std::string>(e, "Settings_SteeringType"), "Gyro");
        EXPECT_EQ(Value<std::string>(e, "Settings_Quality"), "Medium");
        EXPECT_FALSE(Value<std::string>(e, "Settings_Language").empty());
    }
    // The active quality level is static and would otherwise carry over into later tests.
    VelkorQualitySettings::ForgetActiveQualityLevel();
}

} // namespace
