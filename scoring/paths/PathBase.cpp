/*
 * Builds the geometry of a path from its numbered child objects and answers position queries along
 * it. A query passes CheckWaypointData, which runs BuildWaypointData when nothing is built yet;
 * Segment then turns progress into a segment and a local parameter, and Bezier evaluates the cubic
 * there. The arrays filled by the build are indexed by waypoint, by handle (in at 2i, out at 2i +
 * 1) or by segment, and must agree with the stored counts. A build also changes the scene: it
 * reorders children, adds missing components and handles, and may move handles.
 */
#include "scoring/paths/PathBase.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/math/Quat.h"
#include "platform/math/Scalar.h"
#include "scoring/paths/PathHandle.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

using Platform::Vec3;

namespace {

constexpr float kSameSpot = 1e-4f; // waypoints closer than this are one spot

Vec3 Flat(Vec3 v)
{
    v.y = 0.0f;
    return v;
}

// The number after the first '_' of a name (the whole name without one).
bool WaypointNumber(const std::string& name, int& number)
{
    const auto underscore = name.find('_');
    const std::string digits = underscore == std::string::npos ? name : name.substr(underscore + 1);
    if (digits.empty()) return false;
    const char* end = digits.data() + digits.size();
    // The number has to fill the rest of the text: "P_12" gives 12, while "P_1_2" stops at the
    // second underscore and is refused. Negative numbers pass here and are caught by the range
    // check in GetWaypoints.
    auto [ptr, ec] = std::from_chars(digits.data(), end, number);
    return ec == std::errc() && ptr == end;
}

float UnsignedAngle(const Vec3& a, const Vec3& b)
{
    const float d = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
    if (d < 1e-15f) return 0.0f;
    // Rounding can push the cosine of parallel vectors just past 1, where acos gives NaN, hence
    // the clamp.
    return std::acos(Platform::Clamp(Vec3::Dot(a, b) / d, -1.0f, 1.0f)) * Platform::kRad2Deg;
}

} // namespace

PathBase::PathBase(const PathBase& other) = default;

void PathBase::OnCreate()
{
    // In play the data never changes: it is built once, by the first query.
    alwaysUpdate = false;
}

// Brings an index into 0..count-1 from either side: with 6 entries, 7 gives 1 and -1 gives 5. The
// outer modulo matters for -6, where the sum is 6 and has to become 0. A count of 0 returns the
// index unchanged, avoiding a division by zero.
int PathBase::Wrap(int a, int count)
{
    if (count == 0) return a;
    if (a >= 0) return a % count;
    return (count + a % count) % count;
}

std::vector<Platform::SceneObject*> PathBase::GetWaypoints()
{
    std::vector<std::pair<std::string, Platform::SceneObject*>> found;
    Platform::Transform& t = GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) {
        Platform::SceneObject& child = t.Child(i)->Object();
        int number = 0;
        if (WaypointNumber(child.Name(), number)) found.emplace_back(child.Name(), &child);
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<bool> seen(found.size(), false);
    bool ok = true;
    for (const auto& [name, object] : found) {
        int number = 0;
        WaypointNumber(name, number);
        // When n numbers are in range and none repeats, they are exactly 0..n-1, so no slot of the
        // ordered list below stays null. Numbers 0, 1 and 3 fail, because 3 is not below the count
        // of 3.
        if (number < 0 || number >= static_cast<int>(found.size()) || seen[static_cast<size_t>(number)]) ok = false;
        else seen[static_cast<size_t>(number)] = true;
    }
    if (!ok) {
        Platform::Log::Warning("[PathBase] Unable to get waypoints. Waypoint not found or contain incorrect naming!",
                               &Object());
        return {};
    }
    // Number order (names sort as text, so "_10" may come before "_2").
    std::vector<Platform::SceneObject*> ordered(found.size());
    for (const auto& [name, object] : found) {
        int number = 0;
        WaypointNumber(name, number);
        ordered[static_cast<size_t>(number)] = object;
    }
    for (size_t i = 0; i < ordered.size(); ++i) ordered[i]->GetTransform().SetSiblingIndex(static_cast<int>(i));
    return ordered;
}

// A failed build leaves the flag down, so the next query tries again.
void PathBase::CheckWaypointData()
{
    if (!waypointDataBuilt) BuildWaypointData();
}

bool PathBase::BuildWaypointData()
{
    waypointDataBuilt = false;
    const std::vector<Platform::SceneObject*> objects = GetWaypoints();
    if (objects.empty()) return false;
    if (objects.size() == 1) {
        PathWaypoint* only = objects[0]->GetComponent<PathWaypoint>();
        if (!only) only = objects[0]->AddComponent<PathWaypoint>().get();
        only->drawHandle = true;
        return false;
    }

    // The waypoints that make a segment of some length with the one kept before them.
    std::vector<PathWaypoint*> kept;
    std::vector<Vec3> points;
    for (Platform::SceneObject* object : objects) {
        PathWaypoint* waypoint = object->GetComponent<PathWaypoint>();
        if (!waypoint) waypoint = object->AddComponent<PathWaypoint>().get();
        const Vec3 p = Flat(object->GetTransform().Position());
        // Tested before the distance, since comparisons with NaN are false and such a point would
        // pass the same-spot test.
        if (!std::isfinite(p.x) || !std::isfinite(p.z)) {
            Platform::Log::Warning("[PathBase] Waypoint '" + object->Name() + "' has no finite position; left out.",
                                   &Object());
            continue;
        }
        // Measured from the last kept point, not the last object: with x = 0, 0.00006 and 0.00012
        // the second is dropped and the third stays.
        if (!points.empty() && Vec3::Distance(points.back(), p) < kSameSpot) {
            Platform::Log::Warning("[PathBase] Waypoint '" + object->Name() +
                                       "' lies on the waypoint before it; left out.",
                                   &Object());
            continue;
        }
        kept.push_back(waypoint);
        points.push_back(p);
    }
    if (loopPath && points.size() > 2 && Vec3::Distance(points.back(), points.front()) < kSameSpot) {
        Platform::Log::Warning("[PathBase] The last waypoint lies on the first; left out of the closed path.", &Object());
        kept.pop_back();
        points.pop_back();
    }
    if (points.size() < 2) {
        Platform::Log::Warning("[PathBase] A path needs two waypoints apart; nothing built.", &Object());
        return false;
    }

    const int n = static_cast<int>(points.size());
    waypointCount = n;
    handleCount = 2 * n;
    segmentCount = loopPath ? n : n - 1;
    // On a closed path the finish may exceed the waypoint count, which then means further laps.
    waypointFinish = std::clamp(waypointFinish, 0, loopPath ? 999 : n - 1);
    pathWaypoint.assign(kept.begin(), kept.end());
    waypointPosition = points;

    // Has to run before the side lines are computed, since they read the weights it stores in the
    // waypoints.
    if (autoLeftRightWeight) CalculateAutoLeftRightWeights();

    handlePosition.assign(static_cast<size_t>(handleCount), Vec3::Zero());
    for (int i = 0; i < n; ++i) {
        PathWaypoint& w = *kept[static_cast<size_t>(i)];
        w.CheckBezierHandles();
        handlePosition[static_cast<size_t>(2 * i)] = Flat(w.bezierHandleIn->GetTransform().Position());
        handlePosition[static_cast<size_t>(2 * i + 1)] = Flat(w.bezierHandleOut->GetTransform().Position());
    }
    // Moves the handle objects; this build keeps the positions read above.
    if (autoBezierHandles) PlaceAutoHandles();

    handlePositionLeft.assign(static_cast<size_t>(handleCount), Vec3::Zero());
    handlePositionRight.assign(static_cast<size_t>(handleCount), Vec3::Zero());
    waypointPositionLeft.assign(static_cast<size_t>(n), Vec3::Zero());
    waypointPositionRight.assign(static_cast<size_t>(n), Vec3::Zero());
    for (int i = 0; i < n; ++i) {
        const size_t in = static_cast<size_t>(2 * i), out = in + 1;
        // Points across the path: with the in handle at z = -1 and the out handle at z = 1 the
        // product is (2, 0, 0), so side is (1, 0, 0). If both handles share one spot there is no
        // direction, and the left and right lines meet at the waypoint.
        Vec3 side = Vec3::Cross(handlePosition[in] - handlePosition[out], Vec3::Up());
        side = side.Magnitude() > 1e-5f ? side.Normalized() : Vec3::Zero();
        const Vec3 p = points[static_cast<size_t>(i)];
        const float width = kept[static_cast<size_t>(i)]->width;
        const float weight = kept[static_cast<size_t>(i)]->LeftRightWeight();
        for (size_t h : {in, out}) {
            // A weight of 0.1 makes the handle's arm 1.1 times as long on the left line and 0.9
            // times on the right. The changes cancel, so halfway between the two lines is still
            // the centre line.
            handlePositionLeft[h] = p + (handlePosition[h] - p) * (1.0f + weight) + side * width;
            handlePositionRight[h] = p + (handlePosition[h] - p) * (1.0f - weight) - side * width;
        }
        waypointPositionLeft[static_cast<size_t>(i)] = p + side * width;
        waypointPositionRight[static_cast<size_t>(i)] = p - side * width;
    }

    segmentLength.assign(static_cast<size_t>(segmentCount), 0.0f);
    waypointPathProgress.assign(static_cast<size_t>(segmentCount + 1), 0.0f);
    pathLength = 0.0f;
    for (int k = 0; k < segmentCount; ++k) {
        // This is never 0, because waypoints on one spot were left out above; Segment divides by
        // it.
        segmentLength[static_cast<size_t>(k)] = Vec3::Distance(points[static_cast<size_t>(k)],
                                                               points[static_cast<size_t>(WrapWaypoint(k + 1))]);
        pathLength += segmentLength[static_cast<size_t>(k)];
        // A running distance, not a 0..1 share: segments of 3, 5 and 2 give 0, 3, 8, 10.
        waypointPathProgress[static_cast<size_t>(k + 1)] =
            waypointPathProgress[static_cast<size_t>(k)] + segmentLength[static_cast<size_t>(k)];
    }
    finishLength = 0.0f;
    // Finish 6 on a closed path of 4 segments adds one full lap plus segments 0 and 1.
    for (int k = 0; k < waypointFinish; ++k) finishLength += segmentLength[static_cast<size_t>(Wrap(k, segmentCount))];

    waypointDataBuilt = true;
    // The flag is already set here, so a listener that asks for a position reads this build
    // instead of starting another.
    OnUpdate.Raise();
    return true;
}

// Turns the signed bend at a waypoint into its weight; the ends of an open path get 0. With
// leftRightWeight 0.75, a bend of +90 degrees gives 90 / -1000 * 0.75 = -0.0675.
void PathBase::CalculateAutoLeftRightWeights()
{
    const int n = static_cast<int>(waypointPosition.size());
    for (int i = 0; i < n; ++i) {
        float angle = 0.0f;
        if (loopPath || (i > 0 && i < n - 1)) {
            const Vec3& p = waypointPosition[static_cast<size_t>(i)];
            const Vec3 a = (p - waypointPosition[static_cast<size_t>(Wrap(i - 1, n))]).Normalized();
            const Vec3 b = (waypointPosition[static_cast<size_t>(Wrap(i + 1, n))] - p).Normalized();
            angle = UnsignedAngle(a, b);
            if (Vec3::Dot(Vec3::Cross(a, b), Vec3::Up()) <= 0.0f) angle = -angle;
        }
        pathWaypoint[static_cast<size_t>(i)]->LeftRightWeight(angle / -1000.0f * leftRightWeight);
    }
}

// Continues a, b, c by one point: the step from b to c is repeated from c, rotated by the given
// share of the turn at b. For (0,0,0), (0,0,1), (1,0,1) a curve of 0 goes straight on to (2,0,1),
// while 1 repeats the 90 degree turn and gives (1,0,0).
Vec3 PathBase::CalculateExtraWaypoint(const Vec3& a, const Vec3& b, const Vec3& c, float curve)
{
    const Platform::Quat turn = Platform::Quat::FromToRotation(b - a, c - b);
    const Platform::Quat blended = Platform::Quat::Lerp(Platform::Quat::Identity(), turn, Platform::Clamp01(curve));
    return c + blended * (c - b);
}

// Lays a waypoint's handles along the line from the previous waypoint's out handle to the next
// one's in handle. Neighbours come from handlePosition, read before this pass moves anything, so
// the loop order has no effect.
void PathBase::PlaceAutoHandles()
{
    const int n = waypointCount;
    for (int i = 0; i < n; ++i) {
        PathWaypoint& w = *pathWaypoint[static_cast<size_t>(i)];
        if (w.dontAuto) continue;
        const Vec3& p = waypointPosition[static_cast<size_t>(i)];
        Vec3 previous = handlePosition[static_cast<size_t>(WrapHandle(2 * (i - 1) + 1))];
        Vec3 next = handlePosition[static_cast<size_t>(WrapHandle(2 * (i + 1)))];
        if (!loopPath && i == 0) {
            const Vec3 &p0 = waypointPosition[0], &p1 = waypointPosition[1];
            // An open end has no neighbour, so the wrapped value is replaced by a point beyond the
            // end; the waypoints are passed in reverse to extend the path backwards. Two waypoints
            // have no turn to continue, so the other one is mirrored.
            previous = n == 2 ? p0 + (p0 - p1) : CalculateExtraWaypoint(waypointPosition[2], p1, p0, extraPointCurve);
        }
        if (!loopPath && i == n - 1) {
            const Vec3 &last = waypointPosition[static_cast<size_t>(n - 1)], &before = waypointPosition[static_cast<size_t>(n - 2)];
            next = n == 2 ? last + (last - before)
                          : CalculateExtraWaypoint(waypointPosition[static_cast<size_t>(n - 3)], before, last, extraPointCurve);
        }
        const Vec3 d = next - previous;
        const float scale = handleLength * w.handleScale;
        w.bezierHandleIn->GetTransform().SetPosition(p - d * scale);
        // Pairing accepts one moved handle at a time, so it runs after each of the two moves.
        w.UpdateHandlePositions();
        w.bezierHandleOut->GetTransform().SetPosition(p + d * scale);
        w.UpdateHandlePositions();
    }
}

// Picks the last segment that starts at or before the distance. With starts 0, 3, 8 and length 10,
// progress 0.5 is distance 5: segment 1, t = (5 - 3) / 5 = 0.4. Finite progress outside 0..1 is
// not clamped and gives t below 0 or above 1, running on along the end segment's cubic.
void PathBase::Segment(float progress, int& c, float& t) const
{
    if (!std::isfinite(progress)) progress = 0.0f;
    const float d = progress * pathLength;
    c = 0;
    for (int k = 0; k < segmentCount; ++k)
        if (waypointPathProgress[static_cast<size_t>(k)] <= d) c = k;
    t = (d - waypointPathProgress[static_cast<size_t>(c)]) / segmentLength[static_cast<size_t>(c)];
}

Vec3 PathBase::Bezier(float progress, Lane lane) const
{
    int c = 0;
    float t = 0.0f;
    Segment(progress, c, t);
    const size_t i0 = static_cast<size_t>(WrapWaypoint(c)), i3 = static_cast<size_t>(WrapWaypoint(c + 1));
    // Segment c uses the out handle of its first waypoint and the in handle of the next. In the
    // closing segment of 4 waypoints, c = 3, index 8 wraps to 0.
    const size_t h1 = static_cast<size_t>(WrapHandle(2 * c + 1)), h2 = static_cast<size_t>(WrapHandle(2 * c + 2));
    auto point = [&](size_t i, const std::vector<Vec3>& centre, const std::vector<Vec3>& left,
                     const std::vector<Vec3>& right) {
        if (lane.blend < 0.0f) return lane.which == PathOffset::Left ? left[i] : lane.which == PathOffset::Right ? right[i] : centre[i];
        // A Bezier point is a weighted sum of its control points, so blending these equals
        // blending the left and right curves at the same t.
        return left[i] + (right[i] - left[i]) * lane.blend;
    };
    const Vec3 p0 = point(i0, waypointPosition, waypointPositionLeft, waypointPositionRight);
    const Vec3 p1 = point(h1, handlePosition, handlePositionLeft, handlePositionRight);
    const Vec3 p2 = point(h2, handlePosition, handlePositionLeft, handlePositionRight);
    const Vec3 p3 = point(i3, waypointPosition, waypointPositionLeft, waypointPositionRight);
    const float u = 1.0f - t;
    return p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) + p3 * (t * t * t);
}

Vec3 PathBase::GetPosition(float progress) { return GetPosition(progress, PathOffset::Centre); }

Vec3 PathBase::GetPosition(float progress, PathOffset pathOffset)
{
    CheckWaypointData();
    // Zero is also a valid point on the floor, so a caller that must tell the two apart has to
    // look at waypointDataBuilt.
    if (!waypointDataBuilt) return Vec3::Zero();
    if (pathOffset != PathOffset::Centre && pathOffset != PathOffset::Left && pathOffset != PathOffset::Right)
        return Vec3::Zero();
    return Bezier(progress, Lane{pathOffset, -1.0f});
}

Vec3 PathBase::GetPosition(float progress, float pathOffset)
{
    if (pathOffset == 0.0f) return GetPosition(progress, PathOffset::Left);
    if (pathOffset == 0.5f) return GetPosition(progress, PathOffset::Centre);
    if (pathOffset == 1.0f) return GetPosition(progress, PathOffset::Right);
    CheckWaypointData();
    if (!waypointDataBuilt) return Vec3::Zero();
    // NaN and infinity fall back to the centre; a finite offset such as -2 is clamped to the left
    // line.
    const float o = std::isfinite(pathOffset) ? Platform::Clamp01(pathOffset) : 0.5f;
    return Bezier(progress, Lane{PathOffset::Centre, o});
}

void PathBase::RemapReferences(const Platform::CloneMap& map)
{
    for (auto& w : pathWaypoint) w = map.Remap(w);
}
