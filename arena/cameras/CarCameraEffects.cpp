/*
 * Recomputes the main camera's field of view, local position and local rotation each late update
 * from the car's speed and the nitro share. OnStart records the resting pose and view;
 * OnLateUpdate builds fresh offsets and adds them to that rest, so nothing piles up over time.
 * Only the two old shake offsets carry over between frames.
 */
#include "arena/cameras/CarCameraEffects.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/input/Input.h"
#include "platform/math/Random.h"
#include "platform/math/Scalar.h"
#include "platform/render/Camera.h"
#include "vehicle/Car.h"

#include <cmath>

using Platform::Vec3;

void CarCameraEffects::OnStart()
{
    Platform::Camera* camera = Platform::Camera::Main();
    if (!camera) return;
    fovStarting = camera->fieldOfView;
    cameraStartPos = camera->GetTransform().LocalPosition();
    cameraStartRot = camera->GetTransform().LocalEulerAngles();
}

void CarCameraEffects::ShakeVector(float shakeAmount, float frequency, float amplitude, const Vec3& oldVector, Vec3& vector,
                                   float nitroAmplitude) const
{
    Vec3 r = Platform::Random::Engine().InsideUnitSphere();
    // Frequency blends last frame's offset with a new random point: 1 is fully random, 0 keeps the
    // old direction.
    Vec3 s = oldVector + (r - oldVector) * Platform::Clamp01(frequency);
    float k = (effectMultiplier * nitroAmplitude + amplitude) / 100.0f;
    vector += s * k * shakeAmount;
}

void CarCameraEffects::OnLateUpdate()
{
    Ruvex::Car* driven = m_car.Get();
    Platform::Camera* camera = Platform::Camera::Main();
    if (!driven || !enableCameraEffects || Platform::Time::TimeScale() == 0.0f || !camera) return;
    Platform::Transform& view = camera->GetTransform();
    float dt = Platform::Time::DeltaTime();
    cameraPosOffset = cameraRotOffset = Vec3::Zero();
    if (cameraRotEnable) {
        // The current roll is read back from the view, so this must run before the rotation is
        // rewritten below.
        float z = view.LocalEulerAngles().z;
        float target = -Platform::Input::Acceleration().x * cameraRotMultiplier;
        cameraRotOffset.z = z + Platform::DeltaAngle(z, target) * Platform::Clamp01(cameraRotChangeRate * dt);
    }
    effectCurrentSpeed = std::fabs(driven->speedKMH());
    // At 100 km/h with a top speed of 200 this is 0.5, so a view of 50 widening to 75 becomes 62.5
    // before nitro.
    effectAmount = Platform::Clamp01(effectCurrentSpeed / effectTopSpeed);
    float nitro = effectMultiplier > 0.0f ? effectMultiplier : 0.0f;
    if (windNoiseEnable) {
        if (Platform::AudioSource* wind = windSound.Get()) {
            float n = nitro * windNitroVolume;
            wind->volume = (windVolumeMultiplier + n) * effectAmount;
            wind->pitch = windStartingPitch + (windPitchMultiplier + n) * effectAmount;
        }
    }
    if (fovFastEnable) {
        newFastFov = fovStarting + effectAmount * (fovFast - fovStarting) + nitro * fovNitroAmount;
        newFovFastPosOffset = effectAmount * fovFastPosOffset + nitro * fovNitroPosOffset;
        camera->fieldOfView = newFastFov;
        cameraPosOffset = Vec3(0.0f, 0.0f, newFovFastPosOffset);
    }
    if (speedShakeEnable) {
        ShakeVector(effectAmount, speedShakePosFrequency, speedShakePosAmplitute, cameraPosOffsetOld, cameraPosOffset, speedShakePotAmplitudeNitro);
        // Stored after the shake is added, so it also holds the speed push.
        cameraPosOffsetOld = cameraPosOffset;
        ShakeVector(effectAmount, speedShakeRotFrequency, speedShakeRotAmplitute, cameraRotOffsetOld, cameraRotOffset, speedShakeRotAmplitudeNitro);
        cameraRotOffsetOld = cameraRotOffset;
    }
    view.SetLocalPosition(cameraStartPos + cameraPosOffset);
    view.SetLocalRotation(Platform::Quat::Euler(cameraStartRot + cameraRotOffset));
}
