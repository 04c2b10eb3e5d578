#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/math/Bounds.h"
#include "platform/math/Vec3.h"
#include "platform/physics/PhysicsMaterial.h"
#include "platform/physics/RaycastHit.h"

namespace Platform {

class Rigidbody;

namespace PhysicsInternal {
class World;
struct ColliderRecord;
} // namespace PhysicsInternal

// A collision shape on its object. It belongs to the nearest enabled Rigidbody on its object
// or above it, else it is static. Its layer is its object's. Disabling it takes it out of the
// world (touching pairs end at once).
class Collider : public Component {
public:
    ~Collider() override;

    bool IsTrigger() const { return m_trigger; }
    // A trigger has no contact response and reports OnTrigger* instead of OnContact*.
    void SetTrigger(bool trigger);

    const PhysicsMaterial& Material() const { return m_material; }
    void SetMaterial(const PhysicsMaterial& material);

    // World-space box around the shape as the world holds it; empty at the object's
    // position while the collider is not in a world.
    ::Platform::Bounds Bounds() const;
    Rigidbody* AttachedRigidbody() const;

    // Against this collider only; none when it is not in a world or the ray misses.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance) const;
    std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance) const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider();
    Collider(const Collider& other);
    // Shape data changed: the world rebuilds the shape before its next use.
    void ShapeChanged();
    // Logs and returns false for a non-finite or negative value.
    bool CheckSize(float value, const char* call) const;
    bool CheckVector(const Vec3& value, const char* call) const;

private:
    friend class PhysicsInternal::World;

    PhysicsMaterial m_material;
    bool m_trigger = false;
    std::uint32_t m_shapeVersion = 0;
    std::weak_ptr<PhysicsInternal::World> m_world;
    PhysicsInternal::World* m_worldPointer = nullptr;  // what m_world points at while it lives
    PhysicsInternal::ColliderRecord* m_record = nullptr;

    PhysicsInternal::World* LiveWorld() const;
};

class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    BoxCollider(const BoxCollider&) = default;
    PLATFORM_CLONEABLE(BoxCollider)

    // In the object's local frame.
    Vec3 Center() const { return m_center; }
    void SetCenter(const Vec3& center);
    // Full edge lengths, local frame.
    Vec3 Size() const { return m_size; }
    void SetSize(const Vec3& size);

private:
    friend class PhysicsInternal::World;
    Vec3 m_center;
    Vec3 m_size{1.0f, 1.0f, 1.0f};
};

class SphereCollider : public Collider {
public:
    SphereCollider() = default;
    SphereCollider(const SphereCollider&) = default;
    PLATFORM_CLONEABLE(SphereCollider)

    Vec3 Center() const { return m_center; }
    void SetCenter(const Vec3& center);
    float Radius() const { return m_radius; }
    void SetRadius(float radius);

private:
    friend class PhysicsInternal::World;
    Vec3 m_center;
    float m_radius = 0.5f;
};

class CapsuleCollider : public Collider {
public:
    enum class Axis { X = 0, Y = 1, Z = 2 };

    CapsuleCollider() = default;
    CapsuleCollider(const CapsuleCollider&) = default;
    PLATFORM_CLONEABLE(CapsuleCollider)

    Vec3 Center() const { return m_center; }
    void SetCenter(const Vec3& center);
    float Radius() const { return m_radius; }
    void SetRadius(float radius);
    // End to end, caps included; never less than twice the radius in effect.
    float Height() const { return m_height; }
    void SetHeight(float height);
    Axis Direction() const { return m_direction; }
    void SetDirection(Axis axis);

private:
    friend class PhysicsInternal::World;
    Vec3 m_center;
    float m_radius = 0.5f;
    float m_height = 2.0f;
    Axis m_direction = Axis::Y;
};

// A triangle mesh in the object's local frame. Static only, unless convex: then its convex
// hull is used, which may also move with a Rigidbody. A non-convex mesh under a Rigidbody is
// treated as convex (with a warning).
class MeshCollider : public Collider {
public:
    MeshCollider() = default;
    MeshCollider(const MeshCollider&) = default;
    PLATFORM_CLONEABLE(MeshCollider)

    // Three indices per triangle. Bad indices or non-finite vertices refuse the mesh.
    bool SetMesh(std::vector<Vec3> vertices, std::vector<int> indices);
    const std::vector<Vec3>& Vertices() const { return *m_vertices; }
    const std::vector<int>& Indices() const { return *m_indices; }
    bool Convex() const { return m_convex; }
    void SetConvex(bool convex);

private:
    friend class PhysicsInternal::World;
    // Shared between copies: mesh data is never changed in place.
    std::shared_ptr<const std::vector<Vec3>> m_vertices = std::make_shared<std::vector<Vec3>>();
    std::shared_ptr<const std::vector<int>> m_indices = std::make_shared<std::vector<int>>();
    bool m_convex = false;
};

} // namespace Platform
