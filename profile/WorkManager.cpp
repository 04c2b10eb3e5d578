#include "profile/WorkManager.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "profile/ActionDescription.h"
#include "profile/CarProfile.h"
#include "profile/ProfileSave.h"
#include "profile/ProfileServices.h"
#include "profile/WorkItem.h"
#include "profile/WorkReceipt.h"

namespace {

// Instant work has no span; it is due at once rather than one clock tick later.
bool IsDue(const WorkItem& item) {
    return item.IsWorkFinished() || item._dtmTimeOfEnd == item._dtmTimeOfStart;
}

bool Blocks(const WorkItem& item, WorkCategory category, bool includeAll) {
    return item._bStopsAdditionalWork &&
           (item._wkcWorkCatagory == category || (includeAll && item._wkcWorkCatagory == WorkCategory::ALL));
}

} // namespace

Platform::Event<const std::shared_ptr<WorkReceipt>&>& WorkManager::WorkReceiptEvent() {
    static Platform::Event<const std::shared_ptr<WorkReceipt>&> event;
    return event;
}

Platform::Event<const std::shared_ptr<WorkItem>&>& WorkManager::WorkStartEvent() {
    static Platform::Event<const std::shared_ptr<WorkItem>&> event;
    return event;
}

void WorkManager::FireWorkStartEvent(const std::shared_ptr<WorkItem>& item) {
    if (item) WorkStartEvent().Raise(item);
}

int WorkManager::FinishDueWork() {
    const auto profile = ProfileSave::Live();
    if (!profile) return 0;
    // Gather first: finishing work adds cars (a car purchase) and so changes the lists.
    std::vector<std::shared_ptr<WorkItem>> due;
    for (const auto& item : profile->_witWorkItems)
        if (item && IsDue(*item)) due.push_back(item);
    for (const auto& car : profile->_crpCarProfile)
        if (car)
            for (const auto& item : car->_witWorkItems)
                if (item && IsDue(*item)) due.push_back(item);
    // Off the lists before any of it is applied, so a listener that asks again finds none twice.
    for (const auto& item : due) profile->RemoveWorkItem(item);
    for (const auto& item : due) {
        item->FinishWork();
        // Instant work was seen done in the store; only work the player waited for is announced.
        const auto& action = item->_adcWorkAction;
        if (action && IsImmediateAction(action->_actActionType)) continue;
        auto receipt = item->BuildWorkReceipt();
        if (!receipt) continue;
        profile->_wrtWorkReceipts.push_back(receipt);
        WorkReceiptEvent().Raise(receipt);
    }
    if (!due.empty() && ProfileServices::Hooks().quickSave) ProfileServices::Hooks().quickSave();
    return static_cast<int>(due.size());
}

std::vector<std::shared_ptr<WorkReceipt>> WorkManager::GetListOfAllFinishedWork() {
    FinishDueWork();
    const auto& profile = ProfileSave::Live();
    return profile ? profile->_wrtWorkReceipts : std::vector<std::shared_ptr<WorkReceipt>>{};
}

void WorkManager::ClearWorkReceipts() {
    if (const auto& profile = ProfileSave::Live()) profile->_wrtWorkReceipts.clear();
}

bool WorkManager::IsWorkInCatagoryBlocked(WorkCategory category, int32_t carID, bool includePlayer, bool includeAll) {
    const auto& profile = ProfileSave::Live();
    if (!profile) return false;
    if (auto car = profile->GetCar(carID))
        for (const auto& item : car->_witWorkItems)
            if (item && Blocks(*item, category, includeAll)) return true;
    if (includePlayer)
        for (const auto& item : profile->_witWorkItems)
            if (item && Blocks(*item, category, includeAll)) return true;
    return false;
}

WorkManager* WorkManager::ActiveWorkManager() {
    auto& slot = Platform::PerEngineValue<WorkManager, Platform::Ref<WorkManager>>();
    if (slot) return slot.Get();
    if (!Platform::Engine::Current()) return nullptr;
    if (auto* found = Platform::SceneObject::FindObjectOfType<WorkManager>(false)) {
        slot = found;
        return found;
    }
    auto object = Platform::SceneObject::Create("Work Manager");
    Platform::SceneObject::KeepAcrossLoads(object.get());
    slot = object->AddComponent<WorkManager>();
    return slot.Get();
}

bool WorkManager::IsSetUp() {
    auto& slot = Platform::PerEngineValue<WorkManager, Platform::Ref<WorkManager>>();
    if (!slot && Platform::Engine::Current())
        if (auto* found = Platform::SceneObject::FindObjectOfType<WorkManager>(false)) slot = found;
    return static_cast<bool>(slot);
}

void WorkManager::InstallProfileHooks() {
    auto& hooks = ProfileServices::Hooks();
    hooks.workManagerIsSetUp = [] { return IsSetUp(); };
    hooks.fireWorkStartEvent = [](const std::shared_ptr<WorkItem>& item) { FireWorkStartEvent(item); };
}
