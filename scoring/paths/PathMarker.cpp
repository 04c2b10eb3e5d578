/*
 * Places a marker on its path from a progress value plus an offset in metres, and turns it along
 * the path when it is set to follow it.
 */
#include "scoring/paths/PathMarker.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/Transform.h"
#include "platform/math/Quat.h"
#include "scoring/paths/PathBase.h"

void PathMarker::UpateMarketPosition()
{
    if (!pathBase) return;
    PathBase& path = *pathBase;
    path.CheckWaypointData();
    const float length = path.pathLength;
    // Metres become a share of the path: an offset of 5 on a 200 m path adds 0.025, and a path
    // without length adds nothing.
    const float along = length > 0.0f ? PathPositionOffset / length : 0.0f;
    Platform::Vec3 position = path.GetPosition(PathPosition + along) + PositionOffset;
    position.y += heightOffset;
    GetTransform().SetPosition(position);
    if (!FollowPath) {
        GetTransform().SetRotation(Platform::Quat::Euler(RotationOffset));
        return;
    }
    const Platform::Vec3 a = path.GetPosition(PathPosition), b = path.GetPosition(PathPosition + 0.0001f);
    GetTransform().SetRotation(Platform::Quat::LookRotation(a - b, Platform::Vec3::Up()) *
                               Platform::Quat::Euler(RotationOffset));
}

void PathMarker::RemapReferences(const Platform::CloneMap& map)
{
    Marker::RemapReferences(map);
    pathBase = map.Remap(pathBase);
}
