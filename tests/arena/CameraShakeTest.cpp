/*
 * Sets a car's speed by hand, runs single frames and measures what CarCameraEffects does to the
 * main camera and the wind sound. The effects grow with speed up to 200 km/h and are judged
 * against the resting pose and field of view taken in the first frame. The random shake is
 * switched off where exact values are checked and examined alone in a test of its own.
 */
#include "CameraWorld.h"

#include "arena/cameras/CarCameraEffects.h"
#include "platform/audio/AudioSource.h"

#include <cmath>

using namespace CameraTest;
using Platform::Vec3;

namespace {

// The main camera carried by a parent, with the speed effects on it.
class CameraShake : public CameraWorld {
protected:
    void SetUp() override
    {
        CameraWorld::SetUp();
        carrier = Platform::SceneObject::Create("Carrier").get();
        camera->GetTransform().SetParent(&carrier->GetTransform(), false);
        // This pose and the field of view must be set before the first frame, which takes them as
        // the resting values; the tests measure from them.
        camera->GetTransform().SetLocalPosition({0.0f, 1.0f, -2.0f});
        camera->fieldOfView = 50.0f;
        effects = camera->Object().AddComponent<CarCameraEffects>().get();
        wind = camera->Object().AddComponent<Platform::AudioSource>().get();
        effects->windSound = wind;
        effects->SetCar(car);
        effects->EnableCameraEffects(true);
        // No physics step runs: the speed set on the car is the speed the effects read.
        engine.SetFixedDeltaTime(1000.0f);
        engine.RunFrame(kFrame); // start: the camera's resting pose and field of view
    }
    // Takes km/h and gives the car metres per second along z: 100 becomes about 27.8.
    void FrameAt(float kmh)
    {
        car->velocity(Vec3(0.0f, 0.0f, kmh / 3.6f));
        engine.RunFrame(kFrame);
    }
    Platform::SceneObject* carrier = nullptr;
    CarCameraEffects* effects = nullptr;
    Platform::AudioSource* wind = nullptr;
};

TEST_F(CameraShake, AtHalfTheTopSpeedEveryEffectIsAtHalf)
{
    // The shake would add a random offset to the position, larger than the 0.01 tolerance below.
    effects->speedShakeEnable = false;
    FrameAt(100.0f);
    EXPECT_NEAR(effects->effectAmount, 0.5f, 0.01f);
    // Half of the 25 degrees that full speed adds: 50 + 0.5 * 25 = 62.5.
    EXPECT_NEAR(camera->fieldOfView, 62.5f, 0.15f);
    EXPECT_NEAR(camera->GetTransform().LocalPosition().z - (-2.0f), 0.25f, 0.01f);
    EXPECT_NEAR(wind->volume, 0.15f, 0.01f);
    EXPECT_NEAR(wind->pitch, 1.5f, 0.01f);
}

TEST_F(CameraShake, BeyondTheTopSpeedNothingGrowsFurtherAndNitroAddsItsShare)
{
    effects->speedShakeEnable = false;
    FrameAt(260.0f);
    EXPECT_FLOAT_EQ(effects->effectAmount, 1.0f);
    EXPECT_NEAR(camera->fieldOfView, 75.0f, 1e-3f);
    // The multiplier adds its share on top of the capped speed effect: 75 + 8 = 83 degrees.
    effects->effectMultiplier = 1.0f;
    FrameAt(260.0f);
    EXPECT_NEAR(camera->fieldOfView, 83.0f, 1e-3f);
    EXPECT_NEAR(camera->GetTransform().LocalPosition().z + 2.0f, 0.6f, 1e-3f);
    EXPECT_NEAR(wind->volume, 0.4f, 1e-3f);
    EXPECT_NEAR(wind->pitch, 2.1f, 1e-3f);
}

TEST_F(CameraShake, TheShakeGrowsWithSpeedAndComesBackToRestWhenTheCarStops)
{
    // With these two effects off, the offset measured from the resting pose is the shake alone.
    effects->fovFastEnable = false;
    effects->cameraRotEnable = false;
    effects->speedShakePosFrequency = 1.0f; // a fresh sample each frame
    float largest = 0.0f;
    // Samples vary from frame to frame, so the largest of 200 is compared with the bounds.
    for (int i = 0; i < 200; ++i) {
        FrameAt(200.0f);
        largest = std::max(largest, (camera->GetTransform().LocalPosition() - Vec3(0.0f, 1.0f, -2.0f)).Magnitude());
    }
    // Amplitude 5 hundredths of a metre at full effect: within the unit sphere's scale, and
    // plainly there.
    EXPECT_LE(largest, 0.05f + 1e-4f);
    EXPECT_GT(largest, 0.03f);
    for (int i = 0; i < 3; ++i) FrameAt(0.0f);
    EXPECT_NEAR((camera->GetTransform().LocalPosition() - Vec3(0.0f, 1.0f, -2.0f)).Magnitude(), 0.0f, 1e-5f) << "at rest";
    EXPECT_NEAR(Platform::Quat::Angle(camera->GetTransform().LocalRotation(), Platform::Quat::Identity()), 0.0f, 1e-3f);
}

TEST_F(CameraShake, WhilePausedOrSwitchedOffTheCameraKeepsItsPose)
{
    FrameAt(150.0f);
    Vec3 pose = camera->GetTransform().LocalPosition();
    Platform::Time::SetTimeScale(0.0f);
    engine.RunFrame(kFrame);
    engine.RunFrame(kFrame);
    EXPECT_EQ(camera->GetTransform().LocalPosition(), pose);
    // Time runs again before the effects are disabled, so the pause cannot be what holds the pose
    // in the second half.
    Platform::Time::SetTimeScale(1.0f);
    effects->EnableCameraEffects(false);
    // The speed differs from the earlier 150 km/h, so effects still at work would move the camera.
    FrameAt(50.0f);
    EXPECT_EQ(camera->GetTransform().LocalPosition(), pose);
}

} // namespace
