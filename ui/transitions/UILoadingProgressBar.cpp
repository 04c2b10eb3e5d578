/*
 * Keeps one loading bar per engine in a slot and passes progress values on to its sprite and
 * slider, whichever of them are present. The static accessors go through that slot, which OnCreate
 * fills with the newest bar.
 */
#include "ui/transitions/UILoadingProgressBar.h"

#include "platform/engine/CloneMap.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"

UILoadingProgressBar::UILoadingProgressBar(const UILoadingProgressBar& other)
    : Platform::Component(other), sprite(other.sprite), _uisSlider(other._uisSlider), progress(other.progress)
{
}

float UILoadingProgressBar::s_fProgress()
{
    const UILoadingProgressBar* bar = Instance();
    return bar ? bar->progress : 0.0f;
}

void UILoadingProgressBar::Set_s_fProgress(float value)
{
    if (UILoadingProgressBar* bar = Instance())
        bar->SetProgress(value);
}

void UILoadingProgressBar::SetProgress(float value)
{
    progress = value;
    if (Platform::UI::Sprite* fill = sprite.Get())
        fill->SetFillAmount(value);
    if (Platform::UI::Slider* slider = _uisSlider.Get())
        slider->SetValue(value);
}

void UILoadingProgressBar::OnCreate() { Slot() = Platform::Ref<UILoadingProgressBar>(this); }

void UILoadingProgressBar::OnDestroy()
{
    // A newer bar may have taken the slot since; an older one going away must not clear it.
    if (Slot().Get() == this)
        Slot().Reset();
}

void UILoadingProgressBar::RemapReferences(const Platform::CloneMap& map)
{
    sprite = map.Remap(sprite);
    _uisSlider = map.Remap(_uisSlider);
}
