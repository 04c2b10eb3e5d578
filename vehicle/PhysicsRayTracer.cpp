#include "vehicle/PhysicsRayTracer.h"

#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "vehicle/Material.h"

namespace Ruvex {

bool PhysicsRayTracer::RayTrace(const Platform::Vec3& from, const Platform::Vec3& to, RayTraceInfo& info)
{
    info.Clear();
    Platform::QueryFilter filter;
    filter.layerMask = m_layerMask;
    filter.ignoreBody = m_ownBody;
    std::optional<Platform::RaycastHit> hit = Platform::Physics::Linecast(from, to, filter);
    if (!hit) return false;
    info.target = hit->point;
    info.normal = hit->normal;
    if (hit->collider) {
        if (const Material* material = hit->collider->Object().GetComponent<Material>()) {
            info.material = material;
            info.userData = material->userData();
        }
    }
    return true;
}

} // namespace Ruvex
