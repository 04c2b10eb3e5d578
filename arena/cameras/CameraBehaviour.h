#pragma once

#include "arena/cameras/CameraData.h"
#include "platform/engine/Component.h"
#include "vehicle/scene/KitCamera.h"

namespace Platform {
class CloneMap;
class Transform;
}

// A transform reference pointed at its copy when the object lies inside a copied tree.
Ruvex::TransformRef RemapTransform(const Platform::CloneMap& map, const Ruvex::TransformRef& ref);

// The base of every camera behaviour. A behaviour only computes a pose; the camera manager asks
// the current one for it each frame and writes it to the camera.
class CameraBehaviour : public Platform::Component {
public:
    ::CameraData CameraData; // the pose produced last
    float FieldOfView = 35.0f;
    // What the behaviour looks at or follows; one without a target is skipped when cycling.
    Ruvex::TransformRef TargetTransform;
    // Scales the engine sound while this behaviour is current.
    float CarEngineVolumeMultiplier = 1.0f;
    // Keep updating while the frame time is 0 (photo mode).
    bool ignoreTimescale = false;

    // Recomputes CameraData; with initialize the behaviour snaps to its pose and clears its
    // smoothing, else it moves on smoothly from its last pose.
    virtual void UpdateCameraData(bool initialize) = 0;
    // With a normalised rig value (the crane; the blend drives it). The base does nothing.
    virtual void UpdateCameraData(bool initialize, float norm);
    virtual void SetTargetTransform(Platform::Transform* target) = 0;
    // The base snaps (UpdateCameraData(true)).
    virtual void Reset();
    void RemapReferences(const Platform::CloneMap& map) override;
};
