/*
 * Runs a chain of asynchronous steps, each started by the callback of the one before: LoadRoutine
 * waits and calls DoInit, OnInitialised runs the import, CheckUnauthProgressAndProceedToGame
 * completes the profile, and Proceed changes the state. The first three look VelkorSaveSystem up
 * again for themselves, since the instance may have changed between them. The callbacks hold a Ref
 * to the state and check it before going on with the next step.
 */
#include "flow/states/SaveInitState.h"

#include "core/states/States.h"
#include "platform/engine/Log.h"
#include "platform/engine/StoredSettings.h"
#include "platform/engine/Time.h"
#include "platform/services/GameServices.h"
#include "profile/CarProfile.h"
#include "profile/ProfileSave.h"
#include "profile/legacy/LegacySaveImport.h"
#include "profile/save/VelkorSaveSystem.h"

namespace {

// The intro's platform sign-in has completed when none is pending.
bool SignInComplete() { return !Platform::GameServices::IsSignInPending(); }

std::string Flag(bool value) { return value ? "True" : "False"; }

} // namespace

void SaveInitState::OnEnter()
{
    BaseState::OnEnter();
    StartRoutine(LoadRoutine());
}

Platform::Routine SaveInitState::LoadRoutine()
{
    // The waited time adds up over entries: 2 s spent on the first leave 1 s for the next, and
    // after 3 s in all a pending sign-in no longer holds up the load.
    while (!SignInComplete() && s_signInWaited < kSignInWaitSeconds) {
        s_signInWaited += Platform::Time::UnscaledDeltaTime();
        co_await Platform::Wait::NextFrame();
    }
    VelkorSaveSystem* saves = VelkorSaveSystem::Instance();
    // DoInit has to wait while a conflict is open or a save is running. A system that is not
    // initialised yet has neither to wait for, so the loop is skipped.
    while (saves && saves->IsInitialized() && (saves->IsInConflict() || saves->IsSaving())) {
        Platform::Log::Info("Waiting for save system to not be busy before re-initializing");
        Platform::Log::Info("Init Log: " + Flag(saves->IsInitialized()) + " - " + Flag(saves->IsInConflict()) + " - " +
                            Flag(saves->IsSaving()));
        co_await Platform::Wait::NextFrame();
        // Looked up again after the pause, as the instance may have gone during the frame.
        saves = VelkorSaveSystem::Instance();
    }
    // Stored before the load, so that a missing key never counts as a change of user.
    if (!Platform::StoredSettings::HasKey(LegacySaveImport::kLastSeenUserKey))
        Platform::StoredSettings::SetString(LegacySaveImport::kLastSeenUserKey, Platform::GameServices::IsSignedIn()
                                                                                    ? Platform::GameServices::UserId()
                                                                                    : std::string());
    if (!saves) {
        Platform::Log::Error("[SaveInitState] There is no save system to initialise");
        co_return;
    }
    Platform::Ref<SaveInitState> self(this);
    saves->DoInit([self] {
        if (self) self->OnInitialised();
    });
}

void SaveInitState::OnInitialised()
{
    VelkorSaveSystem* saves = VelkorSaveSystem::Instance();
    if (!saves) return;
    Platform::Ref<SaveInitState> self(this);
    LegacySaveImport::Run(*saves, [self] {
        if (self) self->CheckUnauthProgressAndProceedToGame();
    });
}

void SaveInitState::CheckUnauthProgressAndProceedToGame()
{
    Platform::StoredSettings::SetInt(LegacySaveImport::kPortedKey, 1);
    VelkorSaveSystem* saves = VelkorSaveSystem::Instance();
    if (!saves) return;
    Platform::Ref<SaveInitState> self(this);
    auto proceed = [self](Nembi::SaveSystems::Full::SaveSystemOperationResult) {
        if (self) self->StartRoutine(self->Proceed());
    };
    Platform::Ref<VelkorSaveSystem> system(saves);
    auto complete = [system, proceed, self] {
        // Read when the lambda runs, not when it is made: on the NewSave path there was no active
        // file at that earlier point.
        auto live = VelkorSaveSystem::ActiveSaveFile();
        if (!live || !system) return;
        for (auto& car : live->_crpCarProfile)
            if (car) car->GrantAllZeroCostZeroRepAndEquippedProfiles();
        if (live->PlayerPlates) live->PlayerPlates->OnLoad();
        // True leads straight on without a save here; otherwise the profile is saved first and
        // proceed follows from the callback, whatever the result.
        if (system->PortAcrossUnauthenticatedProgress()) {
            if (self) self->StartRoutine(self->Proceed());
            return;
        }
        system->SaveData(proceed);
    };
    if (!VelkorSaveSystem::ActiveSaveFile()) {
        // A load that left no profile: a fresh one, stored before going on.
        saves->NewSave(ProfileSave::CreateDefault(), [complete](Nembi::SaveSystems::Full::SaveSystemOperationResult) {
            complete();
        });
        return;
    }
    complete();
}

Platform::Routine SaveInitState::Proceed()
{
    while (capturingPlates && capturingPlates()) co_await Platform::Wait::NextFrame();
    States::ChangeState(kNextState);
}
