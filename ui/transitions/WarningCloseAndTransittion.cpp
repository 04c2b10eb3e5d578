/*
 * Handles a click or back press on a warning window: OnClick closes the window through ClosePanel,
 * optionally changes state, then raises OnButtonClick. A back press takes the same path through
 * ProcessBack, which is registered with the tracker on enable when TriggerableWithBackButton is
 * set.
 */
#include "ui/transitions/WarningCloseAndTransittion.h"

#include "core/states/States.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/SceneObject.h"
#include "ui/back/AndroidBackButtonTracker.h"
#include "ui/transitions/UITransition.h"

// Listeners on OnButtonClick are not carried over; the copy starts with an event of its own.
WarningCloseAndTransittion::WarningCloseAndTransittion(const WarningCloseAndTransittion& other)
    : Platform::Component(other), _uipWarningWindow(other._uipWarningWindow),
      _stlStateToGoOnTo(other._stlStateToGoOnTo), _amcCloseAnimation(other._amcCloseAnimation),
      _bContinueOnToNewState(other._bContinueOnToNewState), _bCancelButton(other._bCancelButton),
      TriggerableWithBackButton(other.TriggerableWithBackButton)
{
}

void WarningCloseAndTransittion::OnClick()
{
    Platform::SceneObject* window = _uipWarningWindow.Get();
    // Without a window the whole click is dropped: no state change and no event.
    if (window == nullptr)
        return;
    ClosePanel(window);
    if (_bContinueOnToNewState)
        States::ChangeState(_stlStateToGoOnTo.StateName);
    OnButtonClick.Raise();
}

void WarningCloseAndTransittion::ClosePanel(Platform::SceneObject* panel)
{
    if (panel == nullptr)
        return;
    Platform::ClipPlayer* player = panel->GetComponent<Platform::ClipPlayer>();
    // The clip needs both a player on the panel and a clip set here; lacking either, the panel
    // fades.
    if (player == nullptr || _amcCloseAnimation == nullptr) {
        UITransition::FadeOutPannel(panel, kCloseFadeTime, true, true);
        return;
    }
    UITransition::TransitionPanel(panel, player, _amcCloseAnimation, true, true);
}

void WarningCloseAndTransittion::ProcessBack()
{
    // The handler drops out before the click runs, and only OnEnable puts it back.
    AndroidBackButtonTracker::Unregister(this, &WarningCloseAndTransittion::ProcessBack);
    OnClick();
}

void WarningCloseAndTransittion::OnEnable()
{
    if (TriggerableWithBackButton)
        AndroidBackButtonTracker::Register(this, &WarningCloseAndTransittion::ProcessBack);
}

void WarningCloseAndTransittion::OnDisable()
{
    if (TriggerableWithBackButton)
        AndroidBackButtonTracker::Unregister(this, &WarningCloseAndTransittion::ProcessBack);
}

void WarningCloseAndTransittion::RemapReferences(const Platform::CloneMap& map)
{
    _uipWarningWindow = map.Remap(_uipWarningWindow);
}
