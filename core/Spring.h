#pragma once

#include "platform/engine/Component.h"
#include "platform/math/Vec3.h"
#include "platform/render/MaterialProperties.h"

// Bends its object's mesh like a spring: a point follows the object's position through a damped
// spring each frame, and the lag, seen from the object, tilts the shader's up vector.
class Spring : public Platform::Component {
public:
    float Strength = 20.0f;
    float Dampening = 0.1f;
    float RotationMultiplier = 1.0f;
    float BendMinHeight = 0.0f;
    float BendMaxHeight = 0.3f;
    float Power = 1.0f;
    bool DrawGizmos = false;

    PLATFORM_CLONEABLE(Spring)

    void OnEnable() override;
    void OnUpdate() override;

    const Platform::Vec3& SpringPosition() const { return m_springPosition; }
    const Platform::Vec3& LocalSpringPosition() const { return m_localSpringPosition; }
    // The "_UpVector" this spring set last.
    const Platform::Vec4& UpVector() const { return m_upVector; }
    // One block shared by every spring: "_UpVector", "_BendMinHeight", "_BendMaxHeight".
    static Platform::MaterialPropertyBlock& PropertyBlock();

private:
    Platform::Vec3 m_springPosition;
    Platform::Vec3 m_localSpringPosition;
    Platform::Vec3 m_velocity;
    Platform::Vec4 m_upVector;
    int m_upVectorId = 0;
    int m_bendMinId = 0;
    int m_bendMaxId = 0;
};
