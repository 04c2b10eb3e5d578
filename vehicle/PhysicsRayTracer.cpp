/*
 * Casts wheel segments through the physics engine and converts each hit into the surface data the
 * wheels read. Single and batched casts share the same filter and the same material lookup. That
 * lookup keeps its last answer in members, so one tracer must not be used by two threads at once.
 */
#include "vehicle/PhysicsRayTracer.h"

#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "vehicle/Material.h"
#include "vehicle/Unbuilt.h"

#include <new>

namespace Ruvex {

bool PhysicsRayTracer::RayTrace(const Platform::Vec3& from, const Platform::Vec3& to, RayTraceInfo& info)
{
    Platform::QueryFilter filter;
    filter.layerMask = m_layerMask;
    filter.ignoreBody = m_ownBody;
    return Fill(Platform::Physics::Linecast(from, to, filter), info);
}

void PhysicsRayTracer::RayTraceAll(const Platform::Vec3* from, const Platform::Vec3* to, int count, RayTraceInfo* infos,
                                   bool* hits)
{
    constexpr int kMaxLines = 8;
    // The stack buffer has eight slots; a ninth line sends the whole batch to the base class
    // instead.
    if (count > kMaxLines) {
        IRayTracer::RayTraceAll(from, to, count, infos, hits);
        return;
    }
    Platform::QueryFilter filter;
    filter.layerMask = m_layerMask;
    filter.ignoreBody = m_ownBody;
    Unbuilt<std::optional<Platform::RaycastHit>, kMaxLines> built;
    std::optional<Platform::RaycastHit>* found = built.at;
    // Only the first count slots are constructed, so nothing may read beyond them.
    for (int i = 0; i < count; ++i) new (&found[i]) std::optional<Platform::RaycastHit>;
    Platform::Physics::Linecasts(from, to, count, filter, found);
    // The wheels mostly stand on one collider: its material is looked up once for them all.
    const Platform::Collider* seen = nullptr;
    const Material* seenMaterial = nullptr;
    for (int i = 0; i < count; ++i) {
        RayTraceInfo& info = infos[i];
        // Cleared before the hit test, so a miss or a hit without a material shows nothing from an
        // earlier trace.
        info.Clear();
        hits[i] = found[i].has_value();
        if (!hits[i]) continue;
        const Platform::RaycastHit& hit = *found[i];
        info.target = hit.point;
        info.normal = hit.normal;
        // Still a hit: the point and normal are already filled in, just without a material.
        if (!hit.collider) continue;
        // Colliders A, A, B, B cost two lookups, while A, B, A, B cost four. A null material is
        // remembered too, so a bare collider is not searched again for the next wheel.
        if (hit.collider != seen) {
            seen = hit.collider;
            seenMaterial = MaterialOf(hit.collider->Object());
        }
        if (seenMaterial) {
            info.material = seenMaterial;
            info.userData = seenMaterial->userData();
        }
    }
}

bool PhysicsRayTracer::Fill(const std::optional<Platform::RaycastHit>& hit, RayTraceInfo& info)
{
    info.Clear();
    if (!hit) return false;
    info.target = hit->point;
    info.normal = hit->normal;
    if (hit->collider) {
        if (const Material* material = MaterialOf(hit->collider->Object())) {
            info.material = material;
            info.userData = material->userData();
        }
    }
    return true;
}

const Material* PhysicsRayTracer::MaterialOf(const Platform::SceneObject& object)
{
    const auto& components = object.Components();
    const std::size_t count = components.size();
    if (&object == m_keptObject && count == m_keptCount) {
        bool same = true;
        for (std::size_t i = 0; i < count && same; ++i) {
            const Platform::Component* c = components[i].get();
            // Kept pointers are never null, so the address comparison fails first on a null
            // component and typeid is not reached. The type is compared as well because a new
            // component may reuse an old address.
            same = c == m_keptComponents[i] && &typeid(*c) == m_keptTypes[i];
        }
        if (same) return m_keptMaterial;
    }
    const Material* found = object.GetComponent<Material>();
    // Forgotten before the refill, because the loop can stop at a null component with the arrays
    // half written. An object with more than eight components also leaves this null and is
    // searched each time.
    m_keptObject = nullptr;
    if (count <= kKeptComponents) {
        for (std::size_t i = 0; i < count; ++i) {
            const Platform::Component* c = components[i].get();
            if (!c) return found;
            m_keptComponents[i] = c;
            m_keptTypes[i] = &typeid(*c);
        }
        m_keptObject = &object;
        m_keptCount = count;
        m_keptMaterial = found;
    }
    return found;
}

} // namespace Ruvex
