/*
 * Passes a press on its object to the alert above it. OnCreate finds that alert unless one was
 * set, and disables the component if there is none.
 */
#include "ui/alerts/UIAlertDismissOnPress.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/EventCamera.h"
#include "ui/alerts/UIAlert.h"

using namespace Platform;

void UIAlertDismissOnPress::OnCreate()
{
    if (!uIAlert) uIAlert = Ref<UIAlert>(Object().GetComponentInParent<UIAlert>(true));
    if (!uIAlert) {
        Log::Warning("[UIAlertDismissOnPress] No UIAlert found for '" + Object().Name() + "'.", &Object());
        SetEnabled(false);
    }
}

void UIAlertDismissOnPress::OnPress(bool pressed)
{
    // Releases are ignored, and so are presses while the pointer is over another object.
    if (!pressed || UI::EventCamera::HoveredObject() != &Object()) return;
    UIAlert* alert = uIAlert.Get();
    if (alert && alert->alertState < uIAlertState) alert->SetState(uIAlertState);
}

void UIAlertDismissOnPress::RemapReferences(const CloneMap& map) { uIAlert = map.Remap(uIAlert); }
