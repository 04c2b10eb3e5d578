#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math/Vec3.h"

namespace Platform {
class AudioSource;
class Camera;
}
namespace Ruvex {
class Car;
}

// Speed effects on the main camera's local pose (so they ride on whatever moves its parent): a
// wider view and a small push with speed, a roll with the device's tilt, wind noise and a random
// shake growing with speed, all stronger with the nitro share. Idle until given a car and
// switched on; paused while the time scale is 0.
class CarCameraEffects : public Platform::Component {
public:
    PLATFORM_CLONEABLE(CarCameraEffects)
    CarCameraEffects() = default;
    CarCameraEffects(const CarCameraEffects&) = default;

    Platform::Ref<Ruvex::Car> m_car;
    Platform::Ref<Platform::Component> carBoost;
    bool enableCameraEffects = false;
    bool cameraRotEnable = true;
    float cameraRotMultiplier = 50.0f;
    float cameraRotChangeRate = 5.0f;
    Platform::Vec3 cameraStartRot;
    Platform::Vec3 cameraStartPos;
    float effectTopSpeed = 200.0f; // km/h of full effect
    float effectCurrentSpeed = 0.0f;
    float effectAmount = 0.0f;
    Platform::Vec3 cameraPosOffset;
    Platform::Vec3 cameraRotOffset;
    bool fovFastEnable = true;
    float fovStarting = 50.0f;
    float fovFast = 75.0f;
    float fovFastPosOffset = 0.5f;
    float fovNitroAmount = 8.0f;
    float fovNitroPosOffset = 0.1f;
    float newFastFov = 0.0f;
    float newFovFastPosOffset = 0.0f;
    Platform::Ref<Platform::AudioSource> windSound;
    bool windNoiseEnable = true;
    float windVolumeMultiplier = 0.3f;
    float windStartingPitch = 1.0f;
    float windPitchMultiplier = 1.0f;
    float windNitroVolume = 0.1f;
    bool speedShakeEnable = true;
    float speedShakePosAmplitute = 5.0f; // hundredths of a metre
    float speedShakePosFrequency = 0.2f;
    float speedShakeRotAmplitute = 20.0f; // hundredths of a degree
    float speedShakeRotFrequency = 1.0f;
    float speedShakePotAmplitudeNitro = 10.0f;
    float speedShakeRotAmplitudeNitro = 30.0f;
    Platform::Vec3 speedShakeRandPos;
    Platform::Vec3 cameraPosOffsetOld;
    Platform::Vec3 speedShakeRandRot;
    Platform::Vec3 cameraRotOffsetOld;
    float effectMultiplier = 0.0f; // nitro share

    Ruvex::Car* car() const { return m_car.Get(); }
    void car(Ruvex::Car* value) { m_car = value; }
    void SetCar(Ruvex::Car* value) { m_car = value; }
    bool EnableCameraEffects() const { return enableCameraEffects; }
    void EnableCameraEffects(bool on) { enableCameraEffects = on; }

    // Adds one frame of shake to vector, starting from last frame's whole offset.
    void ShakeVector(float shakeAmount, float frequency, float amplitude, const Platform::Vec3& oldVector,
                     Platform::Vec3& vector, float nitroAmplitude) const;

    int ExecutionOrder() const override { return 1100; } // after the camera manager has placed its camera
    void OnStart() override;
    void OnLateUpdate() override;
};
