/*
 * Debug actions that only write log lines: what a cloud change reported, which actions do nothing
 * on this platform, and the live save as text.
 */
#include "profile/save/CloudSaveUtils.h"

#include "profile/ProfileSave.h"
#include "profile/save/VelkorSaveSystem.h"

void CloudSaveUtils::OnValueChanged(const std::vector<std::string>* keyList)
{
    Inform("Synced with cloud!");
    if (!keyList) {
        Inform("No keys changed");
        return;
    }
    // A null list has already ended above; an empty one gets here and logs "0 keys changed!" with
    // no key lines after it.
    Inform("{0} keys changed!", static_cast<int>(keyList->size()));
    for (const std::string& key : *keyList)
        Inform("Key changed: {0}", key);
}

void CloudSaveUtils::ClearLocal() { Cry("ClearLocal is not implemented"); }
void CloudSaveUtils::ClearCloud() { Cry("ClearCloud is not implemented"); }

void CloudSaveUtils::Syncronize() { Inform("Synchronize response: False"); }

void CloudSaveUtils::LogSaves()
{
    Inform("-------------ACTIVE SAVE------------");
    auto live = VelkorSaveSystem::ActiveSaveFile();
    // Without a live save an empty text is logged under the heading.
    Inform("{0}", live ? live->ToString() : std::string());
}

void CloudSaveUtils::OpenGPGSaveDialog() { Warn("No saved-game picker on this platform"); }
