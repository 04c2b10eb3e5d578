/*
 * Turns a collider and a scale into a Bullet shape with its volume, and works out the world box of
 * a collider without building a shape. Both paths find the collider's kind by dynamic_cast and
 * measure it with the absolute scale. Neither adds the collider's own center: ShapeCenter returns
 * it, and the pose given to ShapeBounds must already include it, since its origin is taken as the
 * middle of a box, sphere or capsule. An unknown kind gets no shape, a zero center and a box of no
 * size.
 */
#include "platform/physics/bullet/Shapes.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btTriangleMesh.h>
#include <LinearMath/btConvexHullComputer.h>

#include "platform/physics/Collider.h"
#include "platform/physics/bullet/Convert.h"

namespace Platform::PhysicsInternal {

namespace {

// Smallest half extent or radius, so that a box, sphere or capsule scaled to zero still has some
// size.
constexpr float kMinExtent = 1e-4f;
constexpr float kBoxMargin = 0.04f;
// Hulls grow by their margin; keep it small so they stay close to the mesh.
constexpr float kHullMargin = 0.01f;
constexpr float kPi = 3.14159265358979f;

Vec3 Abs(const Vec3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

float MaxOf(const Vec3& v) { return std::max(v.x, std::max(v.y, v.z)); }

// Radius scale and length scale of a capsule along its axis.
void CapsuleScales(int axis, const Vec3& s, float& radiusScale, float& lengthScale) {
    // For axis 1 and a scale of (2, 3, 1) the length scale is 3 and the radius scale is max(1, 2)
    // = 2. The cross section has to stay round, so the larger of the two wins.
    lengthScale = s[axis];
    radiusScale = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
}

// Adds the signed volumes of the tetrahedra between the origin and each triangle; in a closed mesh
// with consistent winding the parts outside it cancel. The triangle (1, 0, 0), (0, 1, 0), (0, 0,
// 1) adds 1, which over 6 is the volume of that corner. The absolute value makes the winding's
// direction irrelevant, and an incomplete last triple is skipped.
float MeshVolume(const std::vector<Vec3>& v, const std::vector<int>& idx) {
    double sum = 0.0;
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        const Vec3& a = v[idx[i]];
        const Vec3& b = v[idx[i + 1]];
        const Vec3& c = v[idx[i + 2]];
        sum += Vec3::Dot(a, Vec3::Cross(b, c));
    }
    return static_cast<float>(std::fabs(sum) / 6.0);
}

} // namespace

// `forceConvex` matters to mesh colliders alone. A mesh without vertices or with fewer than three
// indices returns with no shape set, so callers must allow for that.
BuiltShape BuildShape(const Collider& collider, const Vec3& scaleIn, bool forceConvex) {
    BuiltShape out;
    Vec3 s = Abs(scaleIn);
    if (auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        Vec3 half = Vec3::Scale(Abs(box->Size()), s) * 0.5f;
        half = Vec3::Max(half, Vec3(kMinExtent, kMinExtent, kMinExtent));
        auto shape = std::make_unique<btBoxShape>(ToBt(half));
        // A smallest half extent of 0.05 gives a margin of 0.025; from 0.08 up it is kBoxMargin.
        float smallest = std::min(half.x, std::min(half.y, half.z));
        // A thin box keeps its true size: the margin sits inside it.
        shape->setMargin(std::min(kBoxMargin, smallest * 0.5f));
        shape->initializePolyhedralFeatures();
        out.volume = 8.0f * half.x * half.y * half.z;
        out.shape = std::move(shape);
    } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        float r = std::max(kMinExtent, std::fabs(sphere->Radius()) * MaxOf(s));
        out.shape = std::make_unique<btSphereShape>(r);
        out.volume = 4.0f / 3.0f * kPi * r * r * r;
    } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        int axis = static_cast<int>(capsule->Direction());
        float rs = 1.0f;
        float ls = 1.0f;
        CapsuleScales(axis, s, rs, ls);
        float r = std::max(kMinExtent, std::fabs(capsule->Radius()) * rs);
        float total = std::fabs(capsule->Height()) * ls;
        // The collider's height includes the caps, while Bullet takes only the part between them:
        // height 2 and radius 0.5 leave 1. A height of two radii or less leaves 0, which makes a
        // sphere.
        float cylinder = std::max(0.0f, total - 2.0f * r);
        if (axis == 0)
            out.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
        else if (axis == 2)
            out.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
        else
            out.shape = std::make_unique<btCapsuleShape>(r, cylinder);
        out.volume = kPi * r * r * cylinder + 4.0f / 3.0f * kPi * r * r * r;
    } else if (auto* mesh = dynamic_cast<const MeshCollider*>(&collider)) {
        const auto& verts = mesh->Vertices();
        const auto& idx = mesh->Indices();
        if (verts.empty() || idx.size() < 3)
            return out;
        std::vector<Vec3> scaled(verts.size());
        for (std::size_t i = 0; i < verts.size(); ++i)
            scaled[i] = Vec3::Scale(verts[i], s);
        if (mesh->Convex() || forceConvex) {
            // Only the hull's corners: inner points would slow every support query.
            btConvexHullComputer corners;
            // Reads the points in place in steps of sizeof(Vec3), so x, y and z must be
            // neighbouring floats.
            corners.compute(&scaled[0].x, sizeof(Vec3), static_cast<int>(scaled.size()), 0, 0);
            auto hull = std::make_unique<btConvexHullShape>();
            // Fewer than four corners enclose no space, so the points themselves are used instead.
            if (corners.vertices.size() >= 4) {
                // The false puts off the bounds update, so recalcLocalAabb has to follow the last
                // point.
                for (int i = 0; i < corners.vertices.size(); ++i)
                    hull->addPoint(corners.vertices[i], false);
            } else {
                for (const Vec3& v : scaled)
                    hull->addPoint(ToBt(v), false);
            }
            hull->recalcLocalAabb();
            hull->setMargin(kHullMargin);
            // Faces give whole contact patches at once instead of one point per step.
            hull->initializePolyhedralFeatures();
            // This is the mesh's own volume, not the hull's. A flat mesh can sum to zero; the
            // hull's box then stands in, and as it includes the margin it has some thickness.
            float volume = MeshVolume(scaled, idx);
            if (volume <= 0.0f) {
                btVector3 lo, hi;
                hull->getAabb(btTransform::getIdentity(), lo, hi);
                btVector3 d = hi - lo;
                volume = d.x() * d.y() * d.z();
            }
            out.volume = volume;
            out.shape = std::move(hull);
        } else {
            auto tri = std::make_unique<btTriangleMesh>(true, false);
            for (std::size_t i = 0; i + 2 < idx.size(); i += 3)
                tri->addTriangle(ToBt(scaled[idx[i]]), ToBt(scaled[idx[i + 1]]),
                                 ToBt(scaled[idx[i + 2]]));
            // The shape keeps a plain pointer to the triangle data, so out.mesh must live as long
            // as out.shape. The true asks for a quantized tree, without which MeshRayTable::Build
            // returns null.
            out.shape = std::make_unique<btBvhTriangleMeshShape>(tri.get(), true);
            out.mesh = std::move(tri);
            out.volume = MeshVolume(scaled, idx);
        }
    }
    return out;
}

Vec3 ShapeCenter(const Collider& collider) {
    if (auto* box = dynamic_cast<const BoxCollider*>(&collider))
        return box->Center();
    if (auto* sphere = dynamic_cast<const SphereCollider*>(&collider))
        return sphere->Center();
    if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider))
        return capsule->Center();
    return Vec3::Zero();
}

// Neither the minimum extent nor a collision margin is added, so this box can be slightly smaller
// than the built shape's.
Bounds ShapeBounds(const Collider& collider, const btTransform& pose, const Vec3& scaleIn) {
    Vec3 s = Abs(scaleIn);
    const btMatrix3x3& r = pose.getBasis();
    Vec3 c = FromBt(pose.getOrigin());
    auto boxOf = [&](const Vec3& half) {
        Vec3 e;
        // Each world axis sums the reach of the three local half extents. A cube with half extents
        // of 1 turned 45 degrees about z reaches 0.707 + 0.707 = 1.414 on x and y, and 1 on z.
        for (int i = 0; i < 3; ++i)
            e[i] = std::fabs(r[i][0]) * half.x + std::fabs(r[i][1]) * half.y + std::fabs(r[i][2]) * half.z;
        return Bounds(c, e * 2.0f);
    };
    if (auto* box = dynamic_cast<const BoxCollider*>(&collider))
        return boxOf(Vec3::Scale(Abs(box->Size()), s) * 0.5f);
    if (auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        float rad = std::fabs(sphere->Radius()) * MaxOf(s);
        return Bounds(c, Vec3(rad, rad, rad) * 2.0f);
    }
    if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        int axis = static_cast<int>(capsule->Direction());
        float rs = 1.0f;
        float ls = 1.0f;
        CapsuleScales(axis, s, rs, ls);
        float rad = std::fabs(capsule->Radius()) * rs;
        float half = std::max(0.0f, std::fabs(capsule->Height()) * ls * 0.5f - rad);
        // This column of the basis is the capsule's axis in the world. Upright with height 2 and
        // radius 0.5, the inner segment reaches 0.5 and the cap adds 0.5, giving 1 along the axis
        // and 0.5 across it.
        Vec3 axisWorld(r[0][axis], r[1][axis], r[2][axis]);
        Vec3 e = Abs(axisWorld) * half + Vec3(rad, rad, rad);
        return Bounds(c, e * 2.0f);
    }
    if (auto* mesh = dynamic_cast<const MeshCollider*>(&collider)) {
        const auto& verts = mesh->Vertices();
        if (verts.empty())
            return Bounds(c, Vec3::Zero());
        // The limits start reversed so that the first vertex sets both, which is why an empty mesh
        // has to leave before this.
        Vec3 lo(kInfinity, kInfinity, kInfinity);
        Vec3 hi = -lo;
        for (const Vec3& v : verts) {
            Vec3 w = FromBt(pose * ToBt(Vec3::Scale(v, s)));
            lo = Vec3::Min(lo, w);
            hi = Vec3::Max(hi, w);
        }
        return Bounds::FromMinMax(lo, hi);
    }
    return Bounds(c, Vec3::Zero());
}

} // namespace Platform::PhysicsInternal
