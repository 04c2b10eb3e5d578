#include "platform/physics/bullet/MeshRays.h"

#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <cmath>

namespace Platform::PhysicsInternal {

namespace {

// Larger meshes keep to Bullet's own walk rather than a second copy of their tree.
constexpr int kMaxTriangles = 1 << 16;
// Trees of at most this many leaves are scanned without their inner nodes.
constexpr int kScannedLeaves = 4;
static_assert(kScannedLeaves <= 4, "m_sameBox holds a flag per scanned leaf");

// The tree's node count, which its public interface does not tell.
struct BvhNodeCount : btQuantizedBvh {
    static int Of(const btQuantizedBvh& bvh) { return bvh.*(&BvhNodeCount::m_curNodeIndex); }
};

} // namespace

std::unique_ptr<MeshRayTable> MeshRayTable::Build(btBvhTriangleMeshShape& shape) {
    btOptimizedBvh* bvh = shape.getOptimizedBvh();
    btStridingMeshInterface* mesh = shape.getMeshInterface();
    if (bvh == nullptr || mesh == nullptr || !bvh->isQuantized() || mesh->getNumSubParts() != 1)
        return nullptr;
    const int nodeCount = BvhNodeCount::Of(*bvh);
    const QuantizedNodeArray& nodes = bvh->getQuantizedNodeArray();
    if (nodeCount < 0 || nodeCount > nodes.size())
        return nullptr;

    const unsigned char* vertices = nullptr;
    int vertexCount = 0;
    PHY_ScalarType vertexType = PHY_FLOAT;
    int stride = 0;
    const unsigned char* indices = nullptr;
    int indexStride = 0;
    int faceCount = 0;
    PHY_ScalarType indexType = PHY_INTEGER;
    mesh->getLockedReadOnlyVertexIndexBase(&vertices, vertexCount, vertexType, stride, &indices, indexStride, faceCount,
                                           indexType, 0);
    auto table = std::make_unique<MeshRayTable>();
    bool usable = faceCount >= 0 && faceCount <= kMaxTriangles && (vertexType == PHY_FLOAT || vertexType == PHY_DOUBLE) &&
                  (indexType == PHY_INTEGER || indexType == PHY_SHORT);
    if (usable) {
        // As btBvhTriangleMeshShape's ray callback reads a triangle.
        const btVector3& scaling = mesh->getScaling();
        table->m_triangles.resize(static_cast<std::size_t>(faceCount));
        for (int t = 0; t < faceCount && usable; ++t) {
            const unsigned int* face = reinterpret_cast<const unsigned int*>(indices + t * indexStride);
            for (int j = 2; j >= 0; --j) {
                int index = indexType == PHY_SHORT ? reinterpret_cast<const unsigned short*>(face)[j]
                                                   : static_cast<int>(face[j]);
                if (index < 0 || index >= vertexCount) {
                    usable = false;
                    break;
                }
                btVector3& v = table->m_triangles[static_cast<std::size_t>(t)].v[j];
                if (vertexType == PHY_FLOAT) {
                    const float* p = reinterpret_cast<const float*>(vertices + index * stride);
                    v = btVector3(p[0] * scaling.getX(), p[1] * scaling.getY(), p[2] * scaling.getZ());
                } else {
                    const double* p = reinterpret_cast<const double*>(vertices + index * stride);
                    v = btVector3(btScalar(p[0]) * scaling.getX(), btScalar(p[1]) * scaling.getY(),
                                  btScalar(p[2]) * scaling.getZ());
                }
            }
        }
    }
    mesh->unLockReadOnlyVertexBase(0);
    if (!usable)
        return nullptr;
    for (Triangle& t : table->m_triangles) {
        btVector3 v10 = t.v[1] - t.v[0];
        btVector3 v20 = t.v[2] - t.v[0];
        t.normal = v10.cross(v20);
        t.dist = t.v[0].dot(t.normal);
        t.edgeTolerance = t.normal.length2();
        t.edgeTolerance *= btScalar(-0.0001);
    }

    table->m_nodes.resize(static_cast<std::size_t>(nodeCount));
    for (int i = 0; i < nodeCount; ++i) {
        const btQuantizedBvhNode& from = nodes[i];
        Node& to = table->m_nodes[static_cast<std::size_t>(i)];
        to.bounds[0] = bvh->unQuantize(from.m_quantizedAabbMin);
        to.bounds[1] = bvh->unQuantize(from.m_quantizedAabbMax);
        for (int k = 0; k < 3; ++k) {
            to.low[k] = from.m_quantizedAabbMin[k];
            to.high[k] = from.m_quantizedAabbMax[k];
        }
        to.escapeOrTriangle = from.m_escapeIndexOrTriangleIndex;
        if (from.isLeafNode() && (from.getPartId() != 0 || from.getTriangleIndex() >= faceCount))
            return nullptr;
        if (!from.isLeafNode() && from.getEscapeIndex() <= 0)
            return nullptr;
    }
    int leaves = 0;
    for (const Node& node : table->m_nodes)
        leaves += node.escapeOrTriangle >= 0;
    if (leaves <= kScannedLeaves) {
        std::vector<Node> kept;
        for (const Node& node : table->m_nodes)
            if (node.escapeOrTriangle >= 0)
                kept.push_back(node);
        table->m_nodes = std::move(kept);
        table->m_leavesOnly = true;
        for (std::size_t i = 1; i < table->m_nodes.size(); ++i) {
            const Node& a = table->m_nodes[i - 1];
            const Node& b = table->m_nodes[i];
            table->m_sameBox[i] = std::equal(a.low, a.low + 3, b.low) && std::equal(a.high, a.high + 3, b.high);
        }
    }
    table->m_shape = &shape;
    table->m_bvh = bvh;
    return table;
}

RaySetup RaySetup::Of(const btVector3& from, const btVector3& to) {
    RaySetup s;
    btVector3 direction = to - from;
    direction.normalize();
    s.lambdaMax = direction.dot(to - from);
    s.inverse[0] = direction[0] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / direction[0];
    s.inverse[1] = direction[1] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / direction[1];
    s.inverse[2] = direction[2] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / direction[2];
    s.sign[0] = s.inverse[0] < 0.0;
    s.sign[1] = s.inverse[1] < 0.0;
    s.sign[2] = s.inverse[2] < 0.0;
    return s;
}

bool RaySetup::Finite() const {
    return std::isfinite(inverse[0]) && std::isfinite(inverse[1]) && std::isfinite(inverse[2]);
}

void MeshRayTable::Cast(btTriangleRaycastCallback& ray, const btVector3& raySource, const btVector3& rayTarget,
                        const RaySetup& setup) const {
    // Bullet's stackless walk of a compressed tree against a ray (a box cast of no size), step
    // by step: the ray's direction terms, its box packed as the nodes are, then each node's
    // packed box and exact ray test decide between its first child and its escape.
    const btVector3& rayDirection = setup.inverse;
    const unsigned int* sign = setup.sign;
    const btScalar lambdaMax = setup.lambdaMax;

    btVector3 rayAabbMin = raySource;
    btVector3 rayAabbMax = raySource;
    rayAabbMin.setMin(rayTarget);
    rayAabbMax.setMax(rayTarget);
    const btVector3 noExtent(0, 0, 0);
    rayAabbMin += noExtent;
    rayAabbMax += noExtent;
    unsigned short queryLow[3];
    unsigned short queryHigh[3];
    m_bvh->quantizeWithClamp(queryLow, rayAabbMin, 0);
    m_bvh->quantizeWithClamp(queryHigh, rayAabbMax, 1);

    // Inner nodes only prune; without them the box tests must be monotone in the box, which
    // an infinite inverse (a direction component too small to invert) does not promise.
    if (m_leavesOnly && !setup.Finite()) {
        m_shape->performRaycast(&ray, raySource, rayTarget);
        return;
    }
    const int count = static_cast<int>(m_nodes.size());
    int index = 0;
    bool rayBoxOverlap = false;
    while (index < count) {
        const Node& node = m_nodes[static_cast<std::size_t>(index)];
        const bool leaf = node.escapeOrTriangle >= 0;
        // Scanned leaves are met one after the other, so the leaf before was just tested.
        if (!m_leavesOnly || !m_sameBox[index]) {
            rayBoxOverlap = false;
            if (testQuantizedAabbAgainstQuantizedAabb(queryLow, queryHigh, node.low, node.high)) {
                btScalar param = 1.0;
                rayBoxOverlap = btRayAabb2(raySource, rayDirection, sign, node.bounds, param, 0.0f, lambdaMax);
            }
        }
        if (leaf && rayBoxOverlap) {
            btQuantizedBvhNode packed;
            packed.m_escapeIndexOrTriangleIndex = node.escapeOrTriangle;
            const int triangle = packed.getTriangleIndex();
            Hit(ray, m_triangles[static_cast<std::size_t>(triangle)], packed.getPartId(), triangle);
        }
        index += rayBoxOverlap || leaf ? 1 : -node.escapeOrTriangle;
    }
}

void MeshRayTable::Hit(btTriangleRaycastCallback& ray, const Triangle& t, int partId, int triangleIndex) {
    // btTriangleRaycastCallback::processTriangle operation for operation, its triangle's own
    // terms taken from the table.
    btScalar distA = t.normal.dot(ray.m_from);
    distA -= t.dist;
    btScalar distB = t.normal.dot(ray.m_to);
    distB -= t.dist;
    if (distA * distB >= btScalar(0.0))
        return;
    if ((ray.m_flags & btTriangleRaycastCallback::kF_FilterBackfaces) != 0 && distA <= btScalar(0.0))
        return;
    const btScalar projLength = distA - distB;
    const btScalar distance = distA / projLength;
    if (!(distance < ray.m_hitFraction))
        return;
    btVector3 point;
    point.setInterpolate3(ray.m_from, ray.m_to, distance);
    const btVector3 v0p = t.v[0] - point;
    const btVector3 v1p = t.v[1] - point;
    const btVector3 cp0 = v0p.cross(v1p);
    if (!(cp0.dot(t.normal) >= t.edgeTolerance))
        return;
    const btVector3 v2p = t.v[2] - point;
    const btVector3 cp1 = v1p.cross(v2p);
    if (!(cp1.dot(t.normal) >= t.edgeTolerance))
        return;
    const btVector3 cp2 = v2p.cross(v0p);
    if (!(cp2.dot(t.normal) >= t.edgeTolerance))
        return;
    btVector3 normal = t.normal;
    normal.normalize();
    if ((ray.m_flags & btTriangleRaycastCallback::kF_KeepUnflippedNormal) == 0 && distA <= btScalar(0.0))
        ray.m_hitFraction = ray.reportHit(-normal, distance, partId, triangleIndex);
    else
        ray.m_hitFraction = ray.reportHit(normal, distance, partId, triangleIndex);
}

} // namespace Platform::PhysicsInternal
