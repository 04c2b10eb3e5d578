/*
 * Keeps a collider's settings and its link to the physics world in step. OnEnable records the
 * world and registers the collider, and OnDisable undoes both in reverse. Calls that need the
 * world go through LiveWorld, which answers null when the collider has no record or the world is
 * gone, so setters still work on a disabled collider. Shape setters validate, store, then call
 * ShapeChanged, which raises the version and tells a live world.
 */
#include "platform/physics/Collider.h"

#include <cmath>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/bullet/World.h"

namespace Platform {

namespace {

// The object is passed to the log as well as named in the text, so the message stays tied to its
// source.
void Refuse(const Collider& c, const char* call, const std::string& what) {
    Log::Error(std::string("[Physics] ") + c.TypeName() + "." + call + " refused " + what + " on '" +
                   c.Object().Name() + "'",
               &c.Object());
}

bool FiniteMaterial(const PhysicsMaterial& m) {
    return std::isfinite(m.dynamicFriction) && std::isfinite(m.staticFriction) && std::isfinite(m.bounciness) &&
           m.dynamicFriction >= 0.0f && m.staticFriction >= 0.0f && m.bounciness >= 0.0f;
}

} // namespace

Collider::Collider() = default;

// Shape settings are copied; the world link is not.
Collider::Collider(const Collider& o) : Component(o), m_material(o.m_material), m_trigger(o.m_trigger) {}

// Covers a collider destroyed while still registered. After OnDisable the record is null, so
// nothing is removed twice.
Collider::~Collider() {
    if (auto* w = LiveWorld(); w != nullptr && m_record != nullptr)
        w->RemoveCollider(*this);
}

// m_worldPointer may dangle once the world dies, so it must be read through this check and not
// directly.
PhysicsInternal::World* Collider::LiveWorld() const {
    // Asked on every call: whether the world is still there needs no lock, only a look.
    if (m_record == nullptr || m_world.expired())
        return nullptr;
    return m_worldPointer;
}

void Collider::OnEnable() {
    PhysicsWorld& world = PhysicsWorld::For(Object().GetEngine());
    m_world = world.Shared();
    m_worldPointer = &world.Internal();
    // The world link is set before registering, so LiveWorld can answer as soon as m_record is
    // filled in. This method does not set m_record itself.
    world.Internal().AddCollider(*this);
}

void Collider::OnDisable() {
    // Removal comes first because LiveWorld needs the record and the weak pointer that the next
    // lines clear.
    if (auto* w = LiveWorld())
        w->RemoveCollider(*this);
    m_record = nullptr;
    m_world.reset();
    m_worldPointer = nullptr;
}

void Collider::ShapeChanged() {
    // The version rises even without a live world, so changes made while disabled are still
    // counted.
    ++m_shapeVersion;
    if (auto* w = LiveWorld())
        w->ShapeChanged();
}

bool Collider::CheckSize(float value, const char* call) const {
    // Zero passes; NaN, infinity and negatives are refused, and the caller must then leave its
    // field unchanged.
    if (std::isfinite(value) && value >= 0.0f)
        return true;
    Refuse(*this, call, "the value " + std::to_string(value));
    return false;
}

bool Collider::CheckVector(const Vec3& value, const char* call) const {
    if (PhysicsInternal::IsFinite(value))
        return true;
    Refuse(*this, call, "a non-finite value");
    return false;
}

void Collider::SetTrigger(bool trigger) {
    // Setting the same value again must not trigger a shape rebuild.
    if (trigger == m_trigger)
        return;
    m_trigger = trigger;
    // The record exists only while registered, so a disabled collider just stores the flag.
    if (m_record != nullptr)
        m_record->resolved = false;
    ShapeChanged();
}

void Collider::SetMaterial(const PhysicsMaterial& material) {
    if (!FiniteMaterial(material)) {
        Refuse(*this, "SetMaterial", "a material with non-finite or negative values");
        return;
    }
    // No ShapeChanged here: the material is not shape data, so m_shapeVersion stays put.
    m_material = material;
}

Bounds Collider::Bounds() const {
    if (auto* w = LiveWorld())
        return w->ColliderBounds(*this);
    // The full qualification is needed because inside Collider the plain name Bounds means this
    // method.
    return ::Platform::Bounds(GetTransform().Position(), Vec3::Zero());
}

Rigidbody* Collider::AttachedRigidbody() const {
    if (auto* w = LiveWorld()) {
        // Refresh runs before the record is read, so the body link reflects pending changes. A
        // record without a body gives null.
        w->Refresh();
        return m_record->body != nullptr ? m_record->body->owner : nullptr;
    }
    return nullptr;
}

std::optional<RaycastHit> Collider::Raycast(const Ray& ray, float maxDistance) const {
    return Raycast(ray.origin, ray.direction, maxDistance);
}

std::optional<RaycastHit> Collider::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance) const {
    if (auto* w = LiveWorld())
        return w->RaycastCollider(*this, origin, direction, maxDistance);
    return std::nullopt;
}

// ---------------------------------------------------------------- shapes

void BoxCollider::SetCenter(const Vec3& center) {
    if (!CheckVector(center, "SetCenter"))
        return;
    m_center = center;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vec3& size) {
    if (!CheckVector(size, "SetSize"))
        return;
    m_size = size;
    ShapeChanged();
}

void SphereCollider::SetCenter(const Vec3& center) {
    if (!CheckVector(center, "SetCenter"))
        return;
    m_center = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    if (!CheckSize(radius, "SetRadius"))
        return;
    m_radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetCenter(const Vec3& center) {
    if (!CheckVector(center, "SetCenter"))
        return;
    m_center = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    if (!CheckSize(radius, "SetRadius"))
        return;
    m_radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (!CheckSize(height, "SetHeight"))
        return;
    // Stored as given, even below twice the radius: with radius 0.5, a height of 0.4 is kept as
    // 0.4.
    m_height = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(Axis axis) {
    m_direction = axis;
    ShapeChanged();
}

bool MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<int> indices) {
    // 7 indices leave a remainder of 1 and are refused; an empty list passes.
    if (indices.size() % 3 != 0) {
        Log::Error("[Physics] MeshCollider.SetMesh refused " + std::to_string(indices.size()) +
                       " indices (not whole triangles) on '" + Object().Name() + "'",
                   &Object());
        return false;
    }
    // The sign is tested before the cast, since a negative int would turn into a huge size_t. With
    // 4 vertices, the valid indices are 0..3.
    for (int i : indices)
        if (i < 0 || static_cast<std::size_t>(i) >= vertices.size()) {
            Log::Error("[Physics] MeshCollider.SetMesh refused the index " + std::to_string(i) + " for " +
                           std::to_string(vertices.size()) + " vertices on '" + Object().Name() + "'",
                       &Object());
            return false;
        }
    for (const Vec3& v : vertices)
        if (!CheckVector(v, "SetMesh"))
            return false;
    // Nothing is stored until every check has passed, so a refused mesh leaves the old one whole.
    // New vectors are made rather than edited because copies of this collider may share the old
    // ones.
    m_vertices = std::make_shared<const std::vector<Vec3>>(std::move(vertices));
    m_indices = std::make_shared<const std::vector<int>>(std::move(indices));
    ShapeChanged();
    return true;
}

void MeshCollider::SetConvex(bool convex) {
    m_convex = convex;
    ShapeChanged();
}

} // namespace Platform
