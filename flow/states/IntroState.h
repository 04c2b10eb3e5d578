#pragma once

#include <string>

#include "core/DateTime.h"
#include "platform/engine/PerEngineStatic.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/services/Permissions.h"
#include "ui/states/UIBaseState.h"

namespace Platform::UI {
class AlphaTween;
}

// The first scene's step: asks for the storage permission and loads the scene "Intro" once it
// is granted. Refused, its panel stays with a button to ask again, or to open the app's system
// settings when the player said never to ask again.
class PermissionsUI : public Platform::Component {
public:
    PLATFORM_CLONEABLE(PermissionsUI)
    PermissionsUI() = default;
    PermissionsUI(const PermissionsUI&) = default;

    static constexpr const char* kIntroScene = "Intro";

    Platform::Ref<Platform::SceneObject> permissionsUIPanel;
    Platform::Ref<Platform::SceneObject> askPermsButton;
    Platform::Ref<Platform::SceneObject> settingsButton;

    void OnStart() override;
    void OnPause(bool paused) override;

    void CheckPerms();
    // The ask button.
    void AskPerms();
    // The settings button.
    void OpenSettings();

    bool HasAsked() const { return hasAsked; }

private:
    void OnPermGranted(Platform::Permissions::Result result);
    Platform::Permissions::Result Checked() const;

    int currentPermissionIndex = 0;
    std::vector<std::string> permissionList{Platform::Permissions::kWriteExternalStorage};
    bool hasAsked = false;
    bool isChecking = false;
};

// The start-up's first state: brings up the gaming services and the quality level, plays our
// logo movie and the disclaimer (skipped when the game was started within
// TimeInMinutesForQuickLoad minutes), signs in to the platform's game services, counts the
// start-ups that died before the garage (three drop the quality to Low) and goes on to
// "SaveInitState". An unsupported device stops on the lock-out notice. Every wait has a limit:
// services that never come up or a sign-in that never answers are left behind and the game
// goes on offline.
class IntroState : public UIBaseState {
    VEVOZER_STATE(IntroState)

public:
    IntroState() = default;
    IntroState(const IntroState&) = default;

    static constexpr const char* kLastWatchTimeKey = "INTRO_LAST_WATCH_TIME";
    static constexpr const char* kWatchedLongIntroKey = "WatchedLongIntro";
    static constexpr const char* kHasRestartedAppKey = "HasRestartedApp";
    static constexpr const char* kHasShownPromoKey = "HasShownPromo";
    static constexpr const char* kHasLoadedSplashKey = "HasLoadedSplash";
    static constexpr const char* kHasLoadedGarageKey = "HasLoadedGarage";
    static constexpr const char* kNumCrashesOnGarageKey = "NumCrashesOnGarage";
    static constexpr const char* kDebugPrefsResetKey = "INTRO_DEBUG_PREFSRESET_v2";
    static constexpr const char* kNextState = "SaveInitState";
    static constexpr const char* kGamingServicesTemplate = "Online/GamingServices";
    // How long the services and the sign-in are waited for before going on without them.
    static constexpr float kServicesWaitSeconds = 10.0f;
    static constexpr float kSignInWaitSeconds = 10.0f;

    std::string IntroMovieClipPath = "Vevozer_Logo_720p.mp4";
    float TimeInMinutesForQuickLoad = 2.0f;
    bool ForceUnsupported = false;
    Platform::Ref<Platform::UI::AlphaTween> SplashTweener;
    Platform::Ref<Platform::UI::AlphaTween> DisclaimerTweener;
    Platform::Ref<Platform::SceneObject> LockoutNoticePanel;
    std::string GamingServicesTemplate = kGamingServicesTemplate;
    float DisclaimerPresentTime = 2.5f;

    // The sign-in answered (whatever the answer) in this run; the time spent waiting for it,
    // which the save initialisation shares.
    static inline PerEngineStatic<struct IntroStateSocialComplete, bool> SocialComplete;
    static inline PerEngineStatic<struct IntroStateTimeWaited, float> TimeWaited;

    void OnEnter() override;

    // Since the last start; absent, empty or unreadable counts as 100 days.
    static TimeSpan TimeSinceLastWatched();
    static void UpdateLastWatchedTime();
    static bool WatchedLongIntro();
    // Once per start: counts a start that got past the intro but never reached the garage and
    // drops the quality to Low when more than one is on record.
    static void CheckCrashes();
    void AfterVideos();

    // What this run did (tests and the start-up trace).
    bool PlayedVideos() const { return m_playedVideos; }
    bool SkippedVideos() const { return m_skippedVideos; }
    bool ShowedLockout() const { return m_showedLockout; }

    void RemapReferences(const Platform::CloneMap& map) override;

private:
    Platform::Routine IntroRoutine();
    Platform::Routine PreVideo();
    Platform::Routine Skip();
    Platform::Routine Play();
    void ShowLockoutNotice();

    bool m_playedVideos = false;
    bool m_skippedVideos = false;
    bool m_showedLockout = false;
    bool m_left = false;
};
