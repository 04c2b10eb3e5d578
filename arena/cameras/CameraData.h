#pragma once

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

// A camera pose: world position, world rotation and vertical field of view in degrees. All zero
// is legal: it is what a behaviour holds before its first update.
struct CameraData {
    Platform::Vec3 Position;
    Platform::Quat Rotation{0.0f, 0.0f, 0.0f, 0.0f};
    float FieldOfView = 0.0f;

    CameraData() = default;
    CameraData(const Platform::Vec3& position, const Platform::Quat& rotation, float fieldOfView)
        : Position(position), Rotation(rotation), FieldOfView(fieldOfView)
    {
    }
};
