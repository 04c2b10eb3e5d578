/*
 * Matches the text against one command and, once the screen is black, resets the import's progress
 * in the live profile and in the stored settings, saves the profile and starts the save
 * initialisation again.
 */
#include "profile/legacy/SaveRecoveryCommand.h"

#include "platform/engine/Log.h"
#include "platform/engine/StoredSettings.h"
#include "profile/legacy/LegacySaveImport.h"
#include "profile/save/SaveFlow.h"
#include "profile/save/VelkorSaveSystem.h"

bool SaveRecoveryCommand::Submit(std::string_view text) {
    if (text != kCommand) return false;
    SaveFlow::FadeToBlack([] {
        auto live = VelkorSaveSystem::ActiveSaveFile();
        if (live) live->Internals->PortInfo->CurrentPortProgress = PortInfo::PortProgress::None;
        for (const char* key : {LegacySaveImport::kPortedKey, LegacySaveImport::kLastSeenCloudKey,
                                LegacySaveImport::kLastSeenUserKey})
            Platform::StoredSettings::DeleteKey(key);
        auto restart = [] { SaveFlow::ChangeState("SaveInitState"); };
        VelkorSaveSystem* saves = VelkorSaveSystem::Instance();
        if (!saves || !live) {
            Platform::Log::Warning("[SaveRecoveryCommand] No live save to store first; starting the save again");
            restart();
            return;
        }
        // The restart waits for the save's callback, so the reset progress goes to storage before
        // the initialisation runs. The operation's result is not looked at: a failed save restarts
        // as well.
        saves->SaveData([restart](Nembi::SaveSystems::Full::SaveSystemOperationResult) { restart(); });
    });
    return true;
}
