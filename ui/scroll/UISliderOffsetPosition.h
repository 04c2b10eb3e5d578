/*
 * Holds two settings, the offset and the axis, beside state that UpdatePosition fills in on its
 * first run.
 */
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math/Vec3.h"

namespace Platform::UI {
class ProgressBar;
class Widget;
} // namespace Platform::UI

// The values index the Vec3 in UpdatePosition, so they must stay within 0 to 2.
enum class TransformAxis { X = 0, Y = 1, Z = 2 };

// Moves a widget along one axis with a slider: value 0 gives -PositionOffset, 0.5 the start
// position, 1 +PositionOffset.
class UISliderOffsetPosition : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UISliderOffsetPosition)
    UISliderOffsetPosition() = default;
    // Copies the settings alone. A clone starts with initialised false, so it finds its own
    // slider, captures its own position and subscribes for itself.
    UISliderOffsetPosition(const UISliderOffsetPosition& other)
        : Component(other), PositionOffset(other.PositionOffset), PositionAxis(other.PositionAxis)
    {
    }

    float PositionOffset = 10.0f;
    TransformAxis PositionAxis = TransformAxis::X;
    Platform::Ref<Platform::UI::ProgressBar> slider;
    Platform::Ref<Platform::UI::Widget> widget;
    Platform::Vec3 position;
    bool initialised = false;

    void UpdatePosition();

    void OnEnable() override;
    void OnDestroy() override;
};
