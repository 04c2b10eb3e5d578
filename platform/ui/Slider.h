#pragma once

#include "platform/ui/PointerHandler.h"
#include "platform/ui/ProgressBar.h"

namespace Platform::UI {

// A progress bar the player drags: a press or drag sets the value from where the pointer
// lies along the bar's background widget (the widget on the slider's own object).
class Slider : public ProgressBar, public PointerHandler {
public:
    PLATFORM_CLONEABLE(Slider)
    Slider() = default;
    Slider(const Slider& other) = default;

    // Sets the value from a screen point, through the first event camera.
    void SetFromScreenPoint(const Vec2& screen);

    void OnPress(bool pressed) override;
    void OnDrag(Vec2 delta) override;
    void OnDragEnd() override;
};

} // namespace Platform::UI
