/*
 * Runs the garage's alerts in order: the blown-tyre panel first, then the finished work. The
 * manager starts with work alerts blocked, waits in a routine until the tyre panel is closed, then
 * unblocks and shows the receipts gathered meanwhile. Later receipts arrive through the
 * WorkManager event and are shown directly. The panel's OK button changes to the store state and
 * scrolls the store shortly afterwards.
 */
#include "catalogue/garage/GarageAlertManager.h"

#include "catalogue/store/StorePanels.h"
#include "core/states/States.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/EventCamera.h"
#include "profile/CarProfile.h"
#include "profile/ProfileSave.h"
#include "profile/WorkManager.h"
#include "profile/WorkReceipt.h"
#include "ui/alerts/AlertWorkReceipt.h"
#include "ui/alerts/UIAlertManager.h"
#include "ui/transitions/UITransition.h"

void GarageAlertManager::OnCreate() {
    StartRoutine(CheckForAlerts());
    auto& event = WorkManager::WorkReceiptEvent();
    event.Unsubscribe(this, &GarageAlertManager::CheckForFinishedWork);
    event.Subscribe(this, &GarageAlertManager::CheckForFinishedWork);
}

void GarageAlertManager::OnDestroy() {
    WorkManager::WorkReceiptEvent().Unsubscribe(this, &GarageAlertManager::CheckForFinishedWork);
}

Platform::Routine GarageAlertManager::CheckForAlerts() {
    co_await CheckIfPlayerHasBlownTires();
    _bIsWorkFinishedAlertsBlocked = false;
    // Receipt events during the wait returned early and left their receipts with WorkManager, so
    // this call collects them.
    CheckForFinishedWork(nullptr);
}

Platform::Routine GarageAlertManager::CheckIfPlayerHasBlownTires() {
    if (!_objTireBlownAlert) co_return;
    const auto& profile = ProfileSave::Live();
    if (auto car = profile ? profile->GetCar(-1) : nullptr) {
        // Only a value of exactly 0 counts as blown; 0.01 ends the routine here and the work
        // alerts follow at once.
        if (car->GetTireWear() != 0.0f) co_return;
        UITransition::FadeInPannel(_objTireBlownAlert.Get(), 0.1f, true);
        car->RemoveTyreProfile("");
    }
    // The lambda holds its own copy of the reference. The wait ends when the panel is inactive or
    // gone, and at once if it was never opened.
    const Platform::Ref<Platform::SceneObject> panel = _objTireBlownAlert;
    const std::function<bool()> open = [panel] { return panel && panel->ActiveInHierarchy(); };
    co_await Platform::Wait::While(open);
}

void GarageAlertManager::CheckForFinishedWork(const std::shared_ptr<WorkReceipt>&) {
    if (_bIsWorkFinishedAlertsBlocked) return;
    // The list is taken before the clearing, and the clearing comes before the alerts, so a
    // receipt shown now is not listed again at the next event.
    const auto receipts = WorkManager::GetListOfAllFinishedWork();
    WorkManager::ClearWorkReceipts();
    auto* alerts = UIAlertManager::Instance();
    for (const auto& receipt : receipts) {
        if (!receipt || !alerts) continue;
        AlertWorkReceipt shown;
        shown.action = static_cast<int32_t>(receipt->_actActionThatWasPerformed);
        shown.category = static_cast<int32_t>(receipt->_wktWorkCatagory);
        shown.carSprite = receipt->_strCarSprite.value_or("");
        shown.itemSprite = receipt->_strItemSprite.value_or("");
        alerts->Alert(kAnchor, UIAlertBehaviour::Flash, shown);
    }
}

void GarageAlertOkButton::OnPress(bool pressed) {
    if (pressed || Platform::UI::EventCamera::HoveredObject() != &Object()) return;
    States::ChangeState("StoreState");
    StartRoutine(SnapToTyreStore());
}

Platform::Routine GarageAlertOkButton::SnapToTyreStore() {
    co_await Platform::Wait::Seconds(0.1);
    // The handler is looked up after the delay, so one set while the store opens is still found.
    if (const auto& snap = StorePanels::Get().snapStoreSelectionTo) snap(tyreStoreItem.Get());
}
