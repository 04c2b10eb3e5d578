#pragma once

#include "platform/engine/Component.h"
#include "platform/math/Vec3.h"
#include "vehicle/scene/KitCamera.h"

#include <vector>

// A track-side curve of quadratic pieces through its control points (at least three). The
// parameter runs from 0 to (count - 1) / 2.
class SplineCurve : public Platform::Component {
public:
    PLATFORM_CLONEABLE(SplineCurve)
    SplineCurve() = default;
    SplineCurve(const SplineCurve&) = default;

    std::vector<Ruvex::TransformRef> splinePositions;
    float searchStep = 0.01f; // must be positive; otherwise the searches stop at their first point
    float displayt = 0.0f;
    float currentTMin = 0.0f; // found by the last search

    float MaxTime() const { return static_cast<float>((static_cast<int>(splinePositions.size()) - 1) / 2); }
    Platform::Vec3 GetPointFromTime(float t) const;
    float GetClosestPosition(const Platform::Vec3& target, float searchStart, float searchEnd);
    Platform::Vec3 GetBestDistancePosition(float targetDistance, const Platform::Vec3& target, float searchStart,
                                           float searchEnd);
    void RemapReferences(const Platform::CloneMap& map) override;
    static float distanceBetweenPointsSquared(const Platform::Vec3& p1, const Platform::Vec3& p2);

private:
    Platform::Vec3 Point(int index) const;
};
