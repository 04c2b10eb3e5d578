#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

namespace Platform::UI {

class Selectable;

enum class NavigationMode { None = 0, Horizontal = 1, Vertical = 2, Automatic = 3, Explicit = 4 };

// Which control a controller's up, down, left and right move to.
struct Navigation {
    NavigationMode mode = NavigationMode::Automatic;
    Ref<Selectable> selectOnUp, selectOnDown, selectOnLeft, selectOnRight;
};

// A control of the second UI that can be switched non-interactable and navigated between.
class Selectable : public Component {
public:
    PLATFORM_CLONEABLE(Selectable)
    Selectable() = default;
    Selectable(const Selectable&) = default;

    bool interactable = true;
    Navigation navigation;

    // Interactable itself and under every canvas group above it.
    bool IsInteractable() const;
    void RemapReferences(const CloneMap& map) override;
};

// A slider of the second UI: value between a minimum and a maximum, optionally whole numbers.
class CanvasSlider : public Selectable {
public:
    PLATFORM_CLONEABLE(CanvasSlider)
    CanvasSlider() = default;
    CanvasSlider(const CanvasSlider& other) : Selectable(other), minValue(other.minValue), maxValue(other.maxValue),
                                              wholeNumbers(other.wholeNumbers), m_value(other.m_value) {}

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Event<float> onValueChanged;

    float Value() const { return m_value; }
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    float NormalizedValue() const;

private:
    void Set(float value, bool notify);
    float m_value = 0.0f;
};

} // namespace Platform::UI
