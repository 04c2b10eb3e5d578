#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/ui/PointerHandler.h"
#include "ui/popups/UIPopupWindowBase.h"

#include <cstdint>

enum class PopupTarget : int32_t { NOT_SELECTED = 0, ONE_BUTTON_POPUP = 1, TWO_BUTTON_POPUP = 2, THREE_BUTTON_POPUP = 3 };

// A button inside a popup: a click writes its answer for the popup's waiting routine.
class UIPopupButton : public Platform::Component, public Platform::UI::PointerHandler {
public:
    PLATFORM_CLONEABLE(UIPopupButton)
    UIPopupButton() = default;
    UIPopupButton(const UIPopupButton&) = default;

    PopupTarget _putPopupTarget = PopupTarget::NOT_SELECTED;
    PopupReturnValue _prvReturnValue = PopupReturnValue::NO_SELECTION;

    // The layout tool's step: an unset target takes the kind of the first popup above the
    // button (from its parent up); another class, or none, leaves it unset.
    void DetectPopupTarget();

    void OnClick() override;
};

// Exercises the three popups in turn and records the answers.
class UIPopupTest : public Platform::Component, public Platform::UI::PointerHandler {
public:
    PLATFORM_CLONEABLE(UIPopupTest)
    UIPopupTest() = default;
    UIPopupTest(const UIPopupTest&) = default;

    bool _bUserPressedLeButton = false;
    bool _bPlayerOK = false;
    bool _bPlayerCancel = false;

    void OnClick() override;

private:
    Platform::Routine RunPopups();
};
