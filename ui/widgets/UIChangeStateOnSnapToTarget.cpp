/*
 * Turns the centring of a list item into a state change. OnCreate finds the snap component and
 * subscribes SetState to its onCenter event; SetState then reads the target state from the centred
 * item.
 */
#include "ui/widgets/UIChangeStateOnSnapToTarget.h"

#include "core/states/States.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "ui/scroll/UISnapToTarget.h"
#include "ui/scroll/UISnapToTargetItems.h"

void UIChangeStateOnSnapToTarget::OnCreate()
{
    uISnapToTarget = Platform::Ref<UISnapToTarget>(Object().GetComponent<UISnapToTarget>());
    if (!uISnapToTarget) {
        Platform::Log::Warning("[UIChangeStateOnSnapToTarget] No UISnapToTarget on '" + Object().Name() + "'.",
                               &Object());
        enable = false;
        SetEnabled(false);
        return;
    }
    uISnapToTarget->onCenter.Subscribe(this, &UIChangeStateOnSnapToTarget::SetState);
}

void UIChangeStateOnSnapToTarget::SetState(Platform::SceneObject* item)
{
    // Tested on each event, since clearing enable does not end the subscription.
    if (!enable || !uISnapToTarget)
        return;
    // A null item ends in the warning too, like one without a holder.
    if (UIStateHolder* holder = item ? item->GetComponent<UIStateHolder>() : nullptr)
        States::ChangeState(holder->_strTargetState);
    else
        Platform::Log::Warning("[UIChangeStateOnSnapToTarget] Chose scroll view item does not contain a UIStateHolder.",
                               &Object());
}
