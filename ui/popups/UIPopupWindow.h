#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "ui/popups/UIPopupWindowBase.h"

#include <string>

// Shows the one popup of each kind. Texts are shown as given (callers localise them, and escape
// outside text with Platform::UI::Markup::Escape). The returned handle is the routine that waits
// for the answer, for the caller's own routine to wait on; it is empty, with the popup set to
// none, when no popup of that kind is loaded.
class UIPopupWindow : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UIPopupWindow)
    UIPopupWindow() = default;
    UIPopupWindow(const UIPopupWindow&) = default;

    static Platform::Ref<UIOneButtonPopup>& s_obpOneButtonPopUp()
    {
        return Platform::PerEngineValue<UIOneButtonPopup, Platform::Ref<UIOneButtonPopup>>();
    }
    static Platform::Ref<UITwoButtonPopup>& s_tbpTwoButtonPopUp()
    {
        return Platform::PerEngineValue<UITwoButtonPopup, Platform::Ref<UITwoButtonPopup>>();
    }
    static Platform::Ref<UIThreeButtonPopup>& s_trpThreeButtonPopUp()
    {
        return Platform::PerEngineValue<UIThreeButtonPopup, Platform::Ref<UIThreeButtonPopup>>();
    }

    static Platform::RoutineHandle OneButton(const std::string& heading, const std::string& description,
                                             const std::string& option1, UIPopupWindowBase*& popup,
                                             UIPopupWindowBase::Callback callback = {});
    static Platform::RoutineHandle TwoButton(const std::string& heading, const std::string& description,
                                             const std::string& option1, const std::string& option2,
                                             UIPopupWindowBase*& popup, UIPopupWindowBase::Callback callback = {});
    static Platform::RoutineHandle ThreeButton(const std::string& heading, const std::string& description,
                                               const std::string& option1, const std::string& option2,
                                               const std::string& option3, UIPopupWindowBase*& popup,
                                               UIPopupWindowBase::Callback callback = {});

    // NO_SELECTION for none.
    static PopupReturnValue GetUserInput(const UIPopupWindowBase* popup);
};
