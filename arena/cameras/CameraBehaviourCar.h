#pragma once

#include "arena/cameras/CameraBehaviour.h"
#include "platform/engine/Ref.h"

#include <string_view>

namespace Ruvex {
class Car;
}

// The base of the driving cameras that follow the car: binds the car and rolls with the
// device's tilt.
class CameraBehaviourCar : public CameraBehaviour {
public:
    Platform::Ref<Ruvex::Car> Car;
    bool EnableCameraTilt = false; // rolls only while the manager's switch is on too
    float _tiltAmount = 0.0f;
    float _tiltAmountOld = 0.0f;
    float TiltMultiplier = 60.0f;
    float TiltChangeRate = 7.0f;
    // Current with this behaviour, the HUD arrow shows instead of the challenge's marker.
    bool UseAltDirectionHelper = false;

    void SetTargetTransform(Platform::Transform* target) override;
    void RemapReferences(const Platform::CloneMap& map) override;
    Platform::Quat GetCameraTiltRotation(bool initialize);

    // Depth-first below parent, children in order, each child's name before its subtree.
    static Platform::Transform* GetChild(Platform::Transform* parent, std::string_view name);

protected:
    // The roll about the viewing axis, last in every car behaviour's update.
    void ApplyTilt(bool initialize);
    // The car's transform, else none.
    Platform::Transform* CarTransform() const;
};
