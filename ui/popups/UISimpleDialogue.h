#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <functional>

namespace Platform::UI {
class Button;
}

// A two-option dialogue that fades in and calls the chosen option's callback as it fades out.
class UISimpleDialogue : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UISimpleDialogue)
    UISimpleDialogue() = default;
    UISimpleDialogue(const UISimpleDialogue& other);

    std::function<void()> OnOptionA, OnOptionB;
    Platform::Ref<Platform::UI::Button> OptionAButton, OptionBButton;

    void PresentDialoguepdate(std::function<void()> onOptionA, std::function<void()> onOptionB);
    void OnOptionAClicked();
    void OnOptionBClicked();

    void OnCreate() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};
