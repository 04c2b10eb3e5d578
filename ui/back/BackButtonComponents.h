#pragma once

#include "platform/engine/Component.h"
#include "platform/ui/PointerHandler.h"

// While enabled, takes every back press and does nothing with it, so that screens below it
// do not react.
class AndroidBackButtonBlocker : public Platform::Component {
public:
    PLATFORM_CLONEABLE(AndroidBackButtonBlocker)
    AndroidBackButtonBlocker() = default;
    AndroidBackButtonBlocker(const AndroidBackButtonBlocker& other) : Platform::Component(other) {}

    void OnEnable() override;
    void OnDisable() override;

private:
    void Swallow() {}
};

// While enabled, the back button hides the panel as the HidePanelOnClick of the same object
// would on a click, once.
class HidePanelOnClickBackButtonTrigger : public Platform::Component {
public:
    PLATFORM_CLONEABLE(HidePanelOnClickBackButtonTrigger)
    HidePanelOnClickBackButtonTrigger() = default;
    HidePanelOnClickBackButtonTrigger(const HidePanelOnClickBackButtonTrigger& other) : Platform::Component(other) {}

    void ProcessBack();
    void OnEnable() override;
    void OnDisable() override;
};

// Quits the application when clicked.
class UIQuitOnClick : public Platform::Component, public Platform::UI::PointerHandler {
public:
    PLATFORM_CLONEABLE(UIQuitOnClick)
    UIQuitOnClick() = default;
    UIQuitOnClick(const UIQuitOnClick& other) : Platform::Component(other) {}

    void OnClick() override;
};
