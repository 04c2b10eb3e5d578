#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/math/Vec3.h"

// Turns its object about its local z axis to face the main camera, updatePerSecond times a
// second of real time while enabled (billboards that stay upright on their parent).
class LookAtCamera : public Platform::Component {
public:
    PLATFORM_CLONEABLE(LookAtCamera)
    LookAtCamera() = default;
    LookAtCamera(const LookAtCamera&) = default;

    float angleOffset = 0.0f;
    float updatePerSecond = 15.0f;

    // The local z angle, in degrees, that faces a camera at cameraPosition.
    static float FacingAngle(const Platform::Vec3& objectPosition, const Platform::Vec3& forward,
                             const Platform::Vec3& parentUp, const Platform::Vec3& cameraPosition, float angleOffset);
    // One turn toward the main camera; nothing without one.
    void Face();

    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Routine Follow();
};
