#include "ui/popups/UIPopupButton.h"

#include "platform/engine/SceneObject.h"
#include "ui/popups/UIPopupWindow.h"

#include <typeinfo>

void UIPopupButton::DetectPopupTarget()
{
    if (_putPopupTarget != PopupTarget::NOT_SELECTED)
        return;
    for (Platform::SceneObject* o = Object().ParentObject(); o != nullptr; o = o->ParentObject()) {
        auto* popup = o->GetComponent<UIPopupWindowBase>();
        if (popup == nullptr)
            continue;
        const std::type_info& type = typeid(*popup);
        if (type == typeid(UIOneButtonPopup))
            _putPopupTarget = PopupTarget::ONE_BUTTON_POPUP;
        else if (type == typeid(UITwoButtonPopup))
            _putPopupTarget = PopupTarget::TWO_BUTTON_POPUP;
        else if (type == typeid(UIThreeButtonPopup))
            _putPopupTarget = PopupTarget::THREE_BUTTON_POPUP;
        return;
    }
}

void UIPopupButton::OnClick()
{
    switch (_putPopupTarget) {
    case PopupTarget::ONE_BUTTON_POPUP: UIOneButtonPopup::s_prvPlayerSelection = _prvReturnValue; break;
    case PopupTarget::TWO_BUTTON_POPUP: UITwoButtonPopup::s_prvPlayerSelection = _prvReturnValue; break;
    case PopupTarget::THREE_BUTTON_POPUP: UIThreeButtonPopup::s_prvPlayerSelection = _prvReturnValue; break;
    default: break;
    }
}

void UIPopupTest::OnClick() { StartRoutine(RunPopups()); }

Platform::Routine UIPopupTest::RunPopups()
{
    UIPopupWindowBase* popup = nullptr;
    co_await UIPopupWindow::OneButton("TestHeading", "TestDescription", "TestOptions1", popup);
    if (UIPopupWindow::GetUserInput(popup) == PopupReturnValue::OPTION1)
        _bUserPressedLeButton = true;

    co_await UIPopupWindow::TwoButton("TestHeading", "TestDescription", "OK", "Cancel", popup);
    switch (UIPopupWindow::GetUserInput(popup)) {
    case PopupReturnValue::OPTION1:
        _bUserPressedLeButton = true;
        _bPlayerOK = true;
        break;
    case PopupReturnValue::OPTION2:
        _bUserPressedLeButton = true;
        _bPlayerCancel = true;
        break;
    default: break;
    }

    co_await UIPopupWindow::ThreeButton("TestHeading", "TestDescription", "Yes", "NO", "Cancel", popup);
    switch (UIPopupWindow::GetUserInput(popup)) {
    case PopupReturnValue::OPTION1:
        _bUserPressedLeButton = _bPlayerOK = _bPlayerCancel = false;
        break;
    case PopupReturnValue::OPTION2:
        _bUserPressedLeButton = true;
        _bPlayerOK = _bPlayerCancel = false;
        break;
    case PopupReturnValue::OPTION3:
        _bUserPressedLeButton = false;
        _bPlayerOK = _bPlayerCancel = true;
        break;
    default: break;
    }
}
