#include "platform/math/Bounds.h"

#include <cmath>

namespace Platform {

Bounds Bounds::FromMinMax(const Vec3& min, const Vec3& max) {
    Bounds b;
    b.SetMinMax(min, max);
    return b;
}

void Bounds::SetMinMax(const Vec3& min, const Vec3& max) {
    extents = (max - min) * 0.5f;
    center = min + extents;
}

void Bounds::Encapsulate(const Vec3& point) { SetMinMax(Vec3::Min(Min(), point), Vec3::Max(Max(), point)); }

void Bounds::Encapsulate(const Bounds& other) {
    SetMinMax(Vec3::Min(Min(), other.Min()), Vec3::Max(Max(), other.Max()));
}

void Bounds::Expand(float amount) { extents += Vec3(amount, amount, amount) * 0.5f; }

bool Bounds::Contains(const Vec3& p) const {
    Vec3 lo = Min(), hi = Max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

Vec3 Bounds::ClosestPoint(const Vec3& p) const {
    Vec3 lo = Min(), hi = Max();
    return {Clamp(p.x, lo.x, hi.x), Clamp(p.y, lo.y, hi.y), Clamp(p.z, lo.z, hi.z)};
}

float Bounds::SqrDistance(const Vec3& p) const { return (ClosestPoint(p) - p).SqrMagnitude(); }

bool Bounds::Intersects(const Bounds& o) const {
    Vec3 a0 = Min(), a1 = Max(), b0 = o.Min(), b1 = o.Max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

} // namespace Platform
