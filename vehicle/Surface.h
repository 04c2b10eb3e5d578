#pragma once

#include "platform/math/Vec3.h"

#include <cstdint>

namespace Ruvex {

enum class SurfaceType : int32_t { Asphalt = 0, Grass = 1, Sand = 2, Earth = 3, Snow = 4, Ice = 5 };

inline constexpr int kSurfaceTypeCount = 6;

// What a wheel reads of the ground under its tyre.
class IMaterial {
public:
    virtual ~IMaterial() = default;
    // Rolling resistance force = tyre load x this.
    virtual float rollFriction() const = 0;
    // Height range of the bump field, m.
    virtual float bumpMin() const = 0;
    virtual float bumpMax() const = 0;
    // Length of ground over which the bump field repeats, m.
    virtual float bumpScale() const = 0;
    // Grip factor multiplied into the tyre's grip.
    virtual float friction() const = 0;
    virtual SurfaceType surfaceType() const = 0;
};

// Used where a hit collider carries no surface description. One instance serves all wheels.
class DefaultSurfaceMaterial final : public IMaterial {
public:
    float rollFriction() const override { return 0.01f; }
    float bumpMin() const override { return 0.0f; }
    float bumpMax() const override { return 0.0f; }
    float bumpScale() const override { return 30.0f; }
    float friction() const override { return 1.0f; }
    SurfaceType surfaceType() const override { return SurfaceType::Asphalt; }

    static const DefaultSurfaceMaterial& Shared()
    {
        static const DefaultSurfaceMaterial instance;
        return instance;
    }
};

struct RayTraceInfo {
    Platform::Vec3 target;              // world hit point
    Platform::Vec3 normal;              // world hit normal
    const IMaterial* material = nullptr; // none when the hit has no surface description
    int userData = 0;

    void Clear() { *this = RayTraceInfo{}; }
};

// Finds the ground for the wheels: one segment per wheel per physics step.
class IRayTracer {
public:
    virtual ~IRayTracer() = default;
    // Traces from -> to (world) and fills info; false when nothing is hit.
    virtual bool RayTrace(const Platform::Vec3& from, const Platform::Vec3& to, RayTraceInfo& info) = 0;
    // A car's wheels at once: RayTrace(from[i], to[i], infos[i]) into hits[i], in order.
    virtual void RayTraceAll(const Platform::Vec3* from, const Platform::Vec3* to, int count, RayTraceInfo* infos,
                             bool* hits)
    {
        for (int i = 0; i < count; ++i) hits[i] = RayTrace(from[i], to[i], infos[i]);
    }
};

} // namespace Ruvex
