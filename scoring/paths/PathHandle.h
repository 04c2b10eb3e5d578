#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math/Vec3.h"

#include <string>

// One Bezier handle of a path waypoint (and the base of the waypoint itself): the object's
// position is what the path reads; the rest is for drawing it in a level editor.
class PathHandle : public Platform::Component {
public:
    PLATFORM_CLONEABLE(PathHandle)
    PathHandle() = default;
    PathHandle(const PathHandle&) = default;

    bool drawHandle = false;
    std::string handleIconName;
    Platform::Vec3 offset;
    float heightOffset = 0.0f;
};

// A numbered point of a path with its in and out handles (child objects), its width and side
// weights. Unless broken, moving one handle moves the other so the curve stays smooth.
class PathWaypoint : public PathHandle {
public:
    PLATFORM_CLONEABLE(PathWaypoint)
    PathWaypoint() = default;
    PathWaypoint(const PathWaypoint&) = default;

    enum class PathHandleType : int { In = 0, Out = 1 };

    int index = 0;
    bool dontAuto = false;
    bool broken = false;
    bool symetrical = true;
    float width = 1.0f;
    float autoLeftRightWeight = 0.0f;
    float leftRightWeight = 0.0f; // hand-set, used divided by 10
    float handleScale = 1.0f;
    Platform::Ref<PathHandle> bezierHandleIn, bezierHandleOut;
    Platform::Vec3 bezierHandleInPositionOld, bezierHandlsOutPositionOld;

    float LeftRightWeight() const { return leftRightWeight / 10.0f + autoLeftRightWeight; }
    void LeftRightWeight(float value) { autoLeftRightWeight = value; }

    void StoreHandlePositions();
    void ResetHandlePositions();
    // Creates whichever handle is missing.
    void CheckBezierHandles();
    PathHandle* CreateBezierHandle(PathHandleType type);
    // Pairs the handles after one of them moved (see the class comment).
    void UpdateHandlePositions();

    void RemapReferences(const Platform::CloneMap& map) override;
};
