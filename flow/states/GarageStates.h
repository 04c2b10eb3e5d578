#pragma once

#include "core/states/BaseState.h"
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
