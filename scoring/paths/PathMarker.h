#pragma once

#include "platform/engine/Ref.h"
#include "platform/math/Vec3.h"
#include "scoring/paths/Marker.h"

class PathBase;

// A marker standing on a path at a given progress (goals along a path, a path's start and
// finish), turned to face back toward the path's start when it follows the path.
class PathMarker : public Marker {
public:
    PLATFORM_CLONEABLE(PathMarker)
    PathMarker() = default;
    PathMarker(const PathMarker&) = default;

    Platform::Ref<PathBase> pathBase;
    float PathPosition = 0.0f;       // progress 0..1
    float PathPositionOffset = 0.0f; // metres along the path
    bool FollowPath = true;
    Platform::Vec3 PositionOffset;
    Platform::Vec3 RotationOffset; // Euler degrees

    void UpateMarketPosition();

    void RemapReferences(const Platform::CloneMap& map) override;
};
