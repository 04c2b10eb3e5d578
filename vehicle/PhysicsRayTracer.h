#pragma once

#include "platform/physics/RaycastHit.h"
#include "vehicle/Surface.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <typeinfo>

namespace Platform {
class Component;
class Rigidbody;
class SceneObject;
}

namespace Ruvex {

class Material;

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
    // One broadphase walk for the lines together (Physics::Linecasts).
    void RayTraceAll(const Platform::Vec3* from, const Platform::Vec3* to, int count, RayTraceInfo* infos,
                     bool* hits) override;

    std::uint32_t LayerMask() const { return m_layerMask; }

private:
    bool Fill(const std::optional<Platform::RaycastHit>& hit, RayTraceInfo& info);
    // The object's Material as SceneObject::GetComponent finds it. The answer for the last
    // object is kept with its components (each one's address and type): while they are the
    // same, so is the answer.
    const Ruvex::Material* MaterialOf(const Platform::SceneObject& object);

    static constexpr std::size_t kKeptComponents = 8;

    std::uint32_t m_layerMask;
    const Platform::Rigidbody* m_ownBody;
    const Platform::SceneObject* m_keptObject = nullptr;
    std::size_t m_keptCount = 0;
    const Platform::Component* m_keptComponents[kKeptComponents] = {};
    const std::type_info* m_keptTypes[kKeptComponents] = {};
    const Ruvex::Material* m_keptMaterial = nullptr;
};

} // namespace Ruvex
