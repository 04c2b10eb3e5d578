/*
 * Small hand-worked boxes and rectangles pin down how Bounds and Rect treat their edges. The two
 * differ: Bounds counts its faces as inside and touching as intersecting, while Rect leaves out
 * its far edges and does not overlap a neighbour that only shares one.
 */
#include "MathExpect.h"

#include "platform/math/Bounds.h"
#include "platform/math/Rect.h"

using namespace Platform;
using MathExpect::Near;

TEST(MathBounds, EncapsulateContainsAndClosestPoint) {
    Bounds b(Vec3::Zero(), Vec3(2, 2, 2));
    // The box is given as centre and full size, so it starts at -1 to 1 on each axis. The point
    // stretches x to 3, which moves the centre to (3 - 1) / 2 = 1.
    b.Encapsulate(Vec3(3, 0, 0));
    EXPECT_TRUE(Near(b.Min(), Vec3(-1, -1, -1)));
    EXPECT_TRUE(Near(b.Max(), Vec3(3, 1, 1)));
    EXPECT_TRUE(Near(b.center, Vec3(1, 0, 0)));
    b.Encapsulate(Bounds(Vec3(0, 5, 0), Vec3(1, 1, 1)));
    EXPECT_TRUE(Near(b.Max(), Vec3(3, 5.5f, 1)));

    struct Case { Vec3 p; bool inside; Vec3 closest; };
    Bounds unit(Vec3::Zero(), Vec3(2, 2, 2));
    const Case cases[] = {
        {{0, 0, 0}, true, {0, 0, 0}},
        {{1, 1, 1}, true, {1, 1, 1}},     // corner counts
        {{0.5f, -0.2f, 0.9f}, true, {0.5f, -0.2f, 0.9f}},
        {{5, 0, 0}, false, {1, 0, 0}},
        {{-3, 4, 0.5f}, false, {-1, 1, 0.5f}},
        {{1.0001f, 0, 0}, false, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(unit.Contains(c.p), c.inside) << c.p;
        EXPECT_TRUE(Near(unit.ClosestPoint(c.p), c.closest)) << c.p;
    }
    // The nearest point is (1, 0, 0), so the distance is 2 and its square 4.
    EXPECT_FLOAT_EQ(unit.SqrDistance(Vec3(3, 0, 0)), 4.0f);
}

TEST(MathBounds, IntersectsCountsTouchingFaces) {
    Bounds a(Vec3::Zero(), Vec3(2, 2, 2));
    EXPECT_TRUE(a.Intersects(Bounds(Vec3(1.5f, 0, 0), Vec3(1, 1, 1))));
    // This box spans 1 to 3 in x and shares just the face at x = 1; shifted by 0.01 it starts at
    // 1.01 and misses.
    EXPECT_TRUE(a.Intersects(Bounds(Vec3(2, 0, 0), Vec3(2, 2, 2))));
    EXPECT_FALSE(a.Intersects(Bounds(Vec3(2.01f, 0, 0), Vec3(2, 2, 2))));
    EXPECT_FALSE(a.Intersects(Bounds(Vec3(0, 0, -3), Vec3(1, 1, 1))));
    EXPECT_TRUE(a.Intersects(Bounds(Vec3::Zero(), Vec3(0.1f, 0.1f, 0.1f))));
}

TEST(MathRect, ContainsAndOverlaps) {
    Rect r(0, 0, 10, 5);
    EXPECT_TRUE(r.Contains(Vec2(0, 0)));
    EXPECT_FALSE(r.Contains(Vec2(10, 2)));
    EXPECT_TRUE(r.Contains(Vec2(9.99f, 4.99f)));
    EXPECT_FALSE(r.Contains(Vec2(-0.01f, 2)));
    EXPECT_TRUE(r.Overlaps(Rect(9, 4, 5, 5)));
    EXPECT_FALSE(r.Overlaps(Rect(10, 0, 5, 5)));
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 8), Rect(1, 2, 3, 6));
    EXPECT_EQ(r.Center(), Vec2(5, 2.5f));
    // Negative sizes run back from (10, 5) to (0, 0), so the same area is covered.
    Rect flipped(10, 5, -10, -5);
    EXPECT_TRUE(flipped.Contains(Vec2(5, 2)));
}
