#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/math/Random.h"
#include "platform/physics/bullet/LineRays.h"

// The lines' ends and ray terms worked out four side by side against the one-line functions:
// each line taken side by side must come out to the bit, and only ordinary lines are taken.
namespace {

using namespace Platform;
using namespace Platform::PhysicsInternal;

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
        EndsTogether(from, to, n, lines, setups, taken);
        for (int r = 0; r < n; ++r) {
            SCOPED_TRACE(testing::Message() << "line " << base + r);
            EXPECT_EQ(taken[r], pairs[base + r].ordinary);
            if (!taken[r])
                continue;
            ++ready;
            btVector3 rayFrom, rayTo;
            float length = 0.0f;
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
        }
    }
    EXPECT_GT(ready, 200);
    Log::SetConsoleEnabled(true);
}

} // namespace
