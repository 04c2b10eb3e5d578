#pragma once

#include "platform/math/Vec3.h"

namespace Platform {

// Axis-aligned box by centre and half-size.
struct Bounds {
    Vec3 center;
    Vec3 extents;

    constexpr Bounds() = default;
    // size is the full edge lengths.
    Bounds(const Vec3& center_, const Vec3& size) : center(center_), extents(size * 0.5f) {}
    static Bounds FromMinMax(const Vec3& min, const Vec3& max);

    Vec3 Size() const { return extents * 2.0f; }
    Vec3 Min() const { return center - extents; }
    Vec3 Max() const { return center + extents; }
    void SetMinMax(const Vec3& min, const Vec3& max);

    // Grows to include the point or box.
    void Encapsulate(const Vec3& point);
    void Encapsulate(const Bounds& other);
    // Grows every edge length by amount.
    void Expand(float amount);
    // Faces count as inside.
    bool Contains(const Vec3& point) const;
    // The point itself when inside, else the nearest point on the surface.
    Vec3 ClosestPoint(const Vec3& point) const;
    float SqrDistance(const Vec3& point) const;
    // Touching faces count as intersecting.
    bool Intersects(const Bounds& other) const;

    friend bool operator==(const Bounds& a, const Bounds& b) {
        return a.center == b.center && a.extents == b.extents;
    }
};

} // namespace Platform
