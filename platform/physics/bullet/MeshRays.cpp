/*
 * Copies a Bullet triangle mesh and its quantized tree into flat arrays, then casts rays against
 * the copies. Build comes first and either fills a whole table or returns null; after that the
 * casts only read it. A RaySetup, worked out from a ray's two ends, travels with that ray into
 * either cast. Cast walks the nodes for one ray and passes each leaf whose box it meets to Hit,
 * which updates the callback's fraction. CastTogether does both jobs for up to four rays in SSE
 * lanes, and needs the short leaf list that Build makes for very small trees.
 */
#include "platform/physics/bullet/MeshRays.h"

#include "platform/physics/bullet/RayLanes.h"

#include <LinearMath/btAabbUtil2.h>

#include <emmintrin.h>
#include <xmmintrin.h>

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
    // The member is protected in Bullet. Naming it through a derived struct is allowed and still
    // yields a pointer to a btQuantizedBvh member, so it reads a plain tree without a cast.
    // BvhQuantization below relies on the same rule.
    static int Of(const btQuantizedBvh& bvh) { return bvh.*(&BvhNodeCount::m_curNodeIndex); }
};

// All bits set in the lanes whose bit is set in `bits` (four lanes).
__m128 LaneMask(int bits) {
    // Bit r stands for lane r, so the order of the entries is fixed: bits 5 (binary 0101) picks
    // entry 5, which is set in lanes 0 and 2.
    static const __m128i kMasks[16] = {
        _mm_setr_epi32(0, 0, 0, 0),   _mm_setr_epi32(-1, 0, 0, 0),   _mm_setr_epi32(0, -1, 0, 0),
        _mm_setr_epi32(-1, -1, 0, 0), _mm_setr_epi32(0, 0, -1, 0),   _mm_setr_epi32(-1, 0, -1, 0),
        _mm_setr_epi32(0, -1, -1, 0), _mm_setr_epi32(-1, -1, -1, 0), _mm_setr_epi32(0, 0, 0, -1),
        _mm_setr_epi32(-1, 0, 0, -1), _mm_setr_epi32(0, -1, 0, -1),  _mm_setr_epi32(-1, -1, 0, -1),
        _mm_setr_epi32(0, 0, -1, -1), _mm_setr_epi32(-1, 0, -1, -1), _mm_setr_epi32(0, -1, -1, -1),
        _mm_setr_epi32(-1, -1, -1, -1)};
    return _mm_castsi128_ps(kMasks[bits & 15]);
}

// The tree's quantization box and scale, which quantizeWithClamp uses.
struct BvhQuantization : btQuantizedBvh {
    static const btVector3& Min(const btQuantizedBvh& bvh) { return bvh.*(&BvhQuantization::m_bvhAabbMin); }
    static const btVector3& Max(const btQuantizedBvh& bvh) { return bvh.*(&BvhQuantization::m_bvhAabbMax); }
    static const btVector3& Scale(const btQuantizedBvh& bvh) { return bvh.*(&BvhQuantization::m_bvhQuantization); }
};

} // namespace

// Vertices, scaling and boxes are copied as they are now, so a change to the mesh, its scaling or
// its tree calls for a new table. The shape and tree are held by plain pointer, and Cast still
// uses both, so they must outlive the table.
std::unique_ptr<MeshRayTable> MeshRayTable::Build(btBvhTriangleMeshShape& shape) {
    btOptimizedBvh* bvh = shape.getOptimizedBvh();
    btStridingMeshInterface* mesh = shape.getMeshInterface();
    if (bvh == nullptr || mesh == nullptr || !bvh->isQuantized() || mesh->getNumSubParts() != 1)
        return nullptr;
    const int nodeCount = BvhNodeCount::Of(*bvh);
    const QuantizedNodeArray& nodes = bvh->getQuantizedNodeArray();
    // The copy loop below reads nodeCount entries, so a count beyond the array gives no table.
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
    // No return may stand between this lock and the unlock below, so a bad mesh clears `usable`
    // and is turned away afterwards.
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
                // An int index above the signed range turns negative in the cast, so the check
                // below refuses it along with one at or past vertexCount.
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
        // Hit compares this with a cross product dotted with the normal, which grows with the
        // square of the normal's length, so the tolerance does too. Legs of 2 and 3 at a right
        // angle give a normal of length 6, a squared length of 36 and a tolerance of -0.0036.
        // Being negative, it accepts points slightly outside an edge, which helps a ray aimed at
        // an edge shared by two triangles.
        t.edgeTolerance = t.normal.length2();
        t.edgeTolerance *= btScalar(-0.0001);
    }

    table->m_nodes.resize(static_cast<std::size_t>(nodeCount));
    for (int i = 0; i < nodeCount; ++i) {
        const btQuantizedBvhNode& from = nodes[i];
        Node& to = table->m_nodes[static_cast<std::size_t>(i)];
        // Each box is kept in both forms: floats for the exact ray test, packed integers for the
        // overlap test that comes before it.
        to.bounds[0] = bvh->unQuantize(from.m_quantizedAabbMin);
        to.bounds[1] = bvh->unQuantize(from.m_quantizedAabbMax);
        for (int k = 0; k < 3; ++k) {
            to.low[k] = from.m_quantizedAabbMin[k];
            to.high[k] = from.m_quantizedAabbMax[k];
        }
        to.escapeOrTriangle = from.m_escapeIndexOrTriangleIndex;
        // The casts index m_triangles with a leaf's triangle number unchecked, so one that lies
        // outside the array or in another part refuses the whole table.
        if (from.isLeafNode() && (from.getPartId() != 0 || from.getTriangleIndex() >= faceCount))
            return nullptr;
        // Cast moves ahead by this number when it misses an inner node; zero or less would stall
        // the walk or turn it back.
        if (!from.isLeafNode() && from.getEscapeIndex() <= 0)
            return nullptr;
    }
    int leaves = 0;
    for (const Node& node : table->m_nodes)
        leaves += node.escapeOrTriangle >= 0;
    // The kept leaves stay in tree order, which decides the winner when two triangles give the
    // same fraction. A tree without nodes also lands here, and casts against it find nothing.
    if (leaves <= kScannedLeaves) {
        std::vector<Node> kept;
        for (const Node& node : table->m_nodes)
            if (node.escapeOrTriangle >= 0)
                kept.push_back(node);
        table->m_nodes = std::move(kept);
        table->m_leavesOnly = true;
        // Splats are looked up by triangle number, not by leaf position, so they follow the order
        // of m_triangles.
        for (const Triangle& t : table->m_triangles) {
            Splat& splat = table->m_splats.emplace_back();
            for (int k = 0; k < 3; ++k) {
                splat.normal[k] = _mm_set1_ps(t.normal[k]);
                for (int i = 0; i < 3; ++i)
                    splat.v[i][k] = _mm_set1_ps(t.v[i][k]);
            }
            splat.dist = _mm_set1_ps(t.dist);
            splat.edgeTolerance = _mm_set1_ps(t.edgeTolerance);
        }
        // Starts at 1 because the first leaf has none before it; its flag stays false, so a box
        // test is always done before one is reused. Equal packed boxes unpack to equal bounds, so
        // comparing the integers is enough.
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

// The ends must differ, since normalize divides by the length. From (0, 0, 0) to (0, 3, -4) the
// unit direction is (0, 0.6, -0.8), lambdaMax is 5, the inverse is (BT_LARGE_FLOAT, 1.67, -1.25)
// and the signs are 0, 0, 1.
RaySetup RaySetup::Of(const btVector3& from, const btVector3& to) {
    RaySetup s;
    btVector3 direction = to - from;
    direction.normalize();
    s.lambdaMax = direction.dot(to - from);
    // With a large finite value, a box side level with the start gives zero instead of the NaN
    // that zero times infinity would. Negative zero equals zero here and takes the same branch, so
    // its sign is 0.
    s.inverse[0] = direction[0] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / direction[0];
    s.inverse[1] = direction[1] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / direction[1];
    s.inverse[2] = direction[2] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / direction[2];
    s.sign[0] = s.inverse[0] < 0.0;
    s.sign[1] = s.inverse[1] < 0.0;
    s.sign[2] = s.inverse[2] < 0.0;
    return s;
}

// A component may be nonzero and still too small: 1e-39 inverts to about 1e39, beyond the float
// range, and becomes infinite. A NaN also gives false.
bool RaySetup::Finite() const {
    return std::isfinite(inverse[0]) && std::isfinite(inverse[1]) && std::isfinite(inverse[2]);
}

// `setup` must come from these same two ends. Boxes are tested against the ray's full length even
// after a hit; it is Hit's fraction test that drops farther triangles.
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
    // The last argument picks the rounding: 0 rounds down to an even number, 1 up to an odd one. A
    // scaled 11.2 becomes 10 as a low corner and 13 as a high one, so packing widens the box and
    // does not lose an overlap.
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
    // Lives outside the loop so that a leaf with a repeated box can reuse the last answer.
    bool rayBoxOverlap = false;
    while (index < count) {
        const Node& node = m_nodes[static_cast<std::size_t>(index)];
        const bool leaf = node.escapeOrTriangle >= 0;
        // Scanned leaves are met one after the other, so the leaf before was just tested.
        if (!m_leavesOnly || !m_sameBox[index]) {
            rayBoxOverlap = false;
            // The integer test goes first because it is cheap and spares nodes outside the ray's
            // box the float test. `param` only receives btRayAabb2's entry distance, which is not
            // used.
            if (testQuantizedAabbAgainstQuantizedAabb(queryLow, queryHigh, node.low, node.high)) {
                btScalar param = 1.0;
                rayBoxOverlap = btRayAabb2(raySource, rayDirection, sign, node.bounds, param, 0.0f, lambdaMax);
            }
        }
        if (leaf && rayBoxOverlap) {
            // Bullet's node type is borrowed to split the stored number into part and triangle.
            btQuantizedBvhNode packed;
            packed.m_escapeIndexOrTriangleIndex = node.escapeOrTriangle;
            const int triangle = packed.getTriangleIndex();
            Hit(ray, m_triangles[static_cast<std::size_t>(triangle)], packed.getPartId(), triangle);
        }
        // After an inner node that passes, the next entry is its first child. One that misses with
        // -7 stored moves 7 entries on, past its whole subtree. In a list of leaves the step is 1
        // each time.
        index += rayBoxOverlap || leaf ? 1 : -node.escapeOrTriangle;
    }
}

// Both distances carry the unnormalised normal's length, which cancels in the ratio. With distA 6
// and distB -2 the ends lie on opposite sides and the plane is crossed at 6 / 8 = 0.75 of the way.
void MeshRayTable::Hit(btTriangleRaycastCallback& ray, const Triangle& t, int partId, int triangleIndex) {
    // btTriangleRaycastCallback::processTriangle operation for operation, its triangle's own
    // terms taken from the table.
    btScalar distA = t.normal.dot(ray.m_from);
    distA -= t.dist;
    btScalar distB = t.normal.dot(ray.m_to);
    distB -= t.dist;
    // Zero or more means both ends on one side, or an end on the plane itself, so a ray that
    // starts or stops exactly on the triangle's plane misses.
    if (distA * distB >= btScalar(0.0))
        return;
    if ((ray.m_flags & btTriangleRaycastCallback::kF_FilterBackfaces) != 0 && distA <= btScalar(0.0))
        return;
    const btScalar projLength = distA - distB;
    const btScalar distance = distA / projLength;
    // The compare is strict, so of two triangles at the same fraction the first one met stays. Its
    // negated form also turns away a NaN.
    if (!(distance < ray.m_hitFraction))
        return;
    btVector3 point;
    point.setInterpolate3(ray.m_from, ray.m_to, distance);
    const btVector3 v0p = t.v[0] - point;
    const btVector3 v1p = t.v[1] - point;
    const btVector3 cp0 = v0p.cross(v1p);
    // The cross product points along the normal when the point lies on the inner side of this
    // edge. The point is in the triangle when that holds for all three edges.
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
    // A negative distA means the ray came from behind, so the normal is turned towards its start.
    // What reportHit returns becomes the limit that later triangles must beat.
    if ((ray.m_flags & btTriangleRaycastCallback::kF_KeepUnflippedNormal) == 0 && distA <= btScalar(0.0))
        ray.m_hitFraction = ray.reportHit(-normal, distance, partId, triangleIndex);
    else
        ray.m_hitFraction = ray.reportHit(normal, distance, partId, triangleIndex);
}

} // namespace Platform::PhysicsInternal

namespace Platform::PhysicsInternal {

void MeshRayTable::PackTogether(const btQuantizedBvh& bvh, const RayLanes& rays, __m128i low[3], __m128i high[3]) {
    // quantizeWithClamp's operations: the lowest and highest of the ends (setMin and setMax
    // keep the first on a tie, as min and max with the other first do), plus a zero extent,
    // clamped to the tree's box, scaled and truncated; the low corner's last bit cleared, the
    // high corner's (one up) set.
    const btVector3& bvhMin = BvhQuantization::Min(bvh);
    const btVector3& bvhMax = BvhQuantization::Max(bvh);
    const btVector3& scale = BvhQuantization::Scale(bvh);
    const __m128 zero = _mm_setzero_ps();
    for (int k = 0; k < 3; ++k) {
        const __m128 lo = _mm_set1_ps(bvhMin[k]), hi = _mm_set1_ps(bvhMax[k]), q = _mm_set1_ps(scale[k]);
        // Clamping before scaling keeps ends far outside the tree within 16 bits. The results sit
        // in 32-bit lanes as values from 0 to 65535, so the signed compares in CastTogether order
        // them correctly.
        auto packed = [&](__m128 p) {
            return _mm_mul_ps(_mm_sub_ps(_mm_min_ps(hi, _mm_max_ps(lo, _mm_add_ps(p, zero))), lo), q);
        };
        const __m128 f = rays.from[k], t = rays.to[k];
        low[k] = _mm_and_si128(_mm_cvttps_epi32(packed(_mm_min_ps(t, f))), _mm_set1_epi32(0xfffe));
        high[k] = _mm_and_si128(
            _mm_or_si128(_mm_cvttps_epi32(_mm_add_ps(packed(_mm_max_ps(t, f)), _mm_set1_ps(1.0f))), _mm_set1_epi32(1)),
            _mm_set1_epi32(0xffff));
    }
}

// The table must be a scanned one, since m_splats is filled and m_sameBox is large enough only
// then. Setups must be finite, because there is no fallback to Bullet's own cast here as there is
// in Cast.
void MeshRayTable::CastTogether(Rays& rays, unsigned int flags) const {
    // Cast's scan and Hit's test, the rays side by side: each lane does a ray's own float
    // operations in Hit's order, so each ray's answers are the ones it gets alone.
    const int n = rays.count;
    // No loop over n for the fractions and flags: the compiler made it library calls (a copy
    // and a fill of n entries), and the fractions' lane load then waited on the copy's stores.
    auto fraction = [&](int r) { return r < n ? rays.hitFraction[r] : 0.0f; };
    __m128 hitFraction = _mm_setr_ps(fraction(0), fraction(1), fraction(2), fraction(3));
    for (bool& found : rays.found)
        found = false;
    // Entries past the count stay null, which RayLanes::Of turns into lanes of zeros.
    const btVector3* from[4] = {};
    const btVector3* to[4] = {};
    for (int r = 0; r < n; ++r) {
        from[r] = &rays.from[r];
        to[r] = &rays.to[r];
    }
    RayLanes built;
    if (rays.lanes == nullptr)
        built = RayLanes::Of(from, to, rays.setup);
    const RayLanes& rayLanes = rays.lanes != nullptr ? *rays.lanes : built;
    const __m128 fx = rayLanes.from[0], fy = rayLanes.from[1], fz = rayLanes.from[2];
    const __m128 tx = rayLanes.to[0], ty = rayLanes.to[1], tz = rayLanes.to[2];
    const __m128 zero = _mm_setzero_ps();
    const __m128 one = _mm_set1_ps(1.0f);

    __m128i queryLow[3], queryHigh[3];
    PackTogether(*m_bvh, rayLanes, queryLow, queryHigh);
    // Three rays give 7. The mask takes out the unused lanes, whose zeros are no ray and must not
    // count as one that passes.
    const int rayBits = (1 << n) - 1;

    int overlap = 0;  // a bit per ray whose box tests pass at the node
    for (std::size_t index = 0; index < m_nodes.size(); ++index) {
        const Node& node = m_nodes[index];
        if (!m_sameBox[index]) {
            // testQuantizedAabbAgainstQuantizedAabb, then btRayAabb2, for each ray.
            __m128i apart = _mm_setzero_si128();
            for (int k = 0; k < 3; ++k)
                apart = _mm_or_si128(apart, _mm_or_si128(_mm_cmpgt_epi32(queryLow[k], _mm_set1_epi32(node.high[k])),
                                                         _mm_cmpgt_epi32(_mm_set1_epi32(node.low[k]), queryHigh[k])));
            // A lane of `apart` is all ones when the boxes miss each other on some axis, so the
            // complement of its sign bits marks the rays that overlap.
            overlap = rayBits & ~_mm_movemask_ps(_mm_castsi128_ps(apart));
            if (overlap != 0)
                overlap &= RayBoxes(rayLanes, node.bounds);
        }
        if (overlap == 0)
            continue;
        btQuantizedBvhNode packed;
        packed.m_escapeIndexOrTriangleIndex = node.escapeOrTriangle;
        const std::size_t triangle = static_cast<std::size_t>(packed.getTriangleIndex());
        const Triangle& t = m_triangles[triangle];
        const Splat& splat = m_splats[triangle];

        const __m128 nx = splat.normal[0], ny = splat.normal[1], nz = splat.normal[2];
        const __m128 dist = splat.dist;
        // Summed as x plus y, then z. Float addition rounds at each step, so another grouping
        // could shift the last bit and part from Hit's answer.
        const __m128 distA = _mm_sub_ps(
            _mm_add_ps(_mm_add_ps(_mm_mul_ps(nx, fx), _mm_mul_ps(ny, fy)), _mm_mul_ps(nz, fz)), dist);
        const __m128 distB = _mm_sub_ps(
            _mm_add_ps(_mm_add_ps(_mm_mul_ps(nx, tx), _mm_mul_ps(ny, ty)), _mm_mul_ps(nz, tz)), dist);
        // Hit leaves when the product is zero or more, so lanes are cleared by that compare
        // instead of kept by a less-than: the two differ for a NaN. The fraction and edge tests
        // below keep lanes by a true compare, because Hit negates those.
        __m128 pass = _mm_andnot_ps(_mm_cmpge_ps(_mm_mul_ps(distA, distB), zero), LaneMask(overlap));
        if ((flags & btTriangleRaycastCallback::kF_FilterBackfaces) != 0)
            pass = _mm_andnot_ps(_mm_cmple_ps(distA, zero), pass);
        // Lanes already out are divided too, perhaps by zero; `pass` drops their values.
        const __m128 distance = _mm_div_ps(distA, _mm_sub_ps(distA, distB));
        pass = _mm_and_ps(pass, _mm_cmplt_ps(distance, hitFraction));
        if (_mm_movemask_ps(pass) == 0)
            continue;
        // btVector3::setInterpolate3, then the three edge tests.
        const __m128 s = _mm_sub_ps(one, distance);
        const __m128 px = _mm_add_ps(_mm_mul_ps(s, fx), _mm_mul_ps(distance, tx));
        const __m128 py = _mm_add_ps(_mm_mul_ps(s, fy), _mm_mul_ps(distance, ty));
        const __m128 pz = _mm_add_ps(_mm_mul_ps(s, fz), _mm_mul_ps(distance, tz));
        __m128 ex[3], ey[3], ez[3];  // v[i] - point
        for (int i = 0; i < 3; ++i) {
            ex[i] = _mm_sub_ps(splat.v[i][0], px);
            ey[i] = _mm_sub_ps(splat.v[i][1], py);
            ez[i] = _mm_sub_ps(splat.v[i][2], pz);
        }
        const __m128 tolerance = splat.edgeTolerance;
        static constexpr int kEdges[3][2] = {{0, 1}, {1, 2}, {2, 0}};
        // There is no early way out for a single lane. `pass` is only narrowed, so a lane that
        // fails one edge stays out.
        for (const auto& e : kEdges) {
            const int a = e[0], b = e[1];
            const __m128 cx = _mm_sub_ps(_mm_mul_ps(ey[a], ez[b]), _mm_mul_ps(ez[a], ey[b]));
            const __m128 cy = _mm_sub_ps(_mm_mul_ps(ez[a], ex[b]), _mm_mul_ps(ex[a], ez[b]));
            const __m128 cz = _mm_sub_ps(_mm_mul_ps(ex[a], ey[b]), _mm_mul_ps(ey[a], ex[b]));
            const __m128 d = _mm_add_ps(_mm_add_ps(_mm_mul_ps(cx, nx), _mm_mul_ps(cy, ny)), _mm_mul_ps(cz, nz));
            pass = _mm_and_ps(pass, _mm_cmpge_ps(d, tolerance));
        }
        const int hits = _mm_movemask_ps(pass);
        if (hits == 0)
            continue;
        // The unit normal is the same for each ray, so it is worked out once, and only when some
        // lane has hit.
        btVector3 normal = t.normal;
        normal.normalize();
        alignas(16) float distances[4];
        alignas(16) float distancesA[4];
        _mm_store_ps(distances, distance);
        _mm_store_ps(distancesA, distA);
        for (int r = 0; r < n; ++r) {
            if ((hits & (1 << r)) == 0)
                continue;
            // Decided per ray, since two rays can strike one triangle from opposite sides.
            const bool flip = (flags & btTriangleRaycastCallback::kF_KeepUnflippedNormal) == 0 &&
                              distancesA[r] <= btScalar(0.0);
            rays.normal[r] = flip ? -normal : normal;
            rays.hitFraction[r] = distances[r];
            rays.found[r] = true;
        }
        // The register must follow the stored fractions, because the next leaf is compared with
        // it. A ray that hits here at 0.6 refuses a later leaf at 0.8, while lanes without a hit
        // keep their old limit.
        hitFraction = _mm_or_ps(_mm_and_ps(pass, distance), _mm_andnot_ps(pass, hitFraction));
    }
}

} // namespace Platform::PhysicsInternal
