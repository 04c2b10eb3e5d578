#pragma once

#include "vehicle/Surface.h"

namespace Ruvex {

// Traces the wheels' rays against one infinite plane, for cars run without a physics scene.
class PlaneRayTracer final : public IRayTracer {
public:
    // The plane through point with the given unit normal; material may be none.
    explicit PlaneRayTracer(const Platform::Vec3& point = Platform::Vec3::Zero(),
                            const Platform::Vec3& normal = Platform::Vec3::Up(), const IMaterial* material = nullptr,
                            int userData = 0)
        : m_point(point), m_normal(normal), m_material(material), m_userData(userData)
    {
    }

    bool RayTrace(const Platform::Vec3& from, const Platform::Vec3& to, RayTraceInfo& info) override;

private:
    Platform::Vec3 m_point;
    Platform::Vec3 m_normal;
    const IMaterial* m_material;
    int m_userData;
};

} // namespace Ruvex
