#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/PerEngineStatic.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Platform::UI {
class Label;
}

enum class PopupReturnValue : int32_t { NO_SELECTION = 0, OPTION1 = 1, OPTION2 = 2, OPTION3 = 3, CANCEL = 4 };

// Base of the modal popups. A popup is inactive except while shown; a routine started on it
// waits, checking once per frame, until a button of the popup writes an answer into the
// popup class's selection, then hands the answer to the caller and closes the popup.
class UIPopupWindowBase : public Platform::Component {
public:
    using Callback = std::function<void(PopupReturnValue)>;

    PopupReturnValue _prvUserInput = PopupReturnValue::NO_SELECTION; // the answer it closed with

    // The waiting routine; the callback (may be empty) gets the answer.
    virtual Platform::Routine ActivatePopup(Callback callback);
    virtual PopupReturnValue GetUserInput() const { return PopupReturnValue::NO_SELECTION; }
    // Shows the popup (activates its object).
    virtual void OnPopup();
    // Hides it.
    virtual void OnClose();

protected:
    UIPopupWindowBase() = default;
    UIPopupWindowBase(const UIPopupWindowBase&) = default;
    // Writes a text into a label that is set; a missing label is skipped.
    static void SetLabel(const Platform::Ref<Platform::UI::Label>& label, const std::string& text);
    // At creation: the popup hides itself, unless it is being shown (a popup first found
    // inactive is created by the activation that shows it).
    void HideAtCreation();

private:
    bool m_opening = false;
};

class UIOneButtonPopup : public UIPopupWindowBase {
public:
    PLATFORM_CLONEABLE(UIOneButtonPopup)
    UIOneButtonPopup() = default;
    UIOneButtonPopup(const UIOneButtonPopup&) = default;

    // The answer of the popup of this class now shown.
    static inline PerEngineStatic<struct PopupSelectionTag1, PopupReturnValue, PopupReturnValue::NO_SELECTION> s_prvPlayerSelection;

    Platform::Ref<Platform::UI::Label> _lblHeading, _lblDescription, _lblButton1;

    void SetupPopup(const std::string& heading, const std::string& description, const std::string& option1);

    PopupReturnValue GetUserInput() const override { return s_prvPlayerSelection; }
    void OnPopup() override;
    void OnCreate() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};

class UITwoButtonPopup : public UIPopupWindowBase {
public:
    PLATFORM_CLONEABLE(UITwoButtonPopup)
    UITwoButtonPopup() = default;
    UITwoButtonPopup(const UITwoButtonPopup&) = default;

    static inline PerEngineStatic<struct PopupSelectionTag2, PopupReturnValue, PopupReturnValue::NO_SELECTION> s_prvPlayerSelection;

    Platform::Ref<Platform::UI::Label> _lblHeading, _lblDescription, _lblButton1, _lblButton2;

    void SetupPopup(const std::string& heading, const std::string& description, const std::string& option1,
                    const std::string& option2);

    PopupReturnValue GetUserInput() const override { return s_prvPlayerSelection; }
    void OnPopup() override;
    void OnCreate() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};

class UIThreeButtonPopup : public UIPopupWindowBase {
public:
    PLATFORM_CLONEABLE(UIThreeButtonPopup)
    UIThreeButtonPopup() = default;
    UIThreeButtonPopup(const UIThreeButtonPopup&) = default;

    static inline PerEngineStatic<struct PopupSelectionTag3, PopupReturnValue, PopupReturnValue::NO_SELECTION> s_prvPlayerSelection;

    Platform::Ref<Platform::UI::Label> _lblHeading, _lblDescription, _lblButton1, _lblButton2, _lblButton3;

    void SetupPopup(const std::string& heading, const std::string& description, const std::string& option1,
                    const std::string& option2, const std::string& option3);

    PopupReturnValue GetUserInput() const override { return s_prvPlayerSelection; }
    void OnPopup() override;
    void OnCreate() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};
