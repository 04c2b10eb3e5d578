/*
 * Keeps one callback per option from PresentDialoguepdate until the next call replaces them.
 * Button clicks, wired up in OnCreate, start the fade-out and then run the matching callback.
 */
#include "ui/popups/UISimpleDialogue.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Button.h"
#include "ui/transitions/UITransition.h"

// The callbacks are not copied, so a clone calls nothing until it is presented itself; its buttons
// are subscribed in its own OnCreate.
UISimpleDialogue::UISimpleDialogue(const UISimpleDialogue& other)
    : Component(other), OptionAButton(other.OptionAButton), OptionBButton(other.OptionBButton)
{
}

void UISimpleDialogue::RemapReferences(const Platform::CloneMap& map)
{
    OptionAButton = map.Remap(OptionAButton);
    OptionBButton = map.Remap(OptionBButton);
}

void UISimpleDialogue::OnCreate()
{
    if (OptionAButton)
        OptionAButton->onClick.Subscribe(this, &UISimpleDialogue::OnOptionAClicked);
    if (OptionBButton)
        OptionBButton->onClick.Subscribe(this, &UISimpleDialogue::OnOptionBClicked);
    // One missing button is enough for the warning; the other is still subscribed.
    if (!OptionAButton || !OptionBButton)
        Platform::Log::Warning("[UISimpleDialogue] '" + Object().Name() + "' is missing an option button.", &Object());
}

void UISimpleDialogue::PresentDialoguepdate(std::function<void()> onOptionA, std::function<void()> onOptionB)
{
    OnOptionA = std::move(onOptionA);
    OnOptionB = std::move(onOptionB);
    UITransition::FadeInPannel(&Object(), 0.1f, true);
}

void UISimpleDialogue::OnOptionAClicked()
{
    UITransition::FadeOutPannel(&Object(), 0.2f, true, true);
    // An empty callback is allowed; the option then just fades the dialogue out.
    if (OnOptionA)
        OnOptionA();
}

void UISimpleDialogue::OnOptionBClicked()
{
    UITransition::FadeOutPannel(&Object(), 0.2f, true, true);
    if (OnOptionB)
        OnOptionB();
}
