/*
 * Each update moves a world-space point toward the object's position, turns it into the object's
 * local space and derives from it the tilt that goes into the shared property block. OnEnable has
 * to run first: it looks up the property ids and starts the point on the object, so there is no
 * lag at the start.
 */
#include "core/Spring.h"

#include "core/HelperMethods.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/math/Scalar.h"

#include <algorithm>
#include <cmath>

using Platform::Vec3;

Platform::MaterialPropertyBlock& Spring::PropertyBlock()
{
    static Platform::MaterialPropertyBlock block;
    return block;
}

void Spring::OnEnable()
{
    m_upVectorId = Platform::MaterialProperties::PropertyToId("_UpVector");
    m_bendMinId = Platform::MaterialProperties::PropertyToId("_BendMinHeight");
    m_bendMaxId = Platform::MaterialProperties::PropertyToId("_BendMaxHeight");
    m_springPosition = GetTransform().Position();
    m_localSpringPosition = Vec3::Zero();
}

void Spring::OnUpdate()
{
    const float dt = Platform::Time::DeltaTime();
    const Vec3 target = GetTransform().Position();
    m_springPosition = {HelperMethods::Spring(m_springPosition.x, target.x, m_velocity.x, Strength, Dampening, dt),
                        HelperMethods::Spring(m_springPosition.y, target.y, m_velocity.y, Strength, Dampening, dt),
                        HelperMethods::Spring(m_springPosition.z, target.z, m_velocity.z, Strength, Dampening, dt)};
    const Vec3 p = GetTransform().InverseTransformPoint(m_springPosition);
    m_localSpringPosition = p;
    // At rest p is zero: with RotationMultiplier 1 the cosine is about 0, so the 0.2 floor applies
    // and up is (0, 0.2, 0). The floor keeps y positive when the cosine goes negative.
    const float bend = std::cos(std::sqrt(p.x * p.x + 1.0f + p.z * p.z) * Platform::kPi * 0.5f * RotationMultiplier);
    const Vec3 up = Vec3(-p.x, 1.0f, -p.z) * std::max(0.2f, bend);
    m_upVector = {up.x, up.y, up.z, 0.0f};
    Platform::MaterialPropertyBlock& block = PropertyBlock();
    block.SetVector(m_upVectorId, m_upVector);
    block.SetFloat(m_bendMinId, BendMinHeight);
    block.SetFloat(m_bendMaxId, BendMaxHeight);
}
