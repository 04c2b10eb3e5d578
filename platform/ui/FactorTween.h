#pragma once

#include "platform/ui/Tween.h"

#include <functional>

namespace Platform::UI {

// Hands the eased value between `from` and `to` to game code each frame.
class FactorTween : public Tween {
public:
    PLATFORM_CLONEABLE(FactorTween)
    FactorTween() = default;
    FactorTween(const FactorTween&) = default;

    float from = 0.0f, to = 1.0f;
    float Value() const { return m_value; }

    std::function<void(float value, bool isFinished)> onUpdate;

    static FactorTween* Begin(SceneObject& object, float duration, float from, float to,
                              std::function<void(float, bool)> onUpdate);

protected:
    void OnTweenUpdate(float factor, bool isFinished) override;

private:
    float m_value = 0.0f;
};

} // namespace Platform::UI
