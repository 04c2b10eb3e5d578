#pragma once

#include "vehicle/Surface.h"

#include <cstdint>

namespace Platform {
class Rigidbody;
}

namespace Ruvex {

// The car's ray tracer over the engine's physics: a line cast against the colliders of the
// layer mask, never against the car's own body. The hit object's Material, when it has
// one, describes the surface.
class PhysicsRayTracer final : public IRayTracer {
public:
    explicit PhysicsRayTracer(std::uint32_t layerMask, const Platform::Rigidbody* ownBody = nullptr)
        : m_layerMask(layerMask), m_ownBody(ownBody)
    {
    }

    bool RayTrace(const Platform::Vec3& from, const Platform::Vec3& to, RayTraceInfo& info) override;

    std::uint32_t LayerMask() const { return m_layerMask; }

private:
    std::uint32_t m_layerMask;
    const Platform::Rigidbody* m_ownBody;
};

} // namespace Ruvex
