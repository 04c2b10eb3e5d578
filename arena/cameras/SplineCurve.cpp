/*
 * Evaluates a curve over control-point transforms and searches it in fixed steps for the time that
 * best fits a target. Both searches sample through GetPointFromTime, limit their end to MaxTime
 * and store their result in currentTMin, so the later search overwrites the earlier one. Points
 * are read live, so moving a transform changes the next evaluation.
 */
#include "arena/cameras/SplineCurve.h"

#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"

#include <cmath>

#include "arena/cameras/CameraBehaviour.h"
#include "platform/engine/CloneMap.h"

void SplineCurve::RemapReferences(const Platform::CloneMap& map)
{
    // A cloned curve must follow its own copies of the points, not those of the object it was
    // cloned from.
    for (auto& point : splinePositions) point = RemapTransform(map, point);
}

Platform::Vec3 SplineCurve::Point(int index) const
{
    // An index outside the list, like a point that is gone, yields the origin rather than failing.
    if (index < 0 || index >= static_cast<int>(splinePositions.size())) return Platform::Vec3::Zero();
    Platform::Transform* t = splinePositions[static_cast<std::size_t>(index)].Get();
    return t ? t->Position() : Platform::Vec3::Zero();
}

Platform::Vec3 SplineCurve::GetPointFromTime(float t) const
{
    int count = static_cast<int>(splinePositions.size());
    if (count < 3) {
        Platform::Log::Error("[SplineCurve] A curve needs at least three control points", &Object());
        return Point(0);
    }
    int i0 = 0, i1 = 1, i2 = 2;
    if (t > 1.0f) {
        i0 = static_cast<int>(std::floor(2.0f * t));
        i1 = static_cast<int>(std::floor(2.0f * t + 0.5f));
        i2 = static_cast<int>(std::floor(2.0f * t + 1.0f));
        if (i2 > count - 1) i2 = i1;
    }
    float u = t - std::floor(t);
    // The three weights add up to 1: u = 0.25 gives 0.5625, 0.375 and 0.0625.
    float a = (1.0f - u) * (1.0f - u), b = 2.0f * u * (1.0f - u), c = u * u;
    return Point(i0) * a + Point(i1) * b + Point(i2) * c;
}

float SplineCurve::distanceBetweenPointsSquared(const Platform::Vec3& p1, const Platform::Vec3& p2)
{
    return (p1 - p2).SqrMagnitude();
}

float SplineCurve::GetClosestPosition(const Platform::Vec3& target, float searchStart, float searchEnd)
{
    float n = MaxTime();
    // A negative end means searching to the end of the curve.
    if (searchEnd < 0.0f || searchEnd > n) searchEnd = n;
    float t = std::fmax(searchStart, 0.0f);
    float best = distanceBetweenPointsSquared(GetPointFromTime(t), target);
    float result = t;
    // A step of zero or less would never reach searchEnd, so the loop is skipped and the start
    // time is returned.
    while (t < searchEnd && searchStep > 0.0f) {
        float d = distanceBetweenPointsSquared(GetPointFromTime(t), target);
        if (d < best) {
            best = d;
            result = t;
        }
        t += searchStep;
    }
    currentTMin = result;
    return result;
}

Platform::Vec3 SplineCurve::GetBestDistancePosition(float targetDistance, const Platform::Vec3& target, float searchStart,
                                                    float searchEnd)
{
    float n = MaxTime();
    if (searchEnd < 0.0f || searchEnd > n) searchEnd = n;
    auto score = [&](float t) {
        float e = targetDistance - distanceBetweenPointsSquared(GetPointFromTime(t), target);
        return e * e;
    };
    float bestT = searchStart, best = score(searchStart);
    for (float t = searchStart; t < searchEnd; t += searchStep) {
        float s = score(t);
        if (s < best) {
            best = s;
            bestT = t;
        }
        if (!(searchStep > 0.0f)) break;
    }
    currentTMin = bestT;
    return GetPointFromTime(bestT);
}
