/*
 * Decides on release whether the garage button may move on to its target state or must open a
 * warning instead. Released tests for a missing car, then an unavailable one, then low tyres, and
 * stops at the first that applies. The low-tyre warning lets the next press through, and its shown
 * flag is static, so the buttons share it; creating a button or an equip action from the car store
 * clears it.
 */
#include "catalogue/garage/CheckCarAvailable.h"

#include "catalogue/store/StorePanels.h"
#include "core/states/States.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/EventCamera.h"
#include "profile/CarProfile.h"
#include "profile/ProfileSave.h"
#include "ui/transitions/UITransition.h"
#include "ui/transitions/WarningCloseAndTransittion.h"

using Type = ActionDescription::ActionType;

void CheckCarAvailable::OnCreate() {
    _bHasLowTireWarningBeenShown = false;
    auto& event = StorePanels::Get().onCarStoreItemAction;
    event.Unsubscribe(this, &CheckCarAvailable::ResetTireWarning);
    event.Subscribe(this, &CheckCarAvailable::ResetTireWarning);
}

void CheckCarAvailable::OnDestroy() {
    StorePanels::Get().onCarStoreItemAction.Unsubscribe(this, &CheckCarAvailable::ResetTireWarning);
}

void CheckCarAvailable::ResetTireWarning(const UnlockablePurchaseableItem*, Type action) {
    // Equipping can change the car or its tyres, so the warning is due again; other actions leave
    // the flag alone.
    if (action == Type::EQUIP || action == Type::EQUIP_IMMEDIATELY) _bHasLowTireWarningBeenShown = false;
}

void CheckCarAvailable::OnPress(bool pressed) {
    // The pointer must still be over this object on release, so dragging off the button cancels
    // the press.
    if (!pressed && Platform::UI::EventCamera::HoveredObject() == &Object()) Released();
}

void CheckCarAvailable::Released() {
    const auto& profile = ProfileSave::Live();
    auto car = profile ? profile->GetCar(-1) : nullptr;
    if (!car) {
        OpenPanel(_uipNoCarWarning.Get());
        return;
    }
    if (!car->IsAvailableForUse()) {
        OpenPanel(_uipTaxiWarning.Get());
        return;
    }
    // Tyre wear counts down, so a low value means worn. At the default limit of 0.2, a value of
    // 0.15 warns once and then passes, while exactly 0.2 passes at once.
    if (car->GetTireWear() < _fLowTireValue && !_bHasLowTireWarningBeenShown) {
        _bHasLowTireWarningBeenShown = true;
        OpenPanel(_uipLowTireWarning.Get());
        return;
    }
    // Handed over before ChangeState, so that the state to return to is the one being left.
    if (const auto& setReturn = StorePanels::Get().setRaceSelectReturnState) setReturn(States::current());
    States::ChangeState(_stlTargetState.StateName);
}

void CheckCarAvailable::OpenPanel(Platform::SceneObject* panel) {
    if (!panel) return;
    // A warning's buttons that continue go where this button would have gone.
    for (auto* button : panel->GetComponentsInChildren<WarningCloseAndTransittion>(true))
        if (!button->_bCancelButton) button->_stlStateToGoOnTo = _stlTargetState;
    auto* player = panel->GetComponent<Platform::ClipPlayer>();
    // The animated opening needs both a player on the panel and a clip; lacking either, the panel
    // fades in over 0.1.
    if (player && _amcPanelOpenAnimaiton) {
        UITransition::ShowTransittionPanel(panel, _amcPanelOpenAnimaiton, true, player);
    } else {
        UITransition::FadeInPannel(panel, 0.1f, true);
    }
}
