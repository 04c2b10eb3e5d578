#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

namespace Platform::UI {

class Widget;

enum class FillDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value from 0 to 1, optionally in steps, shown by a foreground widget: a filled sprite
// gets the value as its fill amount, any other widget is sized along the fill direction.
class ProgressBar : public Component {
public:
    PLATFORM_CLONEABLE(ProgressBar)
    ProgressBar() = default;
    ProgressBar(const ProgressBar& other);

    Ref<Widget> foreground;
    FillDirection fillDirection = FillDirection::LeftToRight;
    // 0 or 1: continuous; n > 1: the value snaps to n evenly spaced stops.
    int numberOfSteps = 0;

    // Raised after the value changed through SetValue or Set(..., true).
    Event<> onChange;
    // Raised when a drag of the bar (or of a scroll view it shows) ends.
    Event<> onDragFinished;

    float Value() const { return m_value; }
    void SetValue(float value) { Set(value, true); }
    // Clamps and snaps the value, updates the foreground, and notifies when asked and changed.
    void Set(float value, bool notify);
    // Redraws the foreground from the value.
    void ForceUpdate();

    // The bar whose change listeners are running, else null.
    static ProgressBar* Current();

    void RemapReferences(const CloneMap& map) override;
    void OnStart() override;

protected:
    virtual void OnValueChanged() {}

private:
    float m_value = 1.0f;
    int m_fullWidth = -1;
    int m_fullHeight = -1;
};

} // namespace Platform::UI
