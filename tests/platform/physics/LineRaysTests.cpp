/*
 * Checks the four-wide line code against one-line code lane by lane, over fixed edge cases and
 * seeded random lines. The first test runs EndsTogether and compares the lines, ray terms and
 * RayLanes it fills with LineEnds and RaySetup::Of. The other two build RayLanes from finished
 * ends with RayLanes::Of and pass them to RayBoxes and MeshRayTable::PackTogether, with Bullet's
 * own functions giving the expected answers. Lane r stands for line r of its group throughout.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/math/Random.h"
#include "platform/physics/bullet/LineRays.h"

#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

// The lines' ends and ray terms worked out four side by side against the one-line functions:
// each line taken side by side must come out to the bit, and only ordinary lines are taken.
namespace {

using namespace Platform;
using namespace Platform::PhysicsInternal;

// Compares bits, so 0 and -0 differ here although == calls them equal. The fourth float of a
// btVector3 is padding and is left out.
bool Same(const btVector3& a, const btVector3& b) { return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(float)) == 0; }
bool Same(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(PhysicsLineRays, EndsTogetherGiveWhatLineEndsAndRaySetupGive) {
    Log::SetConsoleEnabled(false);
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Pair {
        Vec3 from, to;
        bool ordinary;  // taken side by side
    };
    // 1 / 1e-39 is about 1e39, past the largest float (about 3.4e38), so that line is not
    // ordinary, while 1 / 1e-20 still fits. Near 1e7 neighbouring floats are 1 apart, so 1e7 + 1
    // is exact and that line keeps a length of 1.
    std::vector<Pair> pairs = {
        {{0.5f, 1.0f, -2.0f}, {0.5f, -0.5f, -2.0f}, true},             // straight down: two zero parts
        {{-0.0f, 2.0f, 0.0f}, {0.0f, -1.0f, -0.0f}, true},             // zeros of both signs
        {{1, 1, 1}, {1, 1, 1}, false},                                 // no length
        {{1, 1, 1}, {1, 1, 1.000001f}, false},                         // shorter than the shortest
        {{1, 1, 1}, {1, 1, 1.0001f}, true},                            // just longer
        {{0, 0, 0}, {3e5f, -2e5f, 1e5f}, true},                        // beyond the longest query
        {{nan, 0, 0}, {0, 0, 0}, false},                               // refused, logged
        {{0, 0, 0}, {0, inf, 0}, false},
        {{0, 0, 0}, {1e30f, 1e30f, 0}, false},                         // its length overflows
        {{0, 0, 0}, {1.0f, 1e-39f, 0.0f}, false},                      // a part too small to invert
        {{1e7f, 0, 0}, {1e7f + 1.0f, 1e-20f, 0}, true},               // far out, a tiny part
        {{-3.0f, 0.25f, 7.5f}, {-2.75f, -0.8f, 7.25f}, true},
    };
    Random random(5);
    for (int i = 0; i < 200; ++i) {
        const Vec3 from{random.Range(-50.0f, 50.0f), random.Range(-2.0f, 5.0f), random.Range(-50.0f, 50.0f)};
        const Vec3 down{random.Range(-0.4f, 0.4f), -1.0f, random.Range(-0.4f, 0.4f)};
        // The y part is at least 0.1 long, so no random line falls under the shortest length.
        pairs.push_back({from, from + down * random.Range(0.1f, 3.0f), true});
    }
    int ready = 0;
    for (std::size_t base = 0; base < pairs.size(); base += 4) {
        const int n = static_cast<int>(std::min<std::size_t>(4, pairs.size() - base));
        Vec3 from[4], to[4];
        for (int r = 0; r < n; ++r) {
            from[r] = pairs[base + r].from;
            to[r] = pairs[base + r].to;
        }
        Line lines[4];
        RaySetup setups[4];
        bool taken[4];
        RayLanes lanes;
        // Starts inside out, so the first end taken sets both corners. The second group puts the
        // NaN and infinite lines beside two ordinary ones: ends of lines not taken must stay out
        // of the box.
        btVector3 low(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
        btVector3 high(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
        EndsTogether(from, to, n, lines, setups, taken, lanes, low, high);
        btVector3 wantLow(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
        btVector3 wantHigh(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
        for (int r = 0; r < n; ++r)
            if (taken[r])
                for (const btVector3& end : {lines[r].from, lines[r].to}) {
                    wantLow.setMin(end);
                    wantHigh.setMax(end);
                }
        // Compared by value, unlike the ends below: which of two equal zeros a minimum keeps may
        // depend on the order of the lines.
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(low[k], wantLow[k]) << "the box around the taken lines, from line " << base;
            EXPECT_EQ(high[k], wantHigh[k]) << "the box around the taken lines, from line " << base;
        }
        for (int r = 0; r < n; ++r) {
            SCOPED_TRACE(testing::Message() << "line " << base + r);
            EXPECT_EQ(taken[r], pairs[base + r].ordinary);
            if (!taken[r])
                continue;
            ++ready;
            btVector3 rayFrom, rayTo;
            float length = 0.0f;
            // Ends the test on a refusal, because a default btVector3 holds unset floats and the
            // comparisons below would mean nothing.
            ASSERT_TRUE(LineEnds(from[r], to[r], rayFrom, rayTo, length));
            EXPECT_TRUE(lines[r].usable);
            EXPECT_TRUE(Same(lines[r].from, rayFrom));
            EXPECT_TRUE(Same(lines[r].to, rayTo));
            EXPECT_TRUE(Same(lines[r].length, length));
            const RaySetup one = RaySetup::Of(rayFrom, rayTo);
            ASSERT_TRUE(one.Finite());
            EXPECT_TRUE(Same(setups[r].inverse, one.inverse));
            EXPECT_TRUE(Same(setups[r].lambdaMax, one.lambdaMax));
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(setups[r].sign[k], one.sign[k]);
            // The lanes hold the same, for the box tests side by side.
            alignas(16) float lane[13][4];
            // Rows 0-2 hold from, 3-5 to, 6-8 inverse, 9-11 negative and 12 lambdaMax; the column
            // is the line. _mm_store_ps needs the 16-byte alignment.
            for (int k = 0; k < 3; ++k) {
                _mm_store_ps(lane[k], lanes.from[k]);
                _mm_store_ps(lane[3 + k], lanes.to[k]);
                _mm_store_ps(lane[6 + k], lanes.inverse[k]);
                _mm_store_ps(lane[9 + k], lanes.negative[k]);
            }
            _mm_store_ps(lane[12], lanes.lambdaMax);
            for (int k = 0; k < 3; ++k) {
                EXPECT_TRUE(Same(lane[k][r], rayFrom[k]));
                EXPECT_TRUE(Same(lane[3 + k][r], rayTo[k]));
                EXPECT_TRUE(Same(lane[6 + k][r], one.inverse[k]));
                // The negative lanes are masks, all ones or all zeros. All ones read as a float is
                // a NaN, which equals nothing, so the bits are compared as an integer.
                EXPECT_EQ(std::bit_cast<std::uint32_t>(lane[9 + k][r]), one.sign[k] != 0 ? 0xffffffffu : 0u);
            }
            EXPECT_TRUE(Same(lane[12][r], one.lambdaMax));
        }
    }
    // 6 of the 12 table lines are ordinary, so with the 200 random ones 206 are expected; the
    // random lines alone would not pass.
    EXPECT_GT(ready, 200);
    Log::SetConsoleEnabled(true);
}

} // namespace

namespace {

// The four-lane box test against Bullet's own, for rays that cross, miss, graze and start
// inside boxes, with zero and negative direction parts.
TEST(PhysicsLineRays, RayBoxesAnswerAsBulletsRayBoxTestForEachLane) {
    using namespace Platform::PhysicsInternal;
    Platform::Random random(9);
    // A cube, a single point, a small box off centre and a sheet without thickness, whose two y
    // planes coincide.
    const btVector3 boxes[][2] = {
        {{-1, -1, -1}, {1, 1, 1}}, {{0, 0, 0}, {0, 0, 0}}, {{2, -0.5f, 3}, {2.5f, 0.5f, 3.25f}}, {{-4, 0, -4}, {4, 0, 4}}};
    int passed = 0, failed = 0;
    for (int round = 0; round < 300; ++round) {
        btVector3 from[4], to[4];
        RaySetup setups[4];
        const btVector3* starts[4];
        const btVector3* ends[4];
        const RaySetup* terms[4];
        for (int r = 0; r < 4; ++r) {
            from[r] = btVector3(random.Range(-5.0f, 5.0f), random.Range(-2.0f, 2.0f), random.Range(-5.0f, 5.0f));
            to[r] = from[r] + btVector3(random.Range(-4.0f, 4.0f), random.Range(-4.0f, 4.0f), random.Range(-4.0f, 4.0f));
            // Moves the special line through the lanes: in round 7 lane 2 is level (7 % 5) and
            // lane 0 is vertical (7 % 7). A remainder of 4 or more picks no lane.
            if (round % 5 == r)
                to[r].setY(from[r].y());  // level: a zero part
            if (round % 7 == r)
                to[r] = btVector3(from[r].x(), -from[r].y(), from[r].z());  // straight up or down
            // Must come after the changes to the end above, as the terms are worked out from the
            // final ends.
            setups[r] = RaySetup::Of(from[r], to[r]);
            starts[r] = &from[r];
            ends[r] = &to[r];
            terms[r] = &setups[r];
        }
        const RayLanes lanes = RayLanes::Of(starts, ends, terms);
        for (const auto& box : boxes) {
            // Bit r answers for lane r: 5 means that lanes 0 and 2 pass.
            const int bits = RayBoxes(lanes, box);
            for (int r = 0; r < 4; ++r) {
                // btRayAabb2 overwrites tmin, so it is set afresh for each call.
                btScalar tmin = 1.0f;
                const bool one = btRayAabb2(from[r], setups[r].inverse, setups[r].sign, box, tmin, 0.0f,
                                            setups[r].lambdaMax);
                EXPECT_EQ(((bits >> r) & 1) != 0, one) << "round " << round << " lane " << r;
                (one ? passed : failed) += 1;
            }
        }
    }
    // Out of 300 * 4 * 4 = 4800 answers, both outcomes must be frequent, or a test that gave one
    // constant answer could pass.
    EXPECT_GT(passed, 300);
    EXPECT_GT(failed, 300);
}

} // namespace

namespace {

// The rays' boxes packed four at a time against Bullet's quantizeWithClamp of each ray's box,
// for rays inside, across and beyond a mesh's tree box, level ones and ones with zero ends.
TEST(PhysicsLineRays, PackTogetherPacksEachRaysBoxAsTheTreeDoes) {
    using namespace Platform::PhysicsInternal;
    btTriangleMesh mesh;
    mesh.addTriangle({-3, 0, -2}, {4, 0.5f, -2}, {4, 0, 5});
    mesh.addTriangle({-3, 0, -2}, {4, 0, 5}, {-3, 1, 5});
    // The true asks for the quantized tree, whose 16-bit boxes this test is about. The shape
    // refers to the mesh and owns the tree, so both must outlive bvh.
    btBvhTriangleMeshShape shape(&mesh, true);
    const btQuantizedBvh& bvh = *shape.getOptimizedBvh();
    Platform::Random random(3);
    for (int round = 0; round < 200; ++round) {
        btVector3 from[4], to[4];
        // The expected box comes from the ends alone, so the terms stay zero; RayLanes::Of still
        // takes pointers to them.
        RaySetup setups[4] = {};
        const btVector3* starts[4];
        const btVector3* ends[4];
        const RaySetup* terms[4];
        for (int r = 0; r < 4; ++r) {
            // The mesh spans -3 to 4 in x, 0 to 1 in y and -2 to 5 in z. Starts reach 3, 1 and 3
            // beyond that on either side, so many boxes need clamping.
            from[r] = btVector3(random.Range(-6.0f, 7.0f), random.Range(-1.0f, 2.0f), random.Range(-5.0f, 8.0f));
            to[r] = from[r] + btVector3(random.Range(-3.0f, 3.0f), random.Range(-3.0f, 3.0f), random.Range(-3.0f, 3.0f));
            if (round % 4 == r)
                to[r].setY(from[r].y());
            if (round % 9 == r) {
                from[r].setX(-0.0f);
                to[r].setX(0.0f);
            }
            starts[r] = &from[r];
            ends[r] = &to[r];
            terms[r] = &setups[r];
        }
        __m128i low[3], high[3];
        MeshRayTable::PackTogether(bvh, RayLanes::Of(starts, ends, terms), low, high);
        alignas(16) int lanes[6][4];
        for (int k = 0; k < 3; ++k) {
            _mm_store_si128(reinterpret_cast<__m128i*>(lanes[k]), low[k]);
            _mm_store_si128(reinterpret_cast<__m128i*>(lanes[3 + k]), high[k]);
        }
        for (int r = 0; r < 4; ++r) {
            // As Bullet's ray walk packs a ray's box.
            btVector3 boxMin = from[r], boxMax = from[r];
            boxMin.setMin(to[r]);
            boxMax.setMax(to[r]);
            // The walk widens the ray's box by the extents of a swept box, which are zero for a
            // plain ray. Adding 0 also turns -0 into 0.
            boxMin += btVector3(0, 0, 0);
            boxMax += btVector3(0, 0, 0);
            unsigned short wantLow[3], wantHigh[3];
            // The last argument picks the rounding: 0 rounds down to an even number, 1 rounds up
            // to an odd one. A scaled 11.4 packs as 10 for a low corner and 13 for a high one, so
            // packing does not shrink the box.
            bvh.quantizeWithClamp(wantLow, boxMin, 0);
            bvh.quantizeWithClamp(wantHigh, boxMax, 1);
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(lanes[k][r], wantLow[k]) << "round " << round << " lane " << r << " axis " << k;
                EXPECT_EQ(lanes[3 + k][r], wantHigh[k]) << "round " << round << " lane " << r << " axis " << k;
            }
        }
    }
}

} // namespace
