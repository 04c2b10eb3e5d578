/*
 * Holds the steps that store items share: reading action descriptions, copying them, and starting
 * work on a car or on the player. It also owns the single StorePanels instance, through which the
 * stores' hooks are reached.
 */
#include "catalogue/store/StoreWork.h"

#include "catalogue/store/StorePanels.h"
#include "platform/engine/Log.h"
#include "profile/WorkManager.h"
#include "profile/CarProfile.h"
#include "profile/ColorProfile.h"
#include "profile/ProfileSave.h"
#include "profile/WorkItem.h"
#include "ui/audio/StoreSoundManager.h"

StorePanels& StorePanels::Get() {
    // Built on the first call and shared from then on; its hooks are empty until something
    // installs them.
    static StorePanels panels;
    return panels;
}

namespace StoreWork {

int32_t TargetCarID(const ActionDescription& description) {
    // Kind() decides the downcast, so a description must report the kind matching its real type.
    if (description.Kind() == ActionDescriptionKind::CarItem)
        return static_cast<const CarItemActionDescription&>(description).TargetCarID;
    return -1;
}

int32_t Priority(const ActionDescription& description) {
    if (description.Kind() == ActionDescriptionKind::Load)
        return static_cast<const LoadActionDescription&>(description)._iPriority;
    return 0;
}

std::shared_ptr<ActionDescription> Keep(const ActionDescription& description) {
    // Copying by kind keeps the derived fields; copying through the base type alone would slice
    // off TargetCarID or _iPriority.
    switch (description.Kind()) {
    case ActionDescriptionKind::CarItem:
        return std::make_shared<CarItemActionDescription>(static_cast<const CarItemActionDescription&>(description));
    case ActionDescriptionKind::Load:
        return std::make_shared<LoadActionDescription>(static_cast<const LoadActionDescription&>(description));
    default: return std::make_shared<ActionDescription>(description);
    }
}

bool StartOnCar(CarProfile& car, const std::shared_ptr<WorkItem>& item) {
    // The item joins the car before it starts, so a refused start has to take it off again.
    car.AddWorkItem(item);
    if (item->StartWork()) return true;
    car.RemoveWorkItem(item);
    Platform::Log::Error("[StoreWork] work refused, nothing charged: " + item->_strWorkItemName);
    return false;
}

bool StartOnPlayer(const std::shared_ptr<WorkItem>& item) {
    const auto& profile = ProfileSave::Live();
    // A failed add returns before StartWork, so there is no item to remove, unlike the refusal
    // below.
    if (!profile || !profile->AddWorkItemToPlayer(item)) {
        Platform::Log::Error("[CarGamePlayItem] Error occured when adding the car to the players save profiel");
        return false;
    }
    if (item->StartWork()) return true;
    profile->RemoveWorkItem(item);
    Platform::Log::Error("[StoreWork] work refused, nothing charged: " + item->_strWorkItemName);
    return false;
}

void PlaySound(int sound) { StoreSoundManager::PlayStoreSound(static_cast<StoreSoundManager::SoundType>(sound)); }

bool IsWorkBlocked(WorkCategory category) {
    const auto& hook = StorePanels::Get().isWorkBlocked;
    // An installed hook replaces the work manager's answer entirely; the two are not combined.
    return hook ? hook(category) : WorkManager::IsWorkInCatagoryBlocked(category, -1, true, true);
}

std::shared_ptr<ColorProfile> Copy(const std::shared_ptr<ColorProfile>& colour) {
    return colour ? colour->Clone() : nullptr;
}

} // namespace StoreWork
