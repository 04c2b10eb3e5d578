#pragma once

#include "platform/ui/Tween.h"

namespace Platform::UI {
class ProgressBar;
class Table;
} // namespace Platform::UI

// Moves the value of the slider on its object; can keep the table above it laid out.
class TweenProgressBarValue : public Platform::UI::Tween {
public:
    PLATFORM_CLONEABLE(TweenProgressBarValue)
    TweenProgressBarValue() = default;
    TweenProgressBarValue(const TweenProgressBarValue& other)
        : Tween(other), from(other.from), to(other.to), updateTable(other.updateTable)
    {
    }

    float from = 0.0f;
    float to = 1.0f;
    bool updateTable = false;
    Platform::Ref<Platform::UI::ProgressBar> _uipProgressBar;
    Platform::Ref<Platform::UI::Table> mTable;

    // The slider's value now (0 without a slider).
    float Value();
    void SetValue(float value);

    // From the current value to `target` over `duration`; 0 or less applies it at once.
    static TweenProgressBarValue* Begin(Platform::SceneObject& object, float duration, float target);

    void SetStartToCurrentValue() { from = Value(); }
    void SetEndToCurrentValue() { to = Value(); }
    void SetCurrentValueToStart() { SetValue(from); }
    void SetCurrentValueToEnd() { SetValue(to); }

protected:
    void OnTweenUpdate(float factor, bool isFinished) override;

private:
    Platform::UI::ProgressBar* Bar();
};
