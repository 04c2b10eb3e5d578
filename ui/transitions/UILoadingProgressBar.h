#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"

namespace Platform::UI {
class Slider;
class Sprite;
} // namespace Platform::UI

// Shows the progress of a level load on a filled sprite and a slider.
class UILoadingProgressBar : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UILoadingProgressBar)
    UILoadingProgressBar() = default;
    UILoadingProgressBar(const UILoadingProgressBar& other);

    Platform::Ref<Platform::UI::Sprite> sprite;
    Platform::Ref<Platform::UI::Slider> _uisSlider;
    float progress = 0.0f;

    static UILoadingProgressBar* Instance() { return Slot().Get(); }
    // The bar's progress, 0 without a bar; setting it without a bar does nothing.
    static float s_fProgress();
    static void Set_s_fProgress(float value);

    float Progress() const { return progress; }
    void SetProgress(float value);

    void OnCreate() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    static Platform::Ref<UILoadingProgressBar>& Slot()
    {
        return Platform::PerEngineValue<UILoadingProgressBar, Platform::Ref<UILoadingProgressBar>>();
    }
};
