// The platform achievements: sign-in, the table, and the percent each measure reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "core/services/ServiceManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/services/AdvertisingId.h"
#include "progression/analytics/AdvertInitializer.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/services/GameServices.h"
#include "profile/CarProfile.h"
#include "profile/LevelSaveManager.h"
#include "profile/save/SaveWorld.h"
#include "progression/ProgressionLinks.h"
#include "progression/achievements/VelkorAchievements.h"
#include "progression/levels/RepLevelManager.h"
#include "ui/widgets/ClickHelpers.h"

namespace {

using Platform::GameServices;
using Platform::SceneObject;
using Id = VelkorAchievements::AchievementID;

// Keyed by achievement id, so a test can look up one percent or compare the whole set whatever
// order the service lists it in.
std::map<std::string, double> Reported() {
    std::map<std::string, double> out;
    for (const auto& p : GameServices::LocalAchievements()) out[p.id] = p.percent;
    return out;
}

// Boots a save world with a live profile, hooks up the progression links and replaces the level
// tables, so that the percents below follow from fixed numbers. Signing in and loading the garage
// are left to each test, because the order of those two decides when reports go out.
class AchievementTest : public ::testing::Test {
protected:
    // The world has to boot before the live profile and the registered service can be looked up. A
    // failed ASSERT here also keeps the test body from running, so the bodies use both pointers
    // unchecked.
    void SetUp() override {
        ASSERT_TRUE(world.Boot());
        profile = ProfileSave::Live();
        ASSERT_NE(profile, nullptr);
        ProgressionLinks::Install();
        ProgressionLinks::InstallEngine();
        achievements = VelkorAchievements::Get();
        ASSERT_NE(achievements, nullptr) << "the start-up's service, found through the registry";
        ASSERT_EQ(achievements->AllPlatformIDs.size(), 13u) << "the shipped ids";
        // Levels every 100 reputation: 650 is level 7.
        RepLevelManager* levels = RepLevelManager::Instance();
        // Running totals at which each level starts; the list below holds the step from one level
        // to the next, and the two must agree. With 650 reputation the seven entries 0 to 600 are
        // reached, hence level 7.
        levels->_iTotalRepLevelsNeeded = {0, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000};
        levels->_iRepLevelsNeeded = {0, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100};
        Platform::Scenes::Register("Garage", [] {});
        GameServices::SetAccount("player-1", "One");
    }
    // Runs before the members are destroyed, so the links go while the world and the profile still
    // exist.
    void TearDown() override { ProgressionLinks::Remove(); }

    // Waits for two things, the answer to the sign-in and the loaded achievement table, since
    // reports need the table as well. An ASSERT that fails in here leaves just this helper, not
    // the test that called it.
    void SignIn() {
        bool answered = false;
        achievements->DoSocialAuthentication([&answered](bool ok) { answered = ok; });
        ASSERT_TRUE(world.RunUntil([&] { return answered && achievements->Achievements.has_value(); }));
    }

    // Declared first and therefore destroyed last, after the fixture has let go of its share of
    // the profile.
    SaveTest::SaveWorld world;
    std::shared_ptr<ProfileSave> profile;
    VelkorAchievements* achievements = nullptr;
};

// Each percent is min(value / target, 1) * 100. Level 7 against 150 gives 4.67 and against 5 is
// capped at 100; 6 cars of 15 give 40; 250000 of 500000 gives 50.
TEST_F(AchievementTest, EachMeasureReportsItsShareOfEveryTargetInPercent) {
    profile->SetPlayerRep(650);
    // A quarter of the largest money target, over a freestyle level and a challenge with only
    // timing statistics.
    profile->LevelManager().GetLevelData<LevelGeneralStatistics>("ShippingYard_Freestyle_01", true, true)->TotalMoneyEarned = 150000;
    profile->LevelManager().GetLevelData<LevelGeneralTimingStatistics>("ConcreteRiver_Challenge_01", true, true)->TotalMoneyEarned = 100000;
    // Checks the sum over both kinds of level record, 150000 + 100000, before the percents are
    // built on it.
    ASSERT_DOUBLE_EQ(VelkorAchievements::MoneyEarned(), 250000);
    while (profile->GetNumberOfPlayerCars() < 6) profile->AddCarToPlayer(CarProfile::CreateDefault());
    // The profile is filled before signing in, and the garage comes last, so the reports that
    // follow carry the final values.
    SignIn();
    EXPECT_TRUE(Reported().empty()) << "nothing is reported before the garage";
    Platform::Scenes::Load("Garage");
    world.Frame();
    const std::map<std::string, double> expected = {
        {"vevozer.level.5", 100},     {"vevozer.level.10", 70},      {"vevozer.level.50", 14},
        {"vevozer.level.100", 7},     {"vevozer.level.150", 700.0 / 150}, {"vevozer.level.200", 3.5},
        {"vevozer.cars.3", 100},      {"vevozer.cars.6", 100},       {"vevozer.cars.10", 60},
        {"vevozer.cars.15", 40},      {"vevozer.earn.100000", 100},  {"vevozer.earn.500000", 50},
        {"vevozer.earn.1000000", 25},
    };
    const auto reported = Reported();
    // Equal sizes plus a lookup of every expected id show that the two sets match, with no extra
    // report slipping through.
    ASSERT_EQ(reported.size(), expected.size());
    for (const auto& [id, percent] : expected) EXPECT_NEAR(reported.at(id), percent, 1e-9) << id;
}

// The reverse order of the test above: the garage is seen first, so the table is the one thing
// still holding reports back.
TEST_F(AchievementTest, ReportsBeforeTheTableLoadsAreSkippedAndTheNextChangeReports) {
    Platform::Scenes::Load("Garage");
    world.Frame();
    ASSERT_TRUE(achievements->_garagWasEverLoaded);
    bool answered = false;
    Platform::LogCapture log;
    achievements->DoSocialAuthentication([&answered](bool ok) { answered = ok; });
    // Signed in, the table not yet there: a new car reports nothing.
    profile->AddCarToPlayer(CarProfile::CreateDefault());
    // Read with no frame in between, so the table cannot have arrived yet. The skipped car is not
    // lost, because the full report after loading reads the current count.
    EXPECT_EQ(achievements->reportsSent, 0);
    ASSERT_TRUE(world.RunUntil([&] { return answered; }));
    EXPECT_TRUE(log.Contains("GooglePlayGames Authentication successful"));
    // With the garage seen, the loaded table reports everything once.
    EXPECT_EQ(achievements->reportsSent, 13);
    profile->AddCarToPlayer(CarProfile::CreateDefault());
    // A new car sends the four car measures again and leaves level and money alone: 13 + 4 = 17.
    EXPECT_EQ(achievements->reportsSent, 17) << "the car count's four";
    world.Frame();
    // The expected share is worked out from the profile, as this test does not fix how many cars
    // the player starts with.
    EXPECT_NEAR(Reported().at("vevozer.cars.6"), std::min(profile->GetNumberOfPlayerCars() / 6.0, 1.0) * 100, 1e-9);

    // Already signed in: told at once.
    bool again = false;
    // No frame runs before the check, so the callback has to be called inside this very call.
    achievements->DoSocialAuthentication([&again](bool ok) { again = ok; });
    EXPECT_TRUE(again);
    EXPECT_TRUE(log.Contains("ALREADY SIGNED IN"));
}

TEST_F(AchievementTest, AFailedSignInLoadsNothingAndTheScreenWaitsForASignIn) {
    GameServices::SetSignInSucceeds(false);
    std::vector<bool> answers;
    Platform::LogCapture log;
    // Asking for the screen while signed out needs a successful sign-in first; this one is
    // refused, so no screen may appear.
    achievements->ShowNativeAchievemenstUI();
    achievements->DoSocialAuthentication([&answers](bool ok) { answers.push_back(ok); });
    world.Frames(20);
    // Comparing the whole list also proves that the callback was called exactly once during the 20
    // frames.
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(log.Contains("GooglePlayGames Authentication failed"));
    EXPECT_FALSE(achievements->Achievements.has_value());
    EXPECT_EQ(GameServices::AchievementsScreensShown(), 0);
    GameServices::SetSignInSucceeds(true);
    achievements->ShowNativeAchievemenstUI();
    world.Frames(20);
    // One and not two: the request refused earlier was not kept back to open a second screen now.
    EXPECT_EQ(GameServices::AchievementsScreensShown(), 1);
    achievements->ShowNativeAchievemenstUI();
    EXPECT_EQ(GameServices::AchievementsScreensShown(), 2) << "signed in: shown at once";
}

TEST_F(AchievementTest, TheAchievementsButtonFollowsTheServicesSignIn) {
    auto shown = SceneObject::Create("AchievementsButton");
    auto login = SceneObject::Create("LoginButton");
    auto button = SceneObject::Create("Trophy");
    // Kept inactive until both roots are assigned, so that the component's activation finds them
    // set.
    button->SetActive(false);
    auto* click = button->AddComponent<AchievementUIOnClick>().get();
    click->AchievementButtonRoot = Platform::Ref<SceneObject>(shown.get());
    click->LoginButtonRoot = Platform::Ref<SceneObject>(login.get());
    button->SetActive(true);
    EXPECT_FALSE(shown->ActiveSelf()) << "signed out";
    EXPECT_TRUE(login->ActiveSelf());
    SignIn();
    // Switched off and on to activate the component again, now with the service signed in. The
    // test makes no claim that the roots change while the button stays active.
    button->SetActive(false);
    button->SetActive(true);
    EXPECT_TRUE(shown->ActiveSelf());
    EXPECT_FALSE(login->ActiveSelf());
    click->OnClick();
    EXPECT_EQ(GameServices::AchievementsScreensShown(), 1);
}

TEST_F(AchievementTest, PlatformIdsMapToAchievementsByThePlatformsOwnList) {
    const struct {
        Platform::AppPlatform platform;
        const char* text;
        Id id;
    } cases[] = {
        {Platform::AppPlatform::Other, "vevozer.cars.10", Id::AchievementsOwn10Cars},
        {Platform::AppPlatform::Other, "CgkIvevozer_cars_10", Id::Unknown},
        {Platform::AppPlatform::Android, "CgkIvevozer_cars_10", Id::AchievementsOwn10Cars},
        {Platform::AppPlatform::Android, "vevozer.cars.10", Id::Unknown},
        {Platform::AppPlatform::IOS, "vevozer.earn.500000", Id::AchievementsEarn500000},
        {Platform::AppPlatform::IOS, "", Id::Unknown},
    };
    // The platform setting is global to the process, so it is put back at the end. The loop uses
    // EXPECT rather than ASSERT, which lets a failed case still reach that restore.
    const Platform::AppPlatform before = Platform::Application::Platform();
    for (const auto& c : cases) {
        Platform::Application::SetPlatform(c.platform);
        // A fresh capture per case keeps a message logged for one id from satisfying the next.
        Platform::LogCapture log;
        EXPECT_EQ(achievements->GetAchievementIDFromIDString(c.text), c.id) << c.text;
        // Checks both directions: an unknown id must log the message, and a known one must not.
        EXPECT_EQ(log.Contains(std::string("Do not recognize achievement: ") + c.text), c.id == Id::Unknown) << c.text;
    }
    Platform::Application::SetPlatform(before);
}

TEST_F(AchievementTest, OneServiceRegistersAndASecondCopyStaysOutOfTheRegistry) {
    auto* registry = Vumo::Services::ServiceManager::Instance();
    // Taken before the second copy exists; an unchanged count afterwards shows that it added no
    // entry.
    const auto count = registry->GetServices().first.size();
    auto second = SceneObject::Create("MoreAchievements")->AddComponent<VelkorAchievements>();
    EXPECT_EQ(registry->GetServices().first.size(), count);
    EXPECT_EQ(VelkorAchievements::Get(), achievements);
    EXPECT_EQ(registry->GetService<VelkorAchievements>(VelkorAchievements::kServiceID), achievements);
    // Destroying the copy must not clear the registration of the first service, which the check
    // below would then no longer find.
    SceneObject::DestroyImmediate(&second->Object());
    EXPECT_EQ(VelkorAchievements::Get(), achievements) << "removing the unregistered copy leaves the service";
}

TEST(AdvertInitializerTest, AsksAtCreationAndTakesTheAnswerOfALaterFrame) {
    Platform::Engine engine;
    Platform::AdvertisingId::SetAnswer({"ad-42", true, ""});
    auto initializer = SceneObject::Create("Adverts")->AddComponent<AdvertInitializer>();
    // The request goes out during AddComponent, before any frame, while the answer is delivered by
    // RunFrame.
    EXPECT_EQ(Platform::AdvertisingId::Requests(), 1);
    EXPECT_FALSE(initializer->answered);
    engine.RunFrame(0.02f);
    EXPECT_TRUE(initializer->answered);
    EXPECT_EQ(initializer->advertisingId, "ad-42");
    // Gone before the answer: nothing is called on it.
    auto gone = SceneObject::Create("More")->AddComponent<AdvertInitializer>();
    SceneObject::DestroyImmediate(&gone->Object());
    engine.RunFrame(0.02f);
    // The count of two shows that the destroyed object really had asked, so the frame before this
    // did run with a request whose owner was gone.
    EXPECT_EQ(Platform::AdvertisingId::Requests(), 2);
}

} // namespace
