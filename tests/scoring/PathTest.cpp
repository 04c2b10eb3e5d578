/*
 * Checks the geometry of PathBase, from cubic segments, lanes, closed paths and lengths to
 * waypoints it has to reject, and the way PathWaypoint keeps its two handles opposite each other.
 * Tests build a path with MakePath and then ask for positions by progress from 0 to 1. Lengths,
 * counts and stored distances are read after the first position query or an explicit
 * BuildWaypointData, since they come from the build. Later changes to handles or settings need
 * another build to show.
 */
#include "PathTestSupport.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

#include <cmath>

using Platform::Vec3;

namespace {

// The paths are locals of the test bodies, so they are gone before the fixture destroys the
// engine.
class PathTest : public ::testing::Test {
protected:
    Platform::Engine engine;
};

// A straight path along +z with handles 2 m to each side of each waypoint.
std::vector<TestWaypoint> Straight()
{
    // The handles mirror each other, so the middle still falls at z = 5: 0.375 x 2 + 0.375 x 8 +
    // 0.125 x 10.
    return {{{0, 0, 0}, Vec3(0, 0, -2), Vec3(0, 0, 2)}, {{0, 0, 10}, Vec3(0, 0, -2), Vec3(0, 0, 2)}};
}

TEST_F(PathTest, ThreeWaypointsInALineGiveRunningDistancesAndTheMiddlePointAtHalfway)
{
    auto object = MakePath({{{0, 0, 0}}, {{0, 0, 10}}, {{0, 0, 20}}}, false, true);
    auto* path = object->GetComponent<PathBase>();
    ExpectNear(path->GetPosition(0.5f), {0, 0, 10});
    EXPECT_FLOAT_EQ(path->pathLength, 20.0f);
    ASSERT_EQ(path->waypointPathProgress.size(), 3u);
    EXPECT_FLOAT_EQ(path->waypointPathProgress[1], 10.0f);
    EXPECT_FLOAT_EQ(path->waypointPathProgress[2], 20.0f);
    EXPECT_EQ(path->segmentCount, 2);
    // The automatic handles moved the handle objects along the line by the next reference (the
    // in handle of waypoint 2, at 20) minus the previous one (waypoint 0's out handle, at 0),
    // times the handle length 0.5...
    auto* middle = object->GetTransform().Child(1)->Object().GetComponent<PathWaypoint>();
    // These are world positions: (20 - 0) x 0.5 = 10 m to either side of the waypoint at z = 10.
    ExpectNear(middle->bezierHandleOut->GetTransform().Position(), {0, 0, 20});
    ExpectNear(middle->bezierHandleIn->GetTransform().Position(), {0, 0, 0});
    // ...which only the next build reads.
    path->BuildWaypointData();
    // Halfway is the middle waypoint itself, where two segments meet, so longer handles cannot
    // move it.
    ExpectNear(path->GetPosition(0.5f), {0, 0, 10});
}

TEST_F(PathTest, CurvedSegmentMatchesTheCubicByHand)
{
    // P0 (0,0,0), P1 (0,0,5), P2 (10,0,5), P3 (10,0,10); the straight length is 10√2.
    auto object = MakePath({{{0, 0, 0}, Vec3(0, 0, -5), Vec3(0, 0, 5)}, {{10, 0, 10}, Vec3(0, 0, -5), Vec3(0, 0, 5)}});
    auto* path = object->GetComponent<PathBase>();
    ExpectNear(path->GetPosition(0.5f), {5, 0, 5});
    // At 0.25 the cubic's weights are 0.421875, 0.421875, 0.140625 and 0.015625. That makes x = 10
    // x 0.15625 = 1.5625 and z = 5 x 0.5625 + 10 x 0.015625 = 2.96875.
    ExpectNear(path->GetPosition(0.25f), {1.5625f, 0, 2.96875f});
    ExpectNear(path->GetPosition(0.0f), {0, 0, 0});
    ExpectNear(path->GetPosition(1.0f), {10, 0, 10});
    // The length is the straight distance between the waypoints, not the longer way along the
    // curve, so progress is not an exact measure of distance travelled on a bend.
    EXPECT_NEAR(path->pathLength, 10.0f * std::sqrt(2.0f), 1e-4f);
}

TEST_F(PathTest, LanesLieAWidthToEachSideAndTheBlendRunsBetweenThem)
{
    auto object = MakePath(Straight());
    auto* path = object->GetComponent<PathBase>();
    // The side vector is Cross(in - out, up): +x for a path along +z; "Left" lies on it.
    struct Case { float progress; float offset; Vec3 expected; };
    // With a width of 1 the blend is x = 1 - 2 x offset, so 0.25 gives 0.5 and 0.75 gives -0.5.
    // Offsets outside 0 to 1 are clamped: -3 lands on the left line and 7 on the right one.
    const Case cases[] = {
        {0.5f, 0.0f, {1, 0, 5}},  {0.5f, 1.0f, {-1, 0, 5}}, {0.5f, 0.5f, {0, 0, 5}},
        {0.0f, 0.25f, {0.5f, 0, 0}}, {1.0f, 0.75f, {-0.5f, 0, 10}}, {0.5f, -3.0f, {1, 0, 5}}, {0.5f, 7.0f, {-1, 0, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "progress " << c.progress << " offset " << c.offset);
        ExpectNear(path->GetPosition(c.progress, c.offset), c.expected);
    }
    ExpectNear(path->GetPosition(0.5f, PathOffset::Left), {1, 0, 5});
    ExpectNear(path->GetPosition(0.5f, PathOffset::Right), {-1, 0, 5});
    ExpectNear(path->GetPosition(0.5f, PathOffset::Centre), path->GetPosition(0.5f, 0.5f), 0.0f);
    // A value outside the enumeration gives the origin rather than falling back to the centre
    // line.
    ExpectNear(path->GetPosition(0.5f, static_cast<PathOffset>(7)), {0, 0, 0});
}

TEST_F(PathTest, ClosedPathHasOneSegmentPerWaypointAndProgressOneIsTheStart)
{
    auto object = MakePath({{{0, 0, 0}}, {{10, 0, 0}}, {{10, 0, 10}}, {{0, 0, 10}}}, true);
    auto* path = object->GetComponent<PathBase>();
    ExpectNear(path->GetPosition(1.0f), {0, 0, 0});
    EXPECT_EQ(path->segmentCount, 4);
    EXPECT_FLOAT_EQ(path->pathLength, 40.0f);
    // 0.625 x 40 = 25 m, and the third side runs from 20 to 30 m, from (10, 0, 10) to (0, 0, 10).
    ExpectNear(path->GetPosition(0.625f), {5, 0, 10}); // the middle of the third side
}

TEST_F(PathTest, WaypointHeightsAreIgnored)
{
    auto object = MakePath({{{0, 3, 0}}, {{0, -2, 10}}});
    // Interpolating the heights 3 and -2 would give y = 0.5; the path stays at 0.
    ExpectNear(object->GetComponent<PathBase>()->GetPosition(0.5f), {0, 0, 5});
}

TEST_F(PathTest, PathsThatCannotBeBuiltGiveTheOrigin)
{
    Platform::LogCapture log;
    auto single = MakePath({{{4, 0, 4}}});
    // The lone waypoint stands away from the origin, so this result shows the fallback and not the
    // waypoint's own position.
    ExpectNear(single->GetComponent<PathBase>()->GetPosition(0.3f), {0, 0, 0});
    EXPECT_FALSE(single->GetComponent<PathBase>()->waypointDataBuilt);

    auto misnamed = MakePath({{{0, 0, 0}}, {{0, 0, 10}}}, false, false, "Misnamed");
    // Waypoints are found by their running number, so index 1 is missing after this. The rename
    // has to come before the first position query, while the path is still unbuilt.
    misnamed->GetTransform().Child(1)->Object().SetName("Waypoint_5");
    ExpectNear(misnamed->GetComponent<PathBase>()->GetPosition(0.5f), {0, 0, 0});
    EXPECT_TRUE(log.Contains("Unable to get waypoints. Waypoint not found or contain incorrect naming!"));
}

TEST_F(PathTest, WaypointsOnTheSameSpotAreLeftOutSoNoPositionIsNaN)
{
    Platform::LogCapture log;
    auto object = MakePath({{{0, 0, 0}}, {{0, 0, 0}}, {{0, 0, 10}}});
    auto* path = object->GetComponent<PathBase>();
    // Had the repeated waypoint stayed, a segment of zero length would take part and halfway would
    // no longer be the middle of the 10 m.
    ExpectNear(path->GetPosition(0.5f), {0, 0, 5});
    EXPECT_EQ(path->waypointCount, 2);
    EXPECT_FLOAT_EQ(path->pathLength, 10.0f);
    EXPECT_TRUE(log.Contains("lies on the waypoint before it"));

    // A closed path whose last waypoint repeats the first, and a path on one spot only.
    auto closed = MakePath({{{0, 0, 0}}, {{10, 0, 0}}, {{10, 0, 10}}, {{0, 0, 0}}}, true, false, "Closed");
    EXPECT_EQ(closed->GetComponent<PathBase>()->GetPosition(0.0f).x, 0.0f);
    // Four waypoints, one dropped as a repeat of the first, leave a triangle with 3 segments, the
    // last one closing it.
    EXPECT_EQ(closed->GetComponent<PathBase>()->segmentCount, 3);
    auto spot = MakePath({{{2, 0, 2}}, {{2, 0, 2}}}, false, false, "Spot");
    // Progress beyond 1, NaN and infinity must still give finite positions. The path on one spot
    // has fewer than two distinct waypoints and so gives the origin, not (2, 0, 2).
    for (float p : {0.0f, 0.5f, 1.0f, 2.0f, NAN, INFINITY}) {
        EXPECT_TRUE(Finite(path->GetPosition(p))) << p;
        EXPECT_TRUE(Finite(path->GetPosition(p, 0.3f))) << p;
        EXPECT_TRUE(Finite(closed->GetComponent<PathBase>()->GetPosition(p))) << p;
        ExpectNear(spot->GetComponent<PathBase>()->GetPosition(p), {0, 0, 0});
    }
}

TEST_F(PathTest, AutomaticSideWeightsShortenTheInsideOfATurn)
{
    auto object = MakePath({{{0, 0, 0}}, {{0, 0, 10}}, {{10, 0, 10}}});
    auto* path = object->GetComponent<PathBase>();
    path->autoLeftRightWeight = true;
    // The setting is changed after MakePath, so the path is built explicitly to apply it.
    ASSERT_TRUE(path->BuildWaypointData());
    // A right turn of 90 degrees: Cross(+z, +x) points up, so the angle stays 90 and the weight
    // is 90 / -1000 x 0.75: the handles on the "Left" (+x, inside) line get shorter.
    EXPECT_NEAR(path->pathWaypoint[1]->autoLeftRightWeight, -0.0675f, 1e-6f);
    // The ends of an open path have no turn, so their weight stays 0.
    EXPECT_FLOAT_EQ(path->pathWaypoint[0]->autoLeftRightWeight, 0.0f);
    EXPECT_FLOAT_EQ(path->pathWaypoint[2]->autoLeftRightWeight, 0.0f);
}

TEST_F(PathTest, WrapKeepsIndicesInRange)
{
    struct Case { int a, count, expected; };
    // The remainder operator in C++ keeps the sign of the left side, so -9 % 4 is -1 and has to be
    // lifted to 3. A count of 0 returns the index unchanged instead of dividing by zero.
    const Case cases[] = {{0, 4, 0}, {5, 4, 1}, {-1, 4, 3}, {-4, 4, 0}, {-9, 4, 3}, {3, 0, 3}};
    for (const Case& c : cases) EXPECT_EQ(PathBase::Wrap(c.a, c.count), c.expected) << c.a << " in " << c.count;
}

TEST_F(PathTest, MovingOneHandleMirrorsTheOtherAndMovingBothPutsThemBack)
{
    auto object = MakePath(Straight());
    auto* waypoint = object->GetTransform().Child(0)->Object().GetComponent<PathWaypoint>();
    waypoint->bezierHandleOut->GetTransform().SetLocalPosition({1, 0, 3});
    waypoint->UpdateHandlePositions();
    // The handle that differs from its stored position counts as the moved one. MakePath stored
    // both, so moving the out handle makes the in handle its mirror image.
    ExpectNear(waypoint->bezierHandleIn->GetTransform().LocalPosition(), {-1, 0, -3});

    waypoint->symetrical = false;
    waypoint->bezierHandleOut->GetTransform().SetLocalPosition({0, 0, 7});
    waypoint->UpdateHandlePositions();
    // Without symmetry the direction alone is mirrored and the in handle keeps its own length,
    // here the root of 1 + 9 from the step before.
    ExpectNear(waypoint->bezierHandleIn->GetTransform().LocalPosition(), {0, 0, -std::sqrt(10.0f)});

    Platform::LogCapture log;
    waypoint->bezierHandleOut->GetTransform().SetLocalPosition({0, 0, 1});
    waypoint->bezierHandleIn->GetTransform().SetLocalPosition({0, 0, -1});
    waypoint->UpdateHandlePositions();
    EXPECT_TRUE(log.Contains("Select and move one bezier handle at a time."));
    // With both handles moved there is no telling which one leads, so they return to the positions
    // stored by the last update.
    ExpectNear(waypoint->bezierHandleOut->GetTransform().LocalPosition(), {0, 0, 7});
}

} // namespace
