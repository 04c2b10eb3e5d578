#pragma once

#include "core/states/BaseState.h"
#include "platform/engine/Ref.h"
#include "ui/states/UIBaseState.h"

// The state every garage screen sits under. Entering it marks the start-up as having reached
// the garage (the intro's crash count goes back to 0), fades the screen in and, in the garage
// scene, brings the reputation levels up to date and sends the day's player-data report once.
class GarageBaseState : public UIBaseState {
    VEVOZER_STATE(GarageBaseState)

public:
    GarageBaseState() = default;
    GarageBaseState(const GarageBaseState&) = default;

    static constexpr const char* kAnalyticsLastProfileKey = "AnalyticsLastProfile";

    void OnEnter() override;
};

// The garage's main menu. The first entry of a profile gives it its 50 free reward points;
// back opens the quit confirmation.
class MainMenuState : public UIBaseState {
    VEVOZER_STATE(MainMenuState)

public:
    MainMenuState() = default;
    MainMenuState(const MainMenuState&) = default;

    static constexpr float kFreeRewardPoints = 50.0f;
    static constexpr const char* kQuitState = "QuitConfirmationState";

    void OnEnter() override;
    void OnResume() override;
    void OnExit() override;
    void BackPressed();
};

// "Quit the game?" over the main menu.
class QuitConfirmationState : public UIBaseState {
    VEVOZER_STATE(QuitConfirmationState)

public:
    QuitConfirmationState() = default;
    QuitConfirmationState(const QuitConfirmationState&) = default;
    void OnEnter() override;
};

// Shown when the profile could not be stored.
class FailedSaveState : public BaseState {
    VEVOZER_STATE(FailedSaveState)

public:
    FailedSaveState() = default;
    FailedSaveState(const FailedSaveState&) = default;
};

// Clears every stored setting and starts the save initialisation afresh.
class ResetPlayerSaveState : public BaseState {
    VEVOZER_STATE(ResetPlayerSaveState)

public:
    ResetPlayerSaveState() = default;
    ResetPlayerSaveState(const ResetPlayerSaveState&) = default;

    static constexpr const char* kNextState = "SaveInitState";

    void OnEnter() override;
};

// A garage screen over its own panel that closes with back, cancel or close (each goes back to
// the screen it was opened from).
class GarageViewState : public UIBaseState {
public:
    // The view's panel; the state's own panel when not set.
    Platform::Ref<Platform::SceneObject> viewPanel;

    void OnEnter() override;
    void OnExit() override;
    // The cancel, close and back buttons.
    void Close();

    void RemapReferences(const Platform::CloneMap& map) override;

protected:
    GarageViewState() = default;
    GarageViewState(const GarageViewState&) = default;
};

// The missions panel.
class MissionViewState : public GarageViewState {
    VEVOZER_STATE(MissionViewState)

public:
    MissionViewState() = default;
    MissionViewState(const MissionViewState&) = default;
};

// The replay menu.
class ReplaysViewState : public GarageViewState {
    VEVOZER_STATE(ReplaysViewState)

public:
    ReplaysViewState() = default;
    ReplaysViewState(const ReplaysViewState&) = default;
};

// The real-world car events: opening it marks every event of the table as seen by the profile.
class RealLifeEventsState : public UIBaseState {
    VEVOZER_STATE(RealLifeEventsState)

public:
    RealLifeEventsState() = default;
    RealLifeEventsState(const RealLifeEventsState&) = default;
    void OnEnter() override;
};

// A photo screen: its panel shows while the state is current.
class BasePhotoState : public BaseState {
    VEVOZER_STATE(BasePhotoState)

public:
    BasePhotoState() = default;
    BasePhotoState(const BasePhotoState&) = default;

    Platform::Ref<Platform::SceneObject> photoPanel;

    void OnEnter() override;
    void OnExit() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};

class GaragePhotoState : public BasePhotoState {
    VEVOZER_STATE(GaragePhotoState)

public:
    GaragePhotoState() = default;
    GaragePhotoState(const GaragePhotoState&) = default;
};

// Screens without behaviour of their own: the fan page and the online-account login.
class FanState : public UIBaseState {
    VEVOZER_STATE(FanState)

public:
    FanState() = default;
    FanState(const FanState&) = default;
};

class WZLoginState : public UIBaseState {
    VEVOZER_STATE(WZLoginState)

public:
    WZLoginState() = default;
    WZLoginState(const WZLoginState&) = default;
};

class MultiPlayerServerState : public BaseState {
    VEVOZER_STATE(MultiPlayerServerState)

public:
    MultiPlayerServerState() = default;
    MultiPlayerServerState(const MultiPlayerServerState&) = default;
};

namespace Platform::UI {
class AlphaTween;
}

// The settings screen over the garage: its panel fades in on entry and out on exit, and leaving
// it stores the settings and reports them.
class SettingsUIPortalState : public BaseState {
    VEVOZER_STATE(SettingsUIPortalState)

public:
    SettingsUIPortalState() = default;
    SettingsUIPortalState(const SettingsUIPortalState&) = default;

    static constexpr float kFadeTime = 0.2f;

    Platform::Ref<Platform::SceneObject> settingsPanel;
    Platform::Ref<Platform::UI::AlphaTween> tweenAlpha;

    void OnEnter() override;
    void OnExit() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};
