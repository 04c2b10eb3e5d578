/*
 * Runs a popup from showing to answer: ActivatePopup clears the old selection, activates the
 * object and polls GetUserInput once per frame until an answer is there. The answer travels
 * through the selection of the popup's class, and each of the three kinds has its own. Creation
 * registers the popup with UIPopupWindow and hides it, unless it is created by the very activation
 * that shows it.
 */
#include "ui/popups/UIPopupWindowBase.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Label.h"
#include "ui/popups/UIPopupWindow.h"

Platform::Routine UIPopupWindowBase::ActivatePopup(Callback callback)
{
    Platform::Log::Info("[UIPopupWindow] Activate Popup", &Object());
    // The concrete class's override resets the selection. Without that, an OPTION1 left from the
    // last showing would close the popup at the first check.
    OnPopup();
    while (true) {
        const PopupReturnValue answer = GetUserInput();
        if (answer != PopupReturnValue::NO_SELECTION) {
            // Stored before the callback runs, so the callback can already read it from the popup.
            _prvUserInput = answer;
            if (callback)
                callback(answer);
            // Last: closing deactivates the popup, which ends this routine.
            OnClose();
            co_return;
        }
        co_await Platform::Wait::NextFrame();
    }
}

void UIPopupWindowBase::OnPopup()
{
    // Activating a popup for the first time runs its OnCreate inside SetActive. The flag is up for
    // just that call, so that HideAtCreation does not undo the activation.
    m_opening = true;
    Object().SetActive(true);
    m_opening = false;
}

void UIPopupWindowBase::HideAtCreation()
{
    if (!m_opening)
        Object().SetActive(false);
}

void UIPopupWindowBase::OnClose() { Object().SetActive(false); }

void UIPopupWindowBase::SetLabel(const Platform::Ref<Platform::UI::Label>& label, const std::string& text)
{
    if (label)
        label->SetText(text);
}

// ---- one button

void UIOneButtonPopup::SetupPopup(const std::string& heading, const std::string& description,
                                  const std::string& option1)
{
    SetLabel(_lblHeading, heading);
    SetLabel(_lblDescription, description);
    SetLabel(_lblButton1, option1);
}

void UIOneButtonPopup::OnPopup()
{
    s_prvPlayerSelection = PopupReturnValue::NO_SELECTION;
    UIPopupWindowBase::OnPopup();
}

void UIOneButtonPopup::OnCreate()
{
    Platform::Log::Info("[UIPopupWindow] Store popup Value", &Object());
    // A popup of this kind created later takes the place of the one stored here.
    UIPopupWindow::s_obpOneButtonPopUp() = Platform::Ref<UIOneButtonPopup>(this);
    HideAtCreation();
}

// A copy starts with the source's label references; mapping them makes SetupPopup write into the
// copy's own labels. A new label field needs its line here too.
void UIOneButtonPopup::RemapReferences(const Platform::CloneMap& map)
{
    _lblHeading = map.Remap(_lblHeading);
    _lblDescription = map.Remap(_lblDescription);
    _lblButton1 = map.Remap(_lblButton1);
}

// ---- two buttons

void UITwoButtonPopup::SetupPopup(const std::string& heading, const std::string& description,
                                  const std::string& option1, const std::string& option2)
{
    SetLabel(_lblHeading, heading);
    SetLabel(_lblDescription, description);
    SetLabel(_lblButton1, option1);
    SetLabel(_lblButton2, option2);
}

void UITwoButtonPopup::OnPopup()
{
    // Resets this kind's selection only; the other two kinds keep theirs.
    s_prvPlayerSelection = PopupReturnValue::NO_SELECTION;
    UIPopupWindowBase::OnPopup();
}

void UITwoButtonPopup::OnCreate()
{
    UIPopupWindow::s_tbpTwoButtonPopUp() = Platform::Ref<UITwoButtonPopup>(this);
    HideAtCreation();
}

void UITwoButtonPopup::RemapReferences(const Platform::CloneMap& map)
{
    _lblHeading = map.Remap(_lblHeading);
    _lblDescription = map.Remap(_lblDescription);
    _lblButton1 = map.Remap(_lblButton1);
    _lblButton2 = map.Remap(_lblButton2);
}

// ---- three buttons

void UIThreeButtonPopup::SetupPopup(const std::string& heading, const std::string& description,
                                    const std::string& option1, const std::string& option2,
                                    const std::string& option3)
{
    SetLabel(_lblHeading, heading);
    SetLabel(_lblDescription, description);
    SetLabel(_lblButton1, option1);
    SetLabel(_lblButton2, option2);
    SetLabel(_lblButton3, option3);
}

void UIThreeButtonPopup::OnPopup()
{
    s_prvPlayerSelection = PopupReturnValue::NO_SELECTION;
    UIPopupWindowBase::OnPopup();
}

void UIThreeButtonPopup::OnCreate()
{
    Platform::Log::Info("[UIPopupWindow] store reference", &Object());
    UIPopupWindow::s_trpThreeButtonPopUp() = Platform::Ref<UIThreeButtonPopup>(this);
    // The reference is stored by now, so the hidden popup can later be shown without a search.
    HideAtCreation();
}

void UIThreeButtonPopup::RemapReferences(const Platform::CloneMap& map)
{
    _lblHeading = map.Remap(_lblHeading);
    _lblDescription = map.Remap(_lblDescription);
    _lblButton1 = map.Remap(_lblButton1);
    _lblButton2 = map.Remap(_lblButton2);
    _lblButton3 = map.Remap(_lblButton3);
}
