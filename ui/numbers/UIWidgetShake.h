#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/math/Curve.h"
#include "platform/math/Vec3.h"

namespace Platform::UI {
class Widget;
}

// Shakes a widget about its start position in game time, the strength following a curve over
// the shake, then eases it back over half a second.
class UIWidgetShake : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UIWidgetShake)
    UIWidgetShake() = default;
    UIWidgetShake(const UIWidgetShake& other);

    Platform::Ref<Platform::UI::Widget> _uIWidget; // own widget when unset
    float _duration = 1.0f;
    float _magnitude = 1.0f;
    float _velocity = 1.0f;
    float keepCentered = 1.0f;
    Platform::Vec3 _shakePosition;
    Platform::Vec3 _startPosition;
    // Strength over the shake's normalised time.
    Platform::Curve _animationCurve = Platform::Curve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
    bool _isShaking = false;
    bool _isResetingPosition = false;

    // A shake already running is reset first.
    void Shake(float duration);
    void Reset();

    void OnStart() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    Platform::Routine ShakeRoutine();
    Platform::Routine ReturnRoutine();
};
