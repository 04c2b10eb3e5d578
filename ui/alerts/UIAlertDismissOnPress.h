#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/PointerHandler.h"
#include "ui/alerts/UIAlertTypes.h"

class UIAlert;

// On a pressable part of an alert: a press on it sends the alert on to a later state, never back.
class UIAlertDismissOnPress : public Platform::Component, public Platform::UI::PointerHandler {
public:
    PLATFORM_CLONEABLE(UIAlertDismissOnPress)
    UIAlertDismissOnPress() = default;
    UIAlertDismissOnPress(const UIAlertDismissOnPress&) = default;

    Platform::Ref<UIAlert> uIAlert; // from the parents when unset
    UIAlertState uIAlertState = UIAlertState::Exiting;

    void OnCreate() override;
    void OnPress(bool pressed) override;
    void RemapReferences(const Platform::CloneMap& map) override;
};
