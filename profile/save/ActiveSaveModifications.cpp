/*
 * Applies grants to the live profile, which each grant looks up afresh, with an error line when
 * there is none. Unlocks also need the registered catalogue, which tells what kind of item a name
 * stands for: a car becomes a purchase work item or reputation, a level is marked as unlocked.
 * Only the level case asks for a save here; the other grants just change the profile in memory or
 * call on to it.
 */
#include "profile/save/ActiveSaveModifications.h"

#include "platform/engine/Log.h"
#include "profile/CarProfile.h"
#include "profile/PlayerPlateStorage.h"
#include "profile/ProfileSave.h"
#include "profile/ProfileServices.h"
#include "profile/save/SaveFlow.h"
#include "profile/save/VelkorSaveSystem.h"

using Platform::Log;

namespace {

// Used without a lifetime check, so whoever destroys the catalogue has to register null first.
UnlockGiftCatalogue* g_catalogue = nullptr;

// The live profile, or none with a log line: a grant without a profile has nowhere to go.
std::shared_ptr<ProfileSave> Live(const char* what)
{
    // The save system's active file wins; ProfileSave::Live() is asked only when there is none.
    auto live = VelkorSaveSystem::ActiveSaveFile();
    if (!live)
        live = ProfileSave::Live();
    if (!live)
        Log::Error(std::string("[ActiveSaveModifications] no live profile; ") + what + " not granted");
    return live;
}

} // namespace

void ActiveSaveModifications::SetUnlockCatalogue(UnlockGiftCatalogue* catalogue) { g_catalogue = catalogue; }

void ActiveSaveModifications::AddCredits(int credits)
{
    // The amount travels as a float, which is exact for whole numbers up to 16,777,216; 16,777,217
    // would arrive as 16,777,216.
    if (auto live = Live("credits"))
        live->AddMoney(static_cast<float>(credits));
}

void ActiveSaveModifications::AddRewardPoints(int rewardPoints)
{
    if (auto live = Live("reward points"))
        live->AddRewardPoints(static_cast<float>(rewardPoints));
}

void ActiveSaveModifications::AddRep(float rep)
{
    auto live = Live("reputation");
    if (!live)
        return;
    live->AddPlayerRep(rep, true);
    // Comes after the change, so the widgets are refreshed with the new reputation in place.
    SaveFlow::RefreshReputationWidgets();
}

void ActiveSaveModifications::AddUnlocks(const std::vector<std::string>& unlocks,
                                         ActionDescription::ActionType unlockActionType)
{
    // Without a catalogue no name can be resolved, so the whole list is dropped before the profile
    // is looked up.
    if (!g_catalogue) {
        Log::Error("Couldn't give unlocks, no active unlock tracker");
        return;
    }
    auto live = Live("unlocks");
    for (const std::string& name : unlocks) {
        const UnlockGiftCatalogue::Item item = g_catalogue->Find(name);
        switch (item.kind) {
        case UnlockGiftCatalogue::ItemKind::Missing:
            Log::Error("Tried to gift unlock that was null...: " + name);
            break;
        case UnlockGiftCatalogue::ItemKind::Car: {
            Log::Info("Gifting the player " + item.name);
            auto owned = live ? live->GetCarByType(item.chassisName) : nullptr;
            // A car the player lacks becomes a work item. One already owned gains something only
            // from a voucher gift; for other action types the name is passed over.
            if (!owned) {
                g_catalogue->CreateCarBuyWorkItem(name, unlockActionType);
            } else if (unlockActionType == ActionDescription::ActionType::VOUCHER_GIFT) {
                const auto& maxRep = ProfileServices::Hooks().carMaxRep;
                const auto top = maxRep ? maxRep(item.chassisName) : std::nullopt;
                // The whole maximum is passed as an addition, not the part still lacking: with a
                // maximum of 5000 and a car at 1200, AddRepToCar gets 5000. Without a hook, or
                // without an answer from it, the amount is 100,000,000.
                owned->AddRepToCar(top.value_or(100000000.0f));
            }
            break;
        }
        case UnlockGiftCatalogue::ItemKind::Level:
            // Marked before the save is requested, so the save can include it. Three levels in one
            // list ask for three saves.
            g_catalogue->MarkLevelUnlocked(name);
            VelkorSaveSystem::QuickSafeSave();
            break;
        case UnlockGiftCatalogue::ItemKind::Other:
            Log::Error("Cant gift " + item.name + ": unsupported");
            break;
        }
    }
}

void ActiveSaveModifications::AddDoublers(bool repDoubler, bool creditDoubler)
{
    Log::Info(std::string("Adding doublers - Rep (") + (repDoubler ? "True" : "False") + "), Money (" +
              (creditDoubler ? "True" : "False") + ")");
    auto live = Live("doublers");
    if (!live)
        return;
    if (repDoubler)
        live->ReputationDoubler = true;
    if (creditDoubler)
        live->CreditDoubler = true;
}

void ActiveSaveModifications::AddMechanic()
{
    Log::Info("Adding mechanic");
    if (auto live = Live("mechanic"))
        live->SetMechanic(true);
}

void ActiveSaveModifications::AddPlateSlot()
{
    auto live = Live("plate slot");
    if (!live || !live->PlayerPlates)
        return;
    const int32_t before = live->PlayerPlates->PlateSlots;
    // Raised before SyncPlates so that it works with the new count: 2 slots are already 3 when it
    // runs.
    live->PlayerPlates->PlateSlots = before + 1;
    live->PlayerPlates->SyncPlates();
    Log::Info("Incremented Custom Plate Slots: from " + std::to_string(before) + "   to " +
              std::to_string(live->PlayerPlates->PlateSlots));
}
