/*
 * Keeps a waypoint's two Bezier handles present and paired. UpdateHandlePositions compares their
 * local positions with the stored ones to find which handle moved, adjusts the other and stores
 * both again, so the stored pair is the baseline for the next call.
 */
#include "scoring/paths/PathHandle.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

using Platform::Vec3;

namespace {
// A squared distance: a handle counts as moved from about 0.00001 units on.
constexpr float kMovedSqr = 1e-10f;
}

// Local positions are stored, so moving the waypoint itself does not count as moving a handle.
void PathWaypoint::StoreHandlePositions()
{
    if (bezierHandleIn) bezierHandleInPositionOld = bezierHandleIn->GetTransform().LocalPosition();
    if (bezierHandleOut) bezierHandlsOutPositionOld = bezierHandleOut->GetTransform().LocalPosition();
}

void PathWaypoint::ResetHandlePositions()
{
    if (bezierHandleIn) bezierHandleIn->GetTransform().SetLocalPosition(bezierHandleInPositionOld);
    if (bezierHandleOut) bezierHandleOut->GetTransform().SetLocalPosition(bezierHandlsOutPositionOld);
}

void PathWaypoint::CheckBezierHandles()
{
    if (!bezierHandleIn) bezierHandleIn = CreateBezierHandle(PathHandleType::In);
    if (!bezierHandleOut) bezierHandleOut = CreateBezierHandle(PathHandleType::Out);
}

// The new handle is a child sitting exactly on the waypoint, so it gives the curve no direction
// until it is moved.
PathHandle* PathWaypoint::CreateBezierHandle(PathHandleType type)
{
    const bool in = type == PathHandleType::In;
    auto object = Platform::SceneObject::Create(in ? "HandleIn" : "HandleOut", &Object());
    object->GetTransform().SetLocalPosition(Vec3::Zero());
    auto handle = object->AddComponent<PathHandle>();
    handle->handleIconName = in ? "BezierHandleIconIn" : "BezierHandleIconOut";
    return handle.get();
}

void PathWaypoint::UpdateHandlePositions()
{
    if (!bezierHandleIn || !bezierHandleOut || broken) return;
    Platform::Transform& in = bezierHandleIn->GetTransform();
    Platform::Transform& out = bezierHandleOut->GetTransform();
    const bool inMoved = (in.LocalPosition() - bezierHandleInPositionOld).SqrMagnitude() >= kMovedSqr;
    const bool outMoved = (out.LocalPosition() - bezierHandlsOutPositionOld).SqrMagnitude() >= kMovedSqr;
    // With both moved there is no telling which one should lead, so both go back to the stored
    // positions.
    if (inMoved && outMoved) {
        Platform::Log::Warning("[PathWaypoint] Select and move one bezier handle at a time.", &Object());
        ResetHandlePositions();
        return;
    }
    if (!inMoved && !outMoved) return;
    Platform::Transform& moved = inMoved ? in : out;
    Platform::Transform& other = inMoved ? out : in;
    if (symetrical) {
        other.SetLocalPosition(-moved.LocalPosition());
    } else {
        // Keeps the other handle's own length and turns it opposite: moved to (3,0,4) with a
        // partner of length 2, the partner goes to (-1.2,0,-1.6).
        const float length = other.LocalPosition().Magnitude();
        const Vec3 direction = moved.LocalPosition().Normalized();
        other.SetLocalPosition(-direction * length);
    }
    StoreHandlePositions();
}

void PathWaypoint::RemapReferences(const Platform::CloneMap& map)
{
    bezierHandleIn = map.Remap(bezierHandleIn);
    bezierHandleOut = map.Remap(bezierHandleOut);
}
