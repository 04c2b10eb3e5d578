/*
 * Checks the ground a wheel meets: the random generator against known outputs, the repeating
 * height field, the default material and a ray tracer for a flat plane. The field is read in two
 * ways, as raw cells through Cell and as heights through Sample, which maps cells into a caller's
 * range and tiles them over the ground. The tracer fills a RayTraceInfo that is reused between
 * calls, so hits and misses are both checked on what they leave in it.
 */
#include "vehicle/PlaneRayTracer.h"
#include "vehicle/Surface.h"
#include "vehicle/SurfaceBumpMap.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Ruvex;
using Platform::Vec2;
using Platform::Vec3;

TEST(SurfaceBumpMap, GeneratorIsTheStandardOne)
{
    MersenneTwister mt;  // seed 5489
    EXPECT_EQ(3499211612u, mt.NextUInt());
    EXPECT_EQ(581869302u, mt.NextUInt());
    EXPECT_EQ(3890346734u, mt.NextUInt());
    MersenneTwister seeded(1u);
    EXPECT_EQ(1791095845u, seeded.NextUInt());
    // The 10000th output of the default seed, a published check value.
    MersenneTwister long_run;
    uint32_t v = 0;
    for (int i = 0; i < 10000; ++i) v = long_run.NextUInt();
    EXPECT_EQ(4123659995u, v);
}

TEST(SurfaceBumpMap, FieldIsFixedAndWithinRange)
{
    SurfaceBumpMap a;
    SurfaceBumpMap b;
    // Two maps built apart must match exactly, so the field may not depend on time or on earlier
    // draws.
    EXPECT_EQ(a.values(), b.values());
    ASSERT_EQ(128u * 128u, a.values().size());
    auto [lo, hi] = std::minmax_element(a.values().begin(), a.values().end());
    EXPECT_GE(*lo, 0.0f);
    EXPECT_LE(*hi, 1.0f);
    EXPECT_GT(*hi - *lo, 0.1f);  // not flat
    // Indices wrap around both edges.
    EXPECT_EQ(a.Cell(0, 0), a.Cell(128, -128));
}

TEST(SurfaceBumpMap, SamplesStayWithinTheRangeAndRepeat)
{
    const SurfaceBumpMap& map = SurfaceBumpMap::Shared();
    Vec2 offset{0.0f, 0.0f};
    Vec2 scale{8.0f, 8.0f};
    // Neither step divides the 8-unit tile, so the samples fall at varied places inside the cells,
    // on both sides of zero.
    for (float x = -20.0f; x < 20.0f; x += 0.731f) {
        for (float z = -20.0f; z < 20.0f; z += 0.917f) {
            float h = map.Sample(x, z, -0.03f, 0.03f, offset, scale);
            EXPECT_GE(h, -0.03f - 1e-6f);
            EXPECT_LE(h, 0.03f + 1e-6f);
            // 8 and -16 are whole tiles, so the height repeats; the tolerance covers the rounding
            // of the shifted coordinate.
            EXPECT_NEAR(h, map.Sample(x + 8.0f, z - 16.0f, -0.03f, 0.03f, offset, scale), 1e-4f);
        }
    }
    // A flat range gives its value; a cell centre gives the cell.
    EXPECT_FLOAT_EQ(0.02f, map.Sample(3.3f, 1.1f, 0.02f, 0.02f, offset, scale));
    // Column 5 has its centre at 5.5 / 128 * 8 = 0.34375. Cell takes the z index first, so Cell(7,
    // 5) lies at this x.
    float cellCentre = (5.0f + 0.5f) / 128.0f * 8.0f;
    EXPECT_NEAR(map.Cell(7, 5), map.Sample(cellCentre, (7.0f + 0.5f) / 128.0f * 8.0f, 0.0f, 1.0f, offset, scale), 1e-5f);
    // Points far from the origin and non-numbers do not break it.
    EXPECT_TRUE(std::isfinite(map.Sample(1e9f, -3e9f, 0.0f, 1.0f, offset, scale)));
    EXPECT_FLOAT_EQ(-0.01f, map.Sample(NAN, 0.0f, -0.01f, 0.01f, offset, scale));
}

TEST(Surfaces, DefaultMaterialAndPlaneTracer)
{
    const IMaterial& m = DefaultSurfaceMaterial::Shared();
    EXPECT_FLOAT_EQ(0.01f, m.rollFriction());
    EXPECT_FLOAT_EQ(0.0f, m.bumpMin());
    EXPECT_FLOAT_EQ(0.0f, m.bumpMax());
    EXPECT_FLOAT_EQ(30.0f, m.bumpScale());
    EXPECT_FLOAT_EQ(1.0f, m.friction());
    EXPECT_EQ(SurfaceType::Asphalt, m.surfaceType());

    PlaneRayTracer tracer({0.0f, 1.0f, 0.0f}, Vec3::Up(), &m, 3);
    RayTraceInfo info;
    ASSERT_TRUE(tracer.RayTrace({2.0f, 3.0f, 1.0f}, {2.0f, -1.0f, 1.0f}, info));
    EXPECT_EQ(Vec3(2.0f, 1.0f, 1.0f), info.target);
    EXPECT_EQ(Vec3::Up(), info.normal);
    EXPECT_EQ(&m, info.material);
    EXPECT_EQ(3, info.userData);
    // The info still holds the hit above, so the miss itself must clear material and user data.
    EXPECT_FALSE(tracer.RayTrace({0.0f, 3.0f, 0.0f}, {0.0f, 1.5f, 0.0f}, info));  // short of the plane
    EXPECT_EQ(nullptr, info.material);
    EXPECT_EQ(0, info.userData);
    EXPECT_FALSE(tracer.RayTrace({0.0f, 0.0f, 0.0f}, {0.0f, -3.0f, 0.0f}, info));  // starts below
}
