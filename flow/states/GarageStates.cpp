/*
 * Runs the garage's screens as states whose entry and exit show panels, pair the back-button
 * registration and write progress to the profile or the stored settings. Closing a view goes back
 * one state, while the main menu's back button and the settings reset change to a named one. The
 * start-up marks are shared with IntroState, which reads them on the next start to tell whether
 * this one reached the garage.
 */
#include "flow/states/GarageStates.h"

#include <algorithm>

#include "catalogue/PlayerManager.h"
#include "catalogue/garage/GarageCarManager.h"
#include "core/DateTime.h"
#include "core/states/States.h"
#include "flow/states/IntroState.h"
#include "online/SondriOnlineData.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"
#include "platform/engine/StoredSettings.h"
#include "profile/ProfileSave.h"
#include "profile/save/VelkorSaveSystem.h"
#include "platform/engine/CloneMap.h"
#include "platform/ui/WidgetTweens.h"
#include "progression/analytics/VelkorAnalytics.h"
#include "progression/events/RealLifeEventDatabase.h"
#include "progression/levels/RepLevelManager.h"
#include "ui/back/AndroidBackButtonTracker.h"
#include "ui/transitions/UIUniversalFade.h"

using Platform::StoredSettings;

void GarageBaseState::OnEnter()
{
    // CheckCrashes counts a start when it finds splash above 0 and garage at 0 or less, so this
    // pair of 0 and 1 keeps the next start from being counted. Saving at once keeps that true even
    // if the game dies later in the garage.
    StoredSettings::SetInt(IntroState::kHasLoadedSplashKey, 0);
    StoredSettings::SetInt(IntroState::kHasLoadedGarageKey, 1);
    StoredSettings::SetInt(IntroState::kNumCrashesOnGarageKey, 0);
    StoredSettings::Save();
    UIUniversalFade::FadeFromBlack({});
    UIBaseState::OnEnter();
    if (!GarageCarManager::Instance()) return;
    if (RepLevelManager* levels = RepLevelManager::Instance()) levels->UpdateRepOnGarageEntry();
    auto today = DateTime::FromTicks(Platform::Clock::LocalNowTicks(), DateTimeKind::Local);
    // The default of -1 matches no day of the year, so a first run sends the report. The day is
    // stored before the send, so a second entry on the same day finds it equal and sends nothing.
    if (today && today->DayOfYear() != StoredSettings::GetInt(kAnalyticsLastProfileKey, -1)) {
        StoredSettings::SetInt(kAnalyticsLastProfileKey, today->DayOfYear());
        Sondri::SondriAnalytics::SendPlayerData();
    }
}

void MainMenuState::OnEnter()
{
    VelkorAnalytics::GarageEntered();
    UIBaseState::OnEnter();
    AndroidBackButtonTracker::Register(this, &MainMenuState::BackPressed);
    if (const auto& live = VelkorSaveSystem::ActiveSaveFile(); live && !live->HasReceivedFreeRewardPoints) {
        // The flag and the points go into the same save, so a later entry finds the flag set and
        // adds no second 50.
        live->HasReceivedFreeRewardPoints = true;
        live->AddRewardPoints(kFreeRewardPoints);
        VelkorSaveSystem::QuickSafeSave();
    }
    PlayerManager::ClearPlayers();
}

void MainMenuState::OnResume() { UIBaseState::OnResume(); }

void MainMenuState::OnExit()
{
    AndroidBackButtonTracker::Unregister(this, &MainMenuState::BackPressed);
    UIBaseState::OnExit();
}

void MainMenuState::BackPressed() { States::ChangeState(kQuitState); }

void QuitConfirmationState::OnEnter()
{
    Platform::Log::Info("ENTER QUIT STATE");
    UIBaseState::OnEnter();
}

void ResetPlayerSaveState::OnEnter()
{
    BaseState::OnEnter();
    StoredSettings::DeleteAll();
    StoredSettings::Save();
    // The save initialisation makes or loads the profile again; nothing is left stranded here.
    States::ChangeState(kNextState);
}

void GarageViewState::OnEnter()
{
    // Filled in before the base entry and kept from then on, so OnExit hides the same panel that
    // was shown.
    if (!viewPanel) viewPanel = _objUIPanel;
    UIBaseState::OnEnter();
    AndroidBackButtonTracker::Register(this, &GarageViewState::Close);
    if (viewPanel) viewPanel->SetActive(true);
}

void GarageViewState::OnExit()
{
    UIBaseState::OnExit();
    AndroidBackButtonTracker::Unregister(this, &GarageViewState::Close);
    if (viewPanel) viewPanel->SetActive(false);
}

void GarageViewState::Close() { States::BackState(); }

void GarageViewState::RemapReferences(const Platform::CloneMap& map)
{
    UIBaseState::RemapReferences(map);
    viewPanel = map.Remap(viewPanel);
}

void RealLifeEventsState::OnEnter()
{
    UIBaseState::OnEnter();
    const auto& live = VelkorSaveSystem::ActiveSaveFile();
    if (!live) return;
    bool added = false;
    for (const RealLifeEventData& event : RealLifeEventDatabase::RetrieveRealLifeEventDataList()) {
        auto& seen = live->seenRealLifeEventList;
        // The search runs on the list as it grows, so a name that stands twice in the table is
        // added once.
        if (std::find(seen.begin(), seen.end(), event.name) != seen.end()) continue;
        seen.push_back(event.name);
        added = true;
    }
    if (added) VelkorSaveSystem::QuickSafeSave();
}

void BasePhotoState::OnEnter()
{
    BaseState::OnEnter();
    if (photoPanel) photoPanel->SetActive(true);
}

void BasePhotoState::OnExit()
{
    if (photoPanel) photoPanel->SetActive(false);
    BaseState::OnExit();
}

void BasePhotoState::RemapReferences(const Platform::CloneMap& map)
{
    BaseState::RemapReferences(map);
    photoPanel = map.Remap(photoPanel);
}

void SettingsUIPortalState::OnEnter()
{
    if (!settingsPanel) Platform::Log::Error("No settings panel selected!", &Object());
    BaseState::OnEnter();
    Platform::SceneObject* panel = settingsPanel.Get();
    if (!panel) return;
    // A fade-out from the last exit may still be running; its handler would hide the panel just as
    // it is being shown again.
    if (tweenAlpha) tweenAlpha->onFinished.Unsubscribe(this);
    panel->SetActive(true);
    tweenAlpha = Platform::UI::AlphaTween::Begin(*panel, kFadeTime, 1.0f);
    if (tweenAlpha) tweenAlpha->method = Platform::UI::TweenMethod::EaseInOut;
}

void SettingsUIPortalState::OnExit()
{
    BaseState::OnExit();
    if (Platform::SceneObject* panel = settingsPanel.Get()) {
        tweenAlpha = Platform::UI::AlphaTween::Begin(*panel, kFadeTime, 0.0f);
        if (tweenAlpha) {
            tweenAlpha->method = Platform::UI::TweenMethod::EaseInOut;
            // The handler can outlive this state, so it holds references of its own and uses the
            // state's address only as a key, without reading through it. It unsubscribes itself,
            // so a later fade on the same tween does not hide the panel.
            Platform::Ref<Platform::SceneObject> faded(panel);
            Platform::Ref<Platform::UI::AlphaTween> tween = tweenAlpha;
            const void* key = this;
            tweenAlpha->onFinished.Subscribe(key, [faded, tween, key] {
                if (tween) tween->onFinished.Unsubscribe(key);
                if (faded) faded->SetActive(false);
            });
        } else {
            // Without a tween no finish event comes, so the panel is hidden at once.
            panel->SetActive(false);
        }
    }
    StoredSettings::Save();
    VelkorAnalytics::SettingsChanged();
}

void SettingsUIPortalState::RemapReferences(const Platform::CloneMap& map)
{
    BaseState::RemapReferences(map);
    settingsPanel = map.Remap(settingsPanel);
    tweenAlpha = map.Remap(tweenAlpha);
}
