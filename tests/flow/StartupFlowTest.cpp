#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/quality/VelkorQualitySettings.h"
#include "core/states/RootState.h"
#include "core/states/States.h"
#include "flow/GameStartup.h"
#include "flow/StartupFlow.h"
#include "flow/race/TutorialRouting.h"
#include "flow/states/GarageStates.h"
#include "flow/states/IntroState.h"
#include "flow/states/TutorialState.h"
#include "progression/events/RealLifeEventDatabase.h"
#include "online/OnlineServices.h"
#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/StoredSettings.h"
#include "platform/services/Analytics.h"
#include "platform/services/GameServices.h"
#include "platform/ui/Panel.h"
#include "platform/services/Permissions.h"
#include "platform/video/FullScreenVideo.h"
#include "profile/ProfileSave.h"
#include "profile/legacy/LegacyFixtures.h"
#include "profile/legacy/LegacySaveImport.h"
#include "profile/save/SaveTestFolder.h"
#include "profile/save/VelkorSaveSystem.h"

namespace {

using Platform::StoredSettings;

// The game started as app/ starts it, on a device of its own; each run of the start-up is a
// new launch of the game on that device.
class StartupFlow : public ::testing::Test {
protected:
    StartupFlow()
    {
        Platform::Log::SetConsoleEnabled(false);
        Platform::Clock::SetFixedNow(kNow);
        Platform::Clock::SetLocalOffsetMinutes(60);
        StartGame();
    }
    ~StartupFlow() override
    {
        Relaunch();
        Platform::StoredSettings::Forget();
        Platform::Permissions::Reset();
        Platform::FullScreenVideo::Reset();
        Platform::GameServices::Reset();
        GamingServicesStarter::Initialize() = [](const std::string&, std::string&) { return true; };
        StopGame();
        Platform::Clock::Reset();
    }

    // The state lines of one launch, in order.
    static std::vector<std::string> States(const std::string& out)
    {
        std::vector<std::string> states;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);)
            if (line.starts_with("state: ")) states.push_back(line.substr(7));
        return states;
    }
    static bool Has(const std::string& out, const std::string& text) { return out.find(text) != std::string::npos; }

    // One launch of the game; what it printed.
    std::string Launch(StartupFlowOptions options = {})
    {
        std::ostringstream out;
        options.exitAtUntil = false;
        {
            Platform::LogCapture quiet;
            rc = RunStartupFlow(out, options);
            logged.clear();
            for (const auto& entry : quiet.Entries()) logged += entry.text + "\n";
        }
        Relaunch();
        return out.str();
    }
    // What belongs to one run of the process goes; the device (data folder) stays.
    static void Relaunch()
    {
        StoredSettings::Save();
        StoredSettings::Forget();
        VelkorQualitySettings::ForgetActiveQualityLevel();
        ProfileSave::SetLive(nullptr);
        VelkorSaveSystemBase::Data = nullptr;
        Platform::FullScreenVideo::Reset();
    }

    // The profile stored on this device, as the next launch reads it.
    static std::shared_ptr<ProfileSave> StoredProfile()
    {
        Platform::Engine engine;
        auto object = Platform::SceneObject::Create("VelkorSaveSystem");
        auto* saves = object->AddComponent<VelkorSaveSystem>().get();
        bool loaded = false;
        saves->DoInit([&loaded] { loaded = true; });
        for (int i = 0; i < 400 && !loaded; ++i) engine.RunFrame(0.02f);
        auto profile = loaded ? VelkorSaveSystem::ActiveSaveFile() : nullptr;
        Relaunch();
        return profile;
    }

    static constexpr std::int64_t kNow = 639'000'000'000'000'000; // in 2025
    SaveTest::DataFolder device;
    int rc = -1;
    std::string logged;
};

// A new device goes from the intro, with the movie, through the save and the tutorial race to
// the main menu; the next launch, a minute later, skips the movie and the tutorial. The new
// profile's free reward points come once, on the first main menu.
TEST_F(StartupFlow, ANewDeviceRacesTheTutorialAndReachesTheMainMenuAndTheNextLaunchSkipsTheClips)
{
    const std::string first = Launch();
    EXPECT_EQ(rc, 0) << first;
    EXPECT_EQ(States(first), (std::vector<std::string>{"IntroState", "SaveInitState", "TutorialState", "MainMenuState"})) << first;
    EXPECT_TRUE(Has(first, "intro: the logo movie and the disclaimer played")) << first;
    EXPECT_TRUE(Has(first, "tutorial: finished")) << first;
    EXPECT_EQ(StoredSettings::GetInt(IntroState::kWatchedLongIntroKey, 0), 1);
    EXPECT_EQ(StoredSettings::GetInt(TutorialRouting::TutorialKey, -1), 1);
    EXPECT_EQ(StoredSettings::GetInt(IntroState::kHasLoadedGarageKey, -1), 1) << "the garage was reached";
    EXPECT_EQ(StoredSettings::GetInt(IntroState::kNumCrashesOnGarageKey, -1), 0);
    EXPECT_FALSE(StoredSettings::GetString(IntroState::kLastWatchTimeKey, "").empty());

    Platform::Clock::AdvanceSeconds(60);
    const std::string second = Launch();
    EXPECT_EQ(rc, 0) << second;
    EXPECT_EQ(States(second), (std::vector<std::string>{"IntroState", "SaveInitState", "TutorialState", "MainMenuState"})) << second;
    EXPECT_TRUE(Has(second, "intro: skipped the logo movie")) << second;
    EXPECT_FALSE(Has(second, "tutorial:")) << "done once on this device: " << second;
    EXPECT_TRUE(Has(logged, "Skipping intro videos.")) << logged;

    // The stored profile holds the free points once, after both launches.
    auto stored = StoredProfile();
    ASSERT_NE(stored, nullptr);
    EXPECT_TRUE(stored->HasReceivedFreeRewardPoints);
    EXPECT_FLOAT_EQ(stored->GetPlayerRewardPoints(), MainMenuState::kFreeRewardPoints);
}

// An older version's save in the stored settings is taken by the first launch, once: the next
// launch keeps the profile as it was saved since.
TEST_F(StartupFlow, AnOlderSaveOnTheDeviceIsImportedByTheFirstLaunchOnly)
{
    StoredSettings::SetString(LegacySaveImport::kLocalSaveKey, LegacyTest::Fixture("game_content"));
    Relaunch();
    const std::string first = Launch();
    EXPECT_EQ(rc, 0) << first;
    EXPECT_EQ(StoredSettings::GetInt(LegacySaveImport::kPortedKey, 0), 1);
    auto imported = StoredProfile();
    ASSERT_NE(imported, nullptr);
    EXPECT_FLOAT_EQ(imported->GetPlayerMoney(), 2500.0f) << "the older save's money";
    EXPECT_EQ(imported->Internals->PortInfo->CurrentPortProgress, PortInfo::PortProgress::Local);

    // Spent since: the next launch does not bring the older save back.
    {
        Platform::Engine engine;
        auto object = Platform::SceneObject::Create("VelkorSaveSystem");
        auto* saves = object->AddComponent<VelkorSaveSystem>().get();
        bool loaded = false, saved = false;
        saves->DoInit([&loaded] { loaded = true; });
        for (int i = 0; i < 400 && !loaded; ++i) engine.RunFrame(0.02f);
        ASSERT_TRUE(loaded);
        VelkorSaveSystem::ActiveSaveFile()->SetPlayerMoney(100.0f);
        saves->SaveData([&saved](Nembi::SaveSystems::Full::SaveSystemOperationResult) { saved = true; });
        for (int i = 0; i < 400 && !saved; ++i) engine.RunFrame(0.02f);
        ASSERT_TRUE(saved);
    }
    Relaunch();
    const std::string second = Launch();
    EXPECT_EQ(rc, 0) << second;
    auto after = StoredProfile();
    ASSERT_NE(after, nullptr);
    EXPECT_FLOAT_EQ(after->GetPlayerMoney(), 100.0f);
}

// How long ago the last launch was decides whether the clips play: within the quick-load time,
// its end included, they are skipped; an unreadable time counts as long ago.
TEST_F(StartupFlow, TheLastLaunchTimeDecidesWhetherTheLogoMovieAndTheDisclaimerPlay)
{
    struct Case {
        const char* name;
        std::function<void()> before;
        bool plays;
    };
    const auto lastAgo = [](double seconds) {
        return [seconds] {
            Platform::Clock::AdvanceSeconds(-seconds);
            IntroState::UpdateLastWatchedTime();
            Platform::Clock::AdvanceSeconds(seconds);
        };
    };
    const std::vector<Case> cases = {
        {"never launched", [] {}, true},
        {"a minute ago", lastAgo(60), false},
        {"exactly two minutes ago", lastAgo(120), false},
        {"two minutes and a second ago", lastAgo(121), true},
        {"an unreadable time", [] { StoredSettings::SetString(IntroState::kLastWatchTimeKey, "yesterday"); }, true},
        {"an empty time", [] { StoredSettings::SetString(IntroState::kLastWatchTimeKey, ""); }, true},
    };
    for (const Case& c : cases) {
        StoredSettings::DeleteAll();
        StoredSettings::SetInt(TutorialRouting::TutorialKey, 1);
        c.before();
        StoredSettings::Save();
        StoredSettings::Forget();
        const std::string out = Launch();
        EXPECT_EQ(rc, 0) << c.name << ": " << out;
        EXPECT_EQ(Has(out, "intro: the logo movie and the disclaimer played"), c.plays) << c.name << ": " << out;
        EXPECT_EQ(Has(logged, "Hold disclaimer."), c.plays) << c.name;
        EXPECT_EQ(StoredSettings::GetInt(IntroState::kWatchedLongIntroKey, 0), c.plays ? 1 : 0) << c.name;
        EXPECT_EQ(States(out).back(), "MainMenuState") << c.name;
    }
}

// Launches that die between the intro and the garage are counted at the next launch; the
// launch that finds more than one on record starts at Low quality, and reaching the garage
// clears the count.
TEST_F(StartupFlow, ThreeLaunchesThatDieBeforeTheGarageStartTheNextAtLowQuality)
{
    VelkorQualitySettings::SetQualityLevel(VelkorQualityLevel::High);
    StoredSettings::SetInt(TutorialRouting::TutorialKey, 1);
    Relaunch();
    StartupFlowOptions dies;
    dies.until = "SaveInitState";
    const std::vector<int> countAfter = {0, 1, 2};
    for (std::size_t i = 0; i < countAfter.size(); ++i) {
        const std::string out = Launch(dies);
        EXPECT_TRUE(Has(out, "flow: stopped at SaveInitState")) << out;
        EXPECT_EQ(StoredSettings::GetInt(IntroState::kNumCrashesOnGarageKey, 0), countAfter[i]) << "after launch " << i + 1;
        EXPECT_EQ(VelkorQualitySettings::GetQualityLevel(), VelkorQualityLevel::High)
            << "launch " << i + 1 << " read " << (i == 0 ? 0 : countAfter[i - 1]) << " deaths";
        Relaunch();
    }
    const std::string fourth = Launch();
    EXPECT_EQ(rc, 0) << fourth;
    EXPECT_TRUE(Has(fourth, "quality: Low")) << fourth;
    EXPECT_TRUE(Has(logged, "Game has crashed twice on garage load. Setting quality level to low.")) << logged;
    EXPECT_EQ(StoredSettings::GetInt(IntroState::kNumCrashesOnGarageKey, -1), 0) << "the garage clears the count";
    EXPECT_EQ(StoredSettings::GetInt(IntroState::kHasLoadedSplashKey, -1), 0);
}

// Services that never come up and a refused permission: the start-up waits for the services
// at most their limit and goes on; a refused permission keeps the player on its panel.
TEST_F(StartupFlow, ServicesThatNeverStartAreLeftBehindAndARefusedPermissionStopsBeforeTheIntro)
{
    StoredSettings::SetInt(TutorialRouting::TutorialKey, 1);
    Relaunch();
    GamingServicesStarter::Initialize() = [](const std::string&, std::string& error) {
        error = "[GamingServicesStarter] no services";
        return false;
    };
    StartupFlowOptions options;
    const std::string out = Launch(options);
    EXPECT_EQ(rc, 0) << out;
    EXPECT_EQ(States(out).back(), "MainMenuState") << out;
    EXPECT_TRUE(Has(logged, "the gaming services did not start; going on without them")) << logged;

    // Refused: no intro, the panel with its ask button; within a short run nothing goes on.
    Platform::Permissions::SetAnswer(Platform::Permissions::Result::Denied);
    Platform::Permissions::SetPromptAnswer(Platform::Permissions::Result::Denied);
    options.seconds = 5.0f;
    const std::string refused = Launch(options);
    EXPECT_EQ(rc, 1) << refused;
    EXPECT_TRUE(States(refused).empty()) << refused;
}

// The permission step in its scene: refused, it shows its panel (the ask button, or the
// settings button after "never ask again"); granted at the ask, it loads the intro.
TEST_F(StartupFlow, ThePermissionPanelAsksAgainOrOpensTheSettingsAndLoadsTheIntroOnceGranted)
{
    using Result = Platform::Permissions::Result;
    struct Case {
        Result answer;
        bool askShown, settingsShown;
    };
    for (const Case& c : {Case{Result::Denied, true, false}, Case{Result::DeniedNeverAsk, false, true}}) {
        Platform::Permissions::Reset();
        Platform::Permissions::SetAnswer(c.answer);
        Platform::Permissions::SetPromptAnswer(Result::Granted);
        Platform::Engine engine;
        Platform::LogCapture quiet;
        auto object = Platform::SceneObject::Create("Permissions");
        object->SetActive(false);
        auto* step = object->AddComponent<PermissionsUI>().get();
        auto panel = Platform::SceneObject::Create("Panel");
        auto ask = Platform::SceneObject::Create("Ask", panel.get());
        auto settings = Platform::SceneObject::Create("Settings", panel.get());
        step->permissionsUIPanel = panel.get();
        step->askPermsButton = ask.get();
        step->settingsButton = settings.get();
        object->SetActive(true);
        engine.RunFrames(3, 0.02f);
        EXPECT_TRUE(panel->ActiveSelf());
        EXPECT_EQ(ask->ActiveSelf(), c.askShown);
        EXPECT_EQ(settings->ActiveSelf(), c.settingsShown);
        EXPECT_NE(Platform::Scenes::ActiveSceneName(), StartupScenes::kIntroScene);
        step->OpenSettings();
        EXPECT_EQ(Platform::Permissions::SettingsOpened(), 1);
        step->AskPerms();
        // The intro's load takes the permission step with its scene.
        EXPECT_TRUE(step->HasAsked());
        engine.RunFrames(3, 0.02f);
        EXPECT_EQ(Platform::Permissions::PromptCount(), 1);
        EXPECT_EQ(Platform::Scenes::ActiveSceneName(), StartupScenes::kIntroScene);
    }
}

// In the running game's tree: back on the main menu opens the quit confirmation, and the reset
// of the stored settings starts the save initialisation again (and so the tutorial, whose mark
// it cleared) instead of stranding the game.
TEST_F(StartupFlow, BackOnTheMainMenuAsksToQuitAndTheResetGoesBackToTheSaveInitialisation)
{
    StoredSettings::SetInt(TutorialRouting::TutorialKey, 1);
    Relaunch();
    Platform::Engine engine;
    Platform::LogCapture quiet;
    int tutorials = 0;
    TutorialState::playTutorial = [&tutorials] { ++tutorials; };
    Platform::Scenes::Load(StartupScenes::kIntroScene);
    const auto runUntil = [&engine](const char* state) {
        for (int i = 0; i < 2000; ++i) {
            if (States::current() && States::current()->IsState(state) && !States::IsStateChanging()) return true;
            engine.RunFrame(0.02f);
        }
        return false;
    };
    ASSERT_TRUE(runUntil("MainMenuState"));
    engine.RunFrames(20, 0.02f); // past the back button's repeat delay
    Platform::Input::PressKey(Platform::KeyCode::Escape);
    engine.RunFrame(0.02f);
    Platform::Input::ReleaseKey(Platform::KeyCode::Escape);
    ASSERT_TRUE(runUntil("QuitConfirmationState"));
    EXPECT_TRUE(quiet.Contains("ENTER QUIT STATE"));

    States::ChangeState("ResetPlayerSaveState");
    ASSERT_TRUE(runUntil("TutorialState") || tutorials > 0);
    for (int i = 0; i < 400 && tutorials == 0; ++i) engine.RunFrame(0.02f);
    EXPECT_EQ(tutorials, 1) << "the reset cleared the tutorial's mark, and the save initialisation ran on";
    const auto& history = States::root()->FinalStateHistory();
    ASSERT_GE(history.size(), 2u);
    EXPECT_NE(std::find(history.begin(), history.end(), "SaveInitState"), history.end());
    EXPECT_FALSE(StoredSettings::HasKey(IntroState::kHasRestartedAppKey)) << "every stored setting was cleared";
    TutorialState::playTutorial = nullptr;
}

// A device that may not run the game stops on the lock-out notice: the launch time and the
// language are still taken care of, the save initialisation never comes. With the debug marker
// stored, every stored setting is cleared at that step and the marker written again.
TEST_F(StartupFlow, AnUnsupportedDeviceStopsOnTheLockOutNoticeAndTheDebugMarkerClearsTheSettings)
{
    for (const bool marker : {false, true}) {
        StoredSettings::DeleteAll();
        if (marker) StoredSettings::SetInt(IntroState::kDebugPrefsResetKey, 1);
        StoredSettings::SetString("SomethingStored", "x");
        Relaunch();
        Platform::Engine engine;
        Platform::LogCapture quiet;
        Platform::Scenes::Load(StartupScenes::kIntroScene);
        engine.RunFrame(0.02f);
        ASSERT_NE(States::root(), nullptr);
        IntroState* intro = States::root()->FindState<IntroState>();
        ASSERT_NE(intro, nullptr);
        intro->ForceUnsupported = true;
        engine.RunFor(30.0f, 0.02f);
        EXPECT_TRUE(intro->ShowedLockout()) << marker;
        ASSERT_TRUE(intro->LockoutNoticePanel);
        EXPECT_TRUE(intro->LockoutNoticePanel->ActiveSelf());
        EXPECT_TRUE(States::current() && States::current()->IsState("IntroState")) << "the start-up goes no further";
        EXPECT_FALSE(intro->PlayedVideos() || intro->SkippedVideos());
        EXPECT_TRUE(quiet.Contains("Loading...")) << "the language was initialised and the intro went on to its end";
        EXPECT_EQ(StoredSettings::GetString(IntroState::kLastWatchTimeKey, "").empty(), marker);
        EXPECT_EQ(StoredSettings::HasKey("SomethingStored"), !marker);
        EXPECT_EQ(StoredSettings::GetInt(IntroState::kDebugPrefsResetKey, 0), marker ? 1 : 0);
    }
}

// The garage's views over the main menu: each shows its panel while current and back closes it
// to the main menu; the events view marks every listed event seen, once.
TEST_F(StartupFlow, TheGarageViewsShowTheirPanelsAndBackReturnsToTheMainMenu)
{
    StoredSettings::SetInt(TutorialRouting::TutorialKey, 1);
    Relaunch();
    Platform::Engine engine;
    Platform::LogCapture quiet;
    Platform::Scenes::Load(StartupScenes::kIntroScene);
    const auto runUntil = [&engine](const std::string& state) {
        for (int i = 0; i < 2000; ++i) {
            if (States::current() && States::current()->IsState(state) && !States::IsStateChanging()) return true;
            engine.RunFrame(0.02f);
        }
        return false;
    };
    const auto back = [&engine] {
        engine.RunFrames(20, 0.02f); // past the back button's repeat delay
        Platform::Input::PressKey(Platform::KeyCode::Escape);
        engine.RunFrame(0.02f);
        Platform::Input::ReleaseKey(Platform::KeyCode::Escape);
    };
    ASSERT_TRUE(runUntil("MainMenuState"));
    for (const char* view : {"MissionViewState", "ReplaysViewState"}) {
        States::ChangeState(view);
        ASSERT_TRUE(runUntil(view)) << view;
        auto* state = dynamic_cast<GarageViewState*>(States::current());
        ASSERT_NE(state, nullptr) << view;
        ASSERT_TRUE(state->viewPanel) << view;
        EXPECT_TRUE(state->viewPanel->ActiveSelf()) << view;
        back();
        EXPECT_TRUE(runUntil("MainMenuState")) << view << " closes with back";
        EXPECT_FALSE(state->viewPanel->ActiveSelf()) << view;
    }

    // The settings fade in, and out when left; leaving them reports them.
    States::ChangeState("SettingsUIPortalState");
    ASSERT_TRUE(runUntil("SettingsUIPortalState"));
    auto* settings = dynamic_cast<SettingsUIPortalState*>(States::current());
    ASSERT_TRUE(settings && settings->settingsPanel);
    engine.RunFrames(20, 0.02f);
    auto* panel = settings->settingsPanel->GetComponent<Platform::UI::Panel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(settings->settingsPanel->ActiveSelf());
    EXPECT_FLOAT_EQ(panel->Alpha(), 1.0f);
    const auto reports = [] {
        return std::count_if(Platform::Analytics::Events().begin(), Platform::Analytics::Events().end(),
                             [](const auto& e) { return e.name == "SettingsChanged"; });
    };
    const auto before = reports();
    States::ChangeState("MainMenuState");
    ASSERT_TRUE(runUntil("MainMenuState"));
    EXPECT_TRUE(settings->settingsPanel->ActiveSelf()) << "still fading out";
    engine.RunFrames(20, 0.02f);
    EXPECT_FALSE(settings->settingsPanel->ActiveSelf());
    EXPECT_EQ(reports(), before + 1);

    States::ChangeState("GaragePhotoState");
    ASSERT_TRUE(runUntil("GaragePhotoState"));
    auto* photo = dynamic_cast<GaragePhotoState*>(States::current());
    ASSERT_TRUE(photo && photo->photoPanel);
    EXPECT_TRUE(photo->photoPanel->ActiveSelf());
    States::ChangeState("MainMenuState");
    ASSERT_TRUE(runUntil("MainMenuState"));
    EXPECT_FALSE(photo->photoPanel->ActiveSelf());

    RealLifeEventDatabase::CreateDatabaseFromText("Name,Description,Date,Location,SpriteName,Link\n"
                                                  "Spring Meet,Cars,01/04/30,Quay,,\n"
                                                  "Autumn Show,Cars,01/10/30,Hall,,\n");
    for (int entry = 0; entry < 2; ++entry) {
        States::ChangeState("RealLifeEventsState");
        ASSERT_TRUE(runUntil("RealLifeEventsState"));
        States::ChangeState("MainMenuState");
        ASSERT_TRUE(runUntil("MainMenuState"));
    }
    ASSERT_NE(VelkorSaveSystem::ActiveSaveFile(), nullptr);
    EXPECT_EQ(VelkorSaveSystem::ActiveSaveFile()->seenRealLifeEventList, (std::vector<std::string>{"Spring Meet", "Autumn Show"}));
}

// The intro signs in to the platform's game services; a refused sign-in, on the desktop or on a
// phone (where the intro waits for the answer), still goes on to the main menu, offline.
TEST_F(StartupFlow, TheIntroSignsInAndARefusedSignInGoesOnOffline)
{
    struct Case {
        Platform::AppPlatform platform;
        bool succeeds;
    };
    for (const Case& c : {Case{Platform::AppPlatform::Other, true}, Case{Platform::AppPlatform::Other, false},
                          Case{Platform::AppPlatform::Android, true}, Case{Platform::AppPlatform::Android, false}}) {
        StoredSettings::DeleteAll();
        StoredSettings::SetInt(TutorialRouting::TutorialKey, 1);
        Relaunch();
        Platform::GameServices::Reset();
        Platform::GameServices::SetAccount("p1", "Player One");
        Platform::GameServices::SetSignInSucceeds(c.succeeds);
        Platform::Application::SetPlatform(c.platform);
        const std::string out = Launch();
        Platform::Application::SetPlatform(Platform::AppPlatform::Other);
        const std::string name = std::string(c.platform == Platform::AppPlatform::Android ? "phone" : "desktop") +
                                 (c.succeeds ? ", signed in" : ", refused");
        EXPECT_EQ(rc, 0) << name << ": " << out;
        EXPECT_EQ(States(out).back(), "MainMenuState") << name;
        EXPECT_EQ(Platform::GameServices::IsSignedIn(), c.succeeds) << name;
        EXPECT_EQ(StoredSettings::GetString("LastSeenUserID", "?"), c.succeeds ? "p1" : "") << name;
    }
}

} // namespace
