#pragma once

#include "platform/engine/PerEngineStatic.h"
#include <functional>

#include "core/states/BaseState.h"
#include "platform/engine/Routine.h"

// The start-up state that brings up the save: it waits briefly for the platform sign-in, lets
// the save system load "/Save.dat" or make a fresh profile, imports an older save once
// (LegacySaveImport), makes sure the profile has what every profile needs, offers progress made
// before sign-in as a conflict, saves and goes on to "TutorialState". Entered again after a
// conflict is settled, after a sign-in change and after the "recover_save" command, it repeats
// all of it with the save system configured afresh.
class SaveInitState : public BaseState {
    VEVOZER_STATE(SaveInitState)

public:
    static constexpr float kSignInWaitSeconds = 3.0f;
    static constexpr const char* kNextState = "TutorialState";

    SaveInitState() = default;
    SaveInitState(const SaveInitState&) = default;

    // Whether plate icons are being rendered, which the next state waits out; none: never.
    static inline std::function<bool()> capturingPlates;

    void OnEnter() override;

private:
    Platform::Routine LoadRoutine();
    void OnInitialised();
    void CheckUnauthProgressAndProceedToGame();
    Platform::Routine Proceed();

    // Shared by every entry of one run: the sign-in is waited for 3 s in all.
    static inline PerEngineStatic<struct SaveInitStateSsignInWaited, float> s_signInWaited;
};
