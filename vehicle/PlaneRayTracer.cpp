#include "vehicle/PlaneRayTracer.h"

#include "vehicle/VehicleMath.h"

namespace Ruvex {

bool PlaneRayTracer::RayTrace(const Platform::Vec3& from, const Platform::Vec3& to, RayTraceInfo& info)
{
    info.Clear();
    float a = VehicleMath::Dot(from - m_point, m_normal);
    float b = VehicleMath::Dot(to - m_point, m_normal);
    // Only a segment that starts above the plane and reaches it hits.
    if (!(a >= 0.0f) || !(b <= 0.0f) || a == b) return false;
    float t = a / (a - b);
    info.target = from + (to - from) * t;
    info.normal = m_normal;
    info.material = m_material;
    info.userData = m_userData;
    return true;
}

} // namespace Ruvex
