/*
 * Builds small path scenes in memory for the path tests and compares vectors. MakePath turns a
 * list of TestWaypoint values into a path object with waypoint children and hands ownership to the
 * caller, who must keep the pointer while using the components.
 */
#pragma once

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/math/Vec3.h"
#include "scoring/paths/PathBase.h"
#include "scoring/paths/PathHandle.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// One waypoint of a test path: its position and, when given, its handles' offsets.
struct TestWaypoint {
    TestWaypoint(Platform::Vec3 p, std::optional<Platform::Vec3> i = {}, std::optional<Platform::Vec3> o = {}, float w = 1.0f)
        : position(p), in(i), out(o), width(w)
    {
    }
    Platform::Vec3 position;
    // A handle without an offset stays where CheckBezierHandles leaves it.
    std::optional<Platform::Vec3> in, out; // world offsets from the waypoint
    float width = 1.0f;
};

// A path object with numbered waypoint children ("Waypoint_<i>").
inline std::shared_ptr<Platform::SceneObject> MakePath(const std::vector<TestWaypoint>& points, bool loop = false,
                                                       bool autoHandles = false, const std::string& name = "Path")
{
    auto object = Platform::SceneObject::Create(name);
    auto path = object->AddComponent<PathBase>();
    path->loopPath = loop;
    path->autoBezierHandles = autoHandles;
    for (size_t i = 0; i < points.size(); ++i) {
        auto waypointObject = Platform::SceneObject::Create("Waypoint_" + std::to_string(i), object.get());
        waypointObject->GetTransform().SetPosition(points[i].position);
        auto waypoint = waypointObject->AddComponent<PathWaypoint>();
        waypoint->width = points[i].width;
        // This has to run before the handles are placed, since the next lines use both handle
        // objects.
        waypoint->CheckBezierHandles();
        if (points[i].in) waypoint->bezierHandleIn->GetTransform().SetPosition(points[i].position + *points[i].in);
        if (points[i].out) waypoint->bezierHandleOut->GetTransform().SetPosition(points[i].position + *points[i].out);
        // Stored last, so that a later UpdateHandlePositions measures movement from these
        // positions and not from the defaults.
        waypoint->StoreHandlePositions();
    }
    return object;
}

// Compares each axis by itself; a tolerance of 0 demands equal values.
inline void ExpectNear(const Platform::Vec3& actual, const Platform::Vec3& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline bool Finite(const Platform::Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
