#pragma once

#include <memory>
#include <emmintrin.h>
#include <xmmintrin.h>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace Platform::PhysicsInternal {

// A static triangle mesh laid out for rays: its tree's nodes with their boxes already
// unpacked and its triangles already read, so a ray walks the tree as Bullet's ray walk does
// (the same boxes, tests and order) without unpacking a box per node or reading the mesh
// per triangle. The triangles go to Bullet's own triangle test, so the hits are the same.
// A ray's direction terms as Bullet's ray walks work them out from its two ends.
struct RayLanes;

struct RaySetup {
    btVector3 inverse;  // of the unit direction; a large value for a zero component
    unsigned int sign[3];
    btScalar lambdaMax;  // the ray's length along the unit direction

    static RaySetup Of(const btVector3& from, const btVector3& to);
    bool Finite() const;
};

class MeshRayTable {
public:
    // Null where the mesh is not one the table reproduces (several parts, an uncompressed
    // tree, an unknown vertex or index type) or is too large to copy.
    static std::unique_ptr<MeshRayTable> Build(btBvhTriangleMeshShape& shape);

    // btBvhTriangleMeshShape::performRaycast from `from` to `to` (mesh frame), whose terms
    // are `setup` (RaySetup::Of(from, to)).
    void Cast(btTriangleRaycastCallback& ray, const btVector3& from, const btVector3& to, const RaySetup& setup) const;

    // Up to four rays through the table at once, each as Cast would take it with a callback
    // that keeps only its last hit. In: the rays' ends (mesh frame), their terms (each
    // Finite()) and each one's hit fraction so far. Out: each one's fraction after the
    // cast, and whether a triangle was hit, with the last hit's normal as reported.
    struct Rays {
        int count = 0;
        btVector3 from[4];
        btVector3 to[4];
        const RaySetup* setup[4];
        btScalar hitFraction[4];
        bool found[4] = {};
        btVector3 normal[4];
        // When set (four rays), the rays' ends and terms already side by side.
        const RayLanes* lanes = nullptr;
    };
    // Only for a scanned table (Scanned()); `flags` as the rays' callbacks carry them.
    void CastTogether(Rays& rays, unsigned int flags) const;
    // The four lanes' ray boxes packed as bvh.quantizeWithClamp packs a ray's box (its ends'
    // lowest corner with 0, highest with 1), one int per lane and axis.
    static void PackTogether(const btQuantizedBvh& bvh, const RayLanes& rays, __m128i low[3], __m128i high[3]);
    bool Scanned() const { return m_leavesOnly; }

    const btBvhTriangleMeshShape* Shape() const { return m_shape; }

private:
    struct Node {
        btVector3 bounds[2];  // as the walk unpacks them
        unsigned short low[3];
        unsigned short high[3];
        int escapeOrTriangle;  // Bullet's: an escape index below zero, else part and triangle
    };
    // A triangle as btTriangleRaycastCallback::processTriangle reads it, with the terms that
    // depend on the triangle alone worked out once.
    struct Triangle {
        btVector3 v[3];
        btVector3 normal;  // (v1 - v0) x (v2 - v0), not normalised
        btScalar dist;     // v0 . normal
        btScalar edgeTolerance;
    };
    static void Hit(btTriangleRaycastCallback& ray, const Triangle& t, int partId, int triangleIndex);

    btBvhTriangleMeshShape* m_shape = nullptr;
    const btQuantizedBvh* m_bvh = nullptr;
    std::vector<Node> m_nodes;
    std::vector<Triangle> m_triangles;  // by triangle index
    // A scanned table's triangles with each value in all four lanes, for CastTogether.
    struct Splat {
        __m128 normal[3];
        __m128 dist;
        __m128 v[3][3];  // vertex, axis
        __m128 edgeTolerance;
    };
    std::vector<Splat> m_splats;  // by triangle index
    // A tree of a few leaves is scanned leaf by leaf: a node's box holds its children's, so a
    // leaf whose own tests pass is one the walk reaches, and the leaves keep the walk's order.
    bool m_leavesOnly = false;
    // Scanned leaves whose box is the one before's (the two halves of a rectangle): their box
    // tests give the same answer, so it is taken from the leaf before.
    bool m_sameBox[4] = {};
};

} // namespace Platform::PhysicsInternal
