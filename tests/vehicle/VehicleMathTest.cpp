#include "vehicle/VehicleMath.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>

using namespace Ruvex;

namespace {

std::uint32_t Bits(float v)
{
    std::uint32_t u;
    std::memcpy(&u, &v, sizeof u);
    return u;
}

// The clamp without branches gives the plain choice's bits for every case: each bound, both
// zeros against each other, bounds the wrong way round, infinities and a NaN in each place.
TEST(VehicleMath, ClampIsThePlainChoiceToTheBit)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float values[] = {-2.0f, -1.0f, -0.5f, -0.0f, 0.0f, 0.5f, 1.0f, 2.0f, -inf, inf, nan};
    const float bounds[][2] = {{-1.0f, 1.0f}, {0.0f, 1.0f}, {-0.0f, 0.0f}, {0.0f, -0.0f}, {-0.0f, -0.0f},
                               {1.0f, -1.0f}, {0.5f, 0.5f}, {-inf, inf},  {nan, 1.0f},   {-1.0f, nan},
                               {nan, nan}};
    for (const auto& b : bounds) {
        for (float v : values) {
            const float plain = v < b[0] ? b[0] : (v > b[1] ? b[1] : v);
            const float clamped = VehicleMath::Clamp(v, b[0], b[1]);
            // A NaN passes through as the same NaN either way.
            EXPECT_EQ(Bits(plain), Bits(clamped)) << "Clamp(" << v << ", " << b[0] << ", " << b[1] << ")";
        }
    }
}

}  // namespace
