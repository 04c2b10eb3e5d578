/*
 * Takes the app from its first permission request to the save initialisation. PermissionsUI works
 * through its list one answer at a time and loads the intro scene after the last grant. IntroState
 * starts IntroRoutine, which prepares services and quality and launches either Skip or Play beside
 * itself; both run PreVideo for the sign-in and end in AfterVideos, which checks the crash marks
 * and changes state. Because these routines overlap, m_left tells IntroRoutine not to show a state
 * that has been left. Stored settings carry the last start time and the crash marks to the next
 * start.
 */
#include "flow/states/IntroState.h"

#include <charconv>
#include <memory>

#include "core/quality/VelkorQualitySettings.h"
#include "core/states/States.h"
#include "online/OnlineServices.h"
#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/StoredSettings.h"
#include "platform/engine/Time.h"
#include "platform/services/GameServices.h"
#include "platform/ui/WidgetTweens.h"
#include "platform/video/FullScreenVideo.h"
#include "core/services/ServiceManager.h"
#include "progression/achievements/VelkorAchievements.h"
#include "ui/language/LocalizationControl.h"

using Platform::StoredSettings;
using Platform::Permissions;

// PermissionsUI ---------------------------------------------------------------------------------

void PermissionsUI::OnStart()
{
    if (!LocalizationControl::IsInitialized()) LocalizationControl::Intialize();
    if (permissionsUIPanel) permissionsUIPanel->SetActive(false);
    Platform::Log::Info("Starting Permissions");
    CheckPerms();
}

void PermissionsUI::OnPause(bool paused)
{
    // Back from the system settings: the answer may have changed.
    if (!paused) CheckPerms();
}

void PermissionsUI::CheckPerms()
{
    // One request at a time: a resume during an open request returns here. An index at the end of
    // the list means all is granted, so nothing is asked again.
    if (isChecking || currentPermissionIndex >= static_cast<int>(permissionList.size())) return;
    isChecking = true;
    // The answer may arrive after this component is gone, so the callback tests its own reference
    // before calling in.
    Platform::Ref<PermissionsUI> self(this);
    Permissions::Check(permissionList[static_cast<std::size_t>(currentPermissionIndex)], false, [self](Permissions::Result r) {
        if (self) self->OnPermGranted(r);
    });
}

void PermissionsUI::AskPerms()
{
    if (isChecking || currentPermissionIndex >= static_cast<int>(permissionList.size())) return;
    hasAsked = true;
    isChecking = true;
    Platform::Ref<PermissionsUI> self(this);
    Permissions::Check(permissionList[static_cast<std::size_t>(currentPermissionIndex)], true, [self](Permissions::Result r) {
        if (self) self->OnPermGranted(r);
    });
}

void PermissionsUI::OpenSettings() { Permissions::OpenAppSettings(); }

void PermissionsUI::OnPermGranted(Permissions::Result result)
{
    // Cleared first, or the CheckPerms or AskPerms call below would return at its guard and the
    // next permission would stay unchecked.
    isChecking = false;
    if (result != Permissions::Result::Granted) {
        if (permissionsUIPanel) permissionsUIPanel->SetActive(true);
        const bool never = result == Permissions::Result::DeniedNeverAsk;
        if (settingsButton) settingsButton->SetActive(never);
        if (askPermsButton) askPermsButton->SetActive(!never);
        return;
    }
    if (currentPermissionIndex + 1 < static_cast<int>(permissionList.size())) {
        ++currentPermissionIndex;
        if (hasAsked) AskPerms();
        else CheckPerms();
        return;
    }
    // With the one default entry, index 0 goes straight to 1 here. A later resume then stops at
    // the guard in CheckPerms and cannot load the scene a second time.
    currentPermissionIndex = static_cast<int>(permissionList.size());
    if (permissionsUIPanel) permissionsUIPanel->SetActive(false);
    Platform::Scenes::Load(kIntroScene);
}

// IntroState ------------------------------------------------------------------------------------

namespace {

int64_t NowBinary()
{
    auto now = DateTime::FromTicks(Platform::Clock::LocalNowTicks(), DateTimeKind::Local);
    return now ? now->ToBinary() : 0;
}

// A wait of at most `seconds` of real time for `done`; true when it came.
Platform::Routine WaitAtMost(std::function<bool()> done, float seconds, std::shared_ptr<bool> came)
{
    float waited = 0.0f;
    // The condition is tested before the first wait, so one already met costs no frame. Unscaled
    // time keeps the limit running at a time scale of 0, and the last test after the loop counts a
    // condition met on the final frame.
    while (!done() && waited < seconds) {
        co_await Platform::Wait::NextFrame();
        waited += Platform::Time::UnscaledDeltaTime();
    }
    *came = done();
}

bool TweenRunning(const Platform::Ref<Platform::UI::AlphaTween>& tween) { return tween && tween->Enabled(); }

} // namespace

TimeSpan IntroState::TimeSinceLastWatched()
{
    const TimeSpan longAgo = TimeSpan(100 * 24 * TimeSpan::TicksPerHour);
    const std::string text = StoredSettings::GetString(kLastWatchTimeKey, "");
    if (text.empty()) return longAgo;
    int64_t binary = 0;
    // The whole text has to be one number: "123x" parses as 123 but stops before the end, so it is
    // refused, as is a number too large for 64 bits.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), binary);
    auto last = ec == std::errc() && end == text.data() + text.size() ? DateTime::FromBinary(binary) : std::nullopt;
    if (!last) {
        Platform::Log::Warning("[IntroState] the last start time \"" + text + "\" cannot be read; counted as long ago");
        return longAgo;
    }
    auto now = DateTime::FromBinary(NowBinary());
    if (!now) return longAgo;
    return *now - *last;
}

void IntroState::UpdateLastWatchedTime() { StoredSettings::SetString(kLastWatchTimeKey, std::to_string(NowBinary())); }

bool IntroState::WatchedLongIntro() { return StoredSettings::GetInt(kWatchedLongIntroKey, 0) == 1; }

void IntroState::CheckCrashes()
{
    const int splash = StoredSettings::GetInt(kHasLoadedSplashKey, 0);
    const int garage = StoredSettings::GetInt(kHasLoadedGarageKey, 0);
    const int crashes = StoredSettings::GetInt(kNumCrashesOnGarageKey, 0);
    // The test below uses the count read before this addition. From a count of 0, three counted
    // starts in a row read 0, 1 and 2 and store 1, 2 and 3, so the third is the first to pass the
    // test. GarageBaseState puts the count back to 0.
    if (splash > 0 && garage <= 0) StoredSettings::SetInt(kNumCrashesOnGarageKey, crashes + 1);
    if (crashes > 1) {
        VelkorQualitySettings::SetQualityLevel(VelkorQualityLevel::Low);
        Platform::Log::Info("Game has crashed twice on garage load. Setting quality level to low.");
        StoredSettings::Save();
        return;
    }
    StoredSettings::SetInt(kHasLoadedSplashKey, 1);
    StoredSettings::SetInt(kHasLoadedGarageKey, 0);
    // On disk before the part of the start that may die, or the next start never sees it.
    StoredSettings::Save();
}

void IntroState::OnEnter()
{
    // The panel is shown by the routine's last step, not here.
    m_left = false;
    StartRoutine(IntroRoutine());
    for (const std::string& file : Platform::Files::List(Platform::Files::DataDirectory(), "*.cache")) Platform::Files::Delete(file);
    StoredSettings::SetInt(kHasRestartedAppKey, 1);
    StoredSettings::SetInt(kHasShownPromoKey, 0);
}

Platform::Routine IntroState::IntroRoutine()
{
    DebugState("Set garbgage collection latency.");
    co_await Platform::Wait::NextFrame();

    if (!GamingServicesTemplate.empty()) {
        if (auto prototype = Platform::Resources::LoadTemplate(GamingServicesTemplate))
            Platform::SceneObject::Instantiate(*prototype);
        else
            Platform::Log::Error("[IntroState] no gaming-services template " + GamingServicesTemplate);
    }
    if (!GamingServicesStarter::IsInitialized()) {
        DebugState("Waiting for the gaming services.");
        auto came = std::make_shared<bool>(false);
        const std::function<bool()> ready = [] { return GamingServicesStarter::IsInitialized(); };
        co_await WaitAtMost(ready, kServicesWaitSeconds, came);
        if (!*came) Platform::Log::Warning("[IntroState] the gaming services did not start; going on without them");
    }
    co_await Platform::Wait::NextFrame();

    VelkorQualitySettings::Initialize();
    DebugState("Check if device is compatible.");
    co_await Platform::Wait::NextFrame();

    // A locked-out device starts neither Skip nor Play, so AfterVideos is not reached from here
    // and the game stays on the notice. Otherwise the time since the last start decides: 90
    // seconds is 1.5 minutes, within the default 2, and skips the movie, while 5 minutes plays it.
    if (VelkorQualitySettings::IsDeviceLockedOut() || ForceUnsupported) {
        DebugState("Showing lock out notice.");
        ShowLockoutNotice();
    } else if (TimeSinceLastWatched().TotalMinutes() <= static_cast<double>(TimeInMinutesForQuickLoad)) {
        DebugState("Skipping intro videos.");
        StartRoutine(Skip());
    } else {
        DebugState("Playing intro videos.");
        StartRoutine(Play());
    }
    co_await Platform::Wait::NextFrame();

    // Written after the choice above has read the old time; written earlier, the start would
    // measure itself at about 0 minutes and skip the movie.
    UpdateLastWatchedTime();
    if (StoredSettings::HasKey(kDebugPrefsResetKey)) {
        StoredSettings::DeleteAll();
        StoredSettings::SetInt(kDebugPrefsResetKey, 1);
    }
    DebugState("Initialize localization.");
    co_await Platform::Wait::NextFrame();

    LocalizationControl::Intialize();
    DebugState("Loading...");
    co_await Platform::Wait::NextFrame();

    // Skip or Play may have changed state during the waits above, and entering the base now would
    // show the panel of a state already left.
    if (!m_left) UIBaseState::OnEnter();
}

void IntroState::ShowLockoutNotice()
{
    m_showedLockout = true;
    Platform::SceneObject* notice = LockoutNoticePanel.Get();
    if (!notice) {
        Platform::Log::Error("[IntroState] this device is not supported, and there is no notice to say so");
        return;
    }
    notice->SetActive(true);
    if (auto* fade = Platform::UI::AlphaTween::Begin(*notice, 0.25f, 1.0f)) {
        fade->ignoreTimeScale = false;
        fade->SetTweenFactor(0.0f);
    }
}

Platform::Routine IntroState::PreVideo()
{
    // Cleared before the request, so an answer from an earlier run of this state cannot end the
    // wait. The callbacks write only this static and capture nothing, so they do not depend on the
    // state still existing when the answer comes.
    SocialComplete = false;
    if (SplashTweener) SplashTweener->ResetToBeginning();
    if (DisclaimerTweener) DisclaimerTweener->ResetToBeginning();
    DebugState("Find VelkorAchievements object.");
    VelkorAchievements* achievements = VelkorAchievements::Get();
    if (!achievements) {
        DebugState("Find Velkor Achievement component.");
        achievements = Platform::SceneObject::FindObjectOfType<VelkorAchievements>();
        if (achievements) Vumo::Services::ServiceManager::Add(achievements);
    }
    DebugState("Do Social Services authentication.");
    // Answered whatever the outcome: a failed sign-in goes on offline.
    if (achievements)
        achievements->DoSocialAuthentication([](bool) { SocialComplete = true; });
    else
        Platform::GameServices::SignIn([](bool) { SocialComplete = true; });
    if (SplashTweener) SplashTweener->PlayForward();
    while (TweenRunning(SplashTweener)) co_await Platform::Wait::EndOfFrame();
    // The sign-in has been running since before the splash, so this wait covers only what is left
    // of it; other platforms go on at once. TimeWaited is not reset here, so time already counted
    // shortens the ten seconds.
    if (Platform::Application::Platform() == Platform::AppPlatform::Android) {
        // The platform's sign-in can stay silent; the game goes on without it.
        while (!SocialComplete && TimeWaited < kSignInWaitSeconds) {
            co_await Platform::Wait::NextFrame();
            TimeWaited += Platform::Time::UnscaledDeltaTime();
        }
        if (!SocialComplete) Platform::Log::Warning("[IntroState] the sign-in did not answer; going on offline");
    }
    DebugState("Initialize screen scaler.");
    co_await Platform::Wait::NextFrame();
}

Platform::Routine IntroState::Skip()
{
    // A quick start drops the movie and the disclaimer but still runs PreVideo, so the splash and
    // the sign-in happen either way.
    m_skippedVideos = true;
    co_await StartRoutine(PreVideo());
    AfterVideos();
}

Platform::Routine IntroState::Play()
{
    co_await StartRoutine(PreVideo());
    DebugState("Playing intro video.");
    co_await Platform::Wait::NextFrame();
    if (Platform::FullScreenVideo::Play(IntroMovieClipPath, Platform::Color::Black(), Platform::VideoControlMode::Hidden,
                                        Platform::VideoScalingMode::AspectFill)) {
        const std::function<bool()> ended = [] { return !Platform::FullScreenVideo::IsPlaying(); };
        co_await Platform::Wait::Until(ended);
    }
    m_playedVideos = true;
    StoredSettings::SetInt(kWatchedLongIntroKey, 1);
    Platform::Log::Info("Presenting disclaimer.");
    co_await Platform::Wait::NextFrame();
    if (DisclaimerTweener) DisclaimerTweener->PlayForward();
    while (TweenRunning(DisclaimerTweener)) co_await Platform::Wait::EndOfFrame();
    Platform::Log::Info("Hold disclaimer.");
    co_await Platform::Wait::Seconds(DisclaimerPresentTime);
    Platform::Log::Info("Hide disclaimer.");
    co_await Platform::Wait::NextFrame();
    if (DisclaimerTweener) DisclaimerTweener->PlayReverse();
    while (TweenRunning(DisclaimerTweener)) co_await Platform::Wait::EndOfFrame();
    AfterVideos();
}

void IntroState::AfterVideos()
{
    // Until this call the marks on disk are those an earlier start left, so a death during the
    // movie is not counted by itself.
    CheckCrashes();
    DebugState("Going to save initialization state.");
    m_left = true;
    States::ChangeState(kNextState);
}

void IntroState::RemapReferences(const Platform::CloneMap& map)
{
    // A copied state's references still point at the original's objects until the map replaces
    // them.
    UIBaseState::RemapReferences(map);
    SplashTweener = map.Remap(SplashTweener);
    DisclaimerTweener = map.Remap(DisclaimerTweener);
    LockoutNoticePanel = map.Remap(LockoutNoticePanel);
}
