/*
 * Keeps the tutorial decision in one stored integer: routing to the tutorial writes 0, and the
 * completion mark or a third car writes 1.
 */
#include "flow/race/TutorialRouting.h"

#include "platform/engine/Log.h"
#include "platform/engine/StoredSettings.h"
#include "profile/ProfileSave.h"
#include "profile/save/VelkorSaveSystem.h"

using Platform::StoredSettings;

bool TutorialRouting::NeedsToGoToTutorial()
{
    VelkorSaveSystem* saves = VelkorSaveSystem::Instance();
    const bool conflict = saves && saves->IsInitialized() && saves->IsInConflict();
    return StoredSettings::GetInt(TutorialKey, 0) == 0 && !conflict;
}

bool TutorialRouting::RouteToTutorial(bool force)
{
    // Runs before the check, so a profile with three cars skips the tutorial; a forced call still
    // overwrites this 1 with 0.
    if (const auto& live = ProfileSave::Live(); live && live->GetNumberOfPlayerCars() > 2) StoredSettings::SetInt(TutorialKey, 1);
    if (!force && !NeedsToGoToTutorial()) return false;
    StoredSettings::SetInt(TutorialKey, 0);
    return true;
}

void TutorialRouting::MarkCompleted()
{
    StoredSettings::SetInt(TutorialKey, 1);
    Platform::Log::Info("[Tutorial] completed on this device");
}
