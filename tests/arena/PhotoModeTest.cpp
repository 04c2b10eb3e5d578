/*
 * Checks the orbiting photo camera while game time stands still. The fixture builds a camera
 * manager with the photo behaviour, hands it the car, enters the photo state and then sets the
 * time scale to 0. Tests drag or pinch with simulated fingers and compare the tilt, the field of
 * view and the camera's position. The input switch and the layer names are global, so the tests
 * that change them rely on a reset afterwards.
 */
#include "CameraWorld.h"

#include "arena/cameras/CameraBehaviourPhoto.h"
#include "platform/engine/Layers.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "ui/widgets/ClickHelpers.h"

#include <cmath>

using namespace CameraTest;
using Platform::Vec2;
using Platform::Vec3;

namespace {

class PhotoMode : public CameraWorld {
protected:
    void SetUp() override
    {
        CameraWorld::SetUp();
        // The switch is static. Setting it here and again in TearDown keeps the test that turns it
        // off from freezing the camera in others.
        UIDisablePhotoModeInput::EnablePhotoModeInput = true;
        manager = AddManager();
        photo = AddBehaviour<CameraBehaviourPhoto>("PhotoCamera");
        manager->PhotoCameraBehaviour = photo;
        manager->SetCar(car);
        engine.RunFrame(kFrame); // the rig is built at start
        manager->SetState(CameraState::Photo);
        Platform::Time::SetTimeScale(0.0f); // photo mode pauses the race
    }
    void TearDown() override { UIDisablePhotoModeInput::EnablePhotoModeInput = true; }
    // The tilt turns about its local z axis, so that angle, in degrees, is the pitch.
    float Pitch() const { return photo->CameraTilt()->LocalEulerAngles().z; }
    // One finger dragged by `by` pixels over `frames` frames.
    void Drag(Vec2 by, int frames = 5)
    {
        Platform::Input::BeginTouch(0, {400.0f, 300.0f});
        engine.RunFrame(kFrame);
        for (int i = 1; i <= frames; ++i) {
            Platform::Input::MoveTouch(0, Vec2(400.0f, 300.0f) + by * (static_cast<float>(i) / static_cast<float>(frames)));
            engine.RunFrame(kFrame);
        }
        Platform::Input::EndTouch(0);
        engine.RunFrame(kFrame);
    }
    CameraManager* manager = nullptr;
    CameraBehaviourPhoto* photo = nullptr;
};

TEST_F(PhotoMode, TheOrbitHangsOnTheCarAndEasesWhileTheRaceIsPaused)
{
    EXPECT_EQ(photo->GetTransform().Parent(), &car->GetTransform());
    EXPECT_FLOAT_EQ(photo->targetData.FieldOfView, 75.0f);
    EXPECT_NEAR(Pitch(), 18.0f, 1e-3f);
    Vec3 before = camera->GetTransform().Position();
    Drag({80.0f, 0.0f});
    // Gives the easing time to catch up with the target, which the last check wants within 0.05.
    for (int i = 0; i < 30; ++i) engine.RunFrame(kFrame);
    EXPECT_GT((camera->GetTransform().Position() - before).Magnitude(), 1.0f) << "time scale 0, and the photo camera still moves";
    EXPECT_NEAR((camera->GetTransform().Position() - photo->targetData.Position).Magnitude(), 0.0f, 0.05f);
}

TEST_F(PhotoMode, PitchStopsAtTheTopAndAboveTheGround)
{
    Drag({0.0f, -600.0f}, 6); // down the screen: up over the car
    EXPECT_NEAR(Pitch(), 90.0f, 1e-3f);
    // Starts from the upper stop at 90, so 600 pixels must be enough to cross the whole range and
    // reach the lower stop at 0.1.
    Drag({0.0f, 600.0f}, 6); // up the screen: down past the ground plane
    EXPECT_NEAR(Pitch(), 0.1f, 1e-3f);
}

TEST_F(PhotoMode, APinchZoomsWithinItsLimitsAndAHeldButtonFreezesTheCamera)
{
    Platform::Input::BeginTouch(0, {380.0f, 300.0f});
    Platform::Input::BeginTouch(1, {420.0f, 300.0f});
    engine.RunFrame(kFrame);
    for (int i = 1; i <= 20; ++i) {
        // The fingers move apart by 36 pixels a frame, from 40 to 760, which tests the lower bound
        // of 10 as well as the direction.
        Platform::Input::MoveTouch(0, {380.0f - 18.0f * static_cast<float>(i), 300.0f});
        Platform::Input::MoveTouch(1, {420.0f + 18.0f * static_cast<float>(i), 300.0f});
        engine.RunFrame(kFrame);
    }
    EXPECT_LT(photo->targetData.FieldOfView, 75.0f) << "spreading narrows the view";
    EXPECT_GE(photo->targetData.FieldOfView, 10.0f);
    Platform::Input::EndTouch(0);
    Platform::Input::EndTouch(1);
    engine.RunFrame(kFrame);
    UIDisablePhotoModeInput::EnablePhotoModeInput = false;
    Vec3 held = camera->GetTransform().Position();
    Drag({100.0f, 0.0f});
    // Compared exactly: with the switch off, neither the drag nor leftover easing may move the
    // camera.
    EXPECT_EQ(camera->GetTransform().Position(), held);
}

TEST_F(PhotoMode, AnObstacleBetweenPivotAndArmPullsTheCameraIn)
{
    // Must come before OnCreate is called again below, since the masks are looked up by layer
    // name.
    Platform::Layers::SetLayerName(20, "Barriers");
    auto wall = Platform::SceneObject::Create("Barrier");
    wall->SetLayer(20);
    Vec3 pivot = photo->CameraTilt()->Position();
    Vec3 arm = photo->CameraArm()->Position();
    Vec3 mid = pivot + (arm - pivot) * 0.5f;
    wall->GetTransform().SetPosition(mid);
    wall->AddComponent<Platform::BoxCollider>()->SetSize({6.0f, 6.0f, 0.2f});
    // Turns the thin side of the box along the line from pivot to arm, so the 6x6 face blocks it
    // halfway.
    wall->GetTransform().SetRotation(Platform::Quat::LookRotation((arm - pivot).Normalized(), Vec3::Up()));
    photo->OnCreate(); // the layer masks, now that "Barriers" is named
    Platform::Physics::SyncTransforms();
    engine.RunFrame(kFrame);
    float distance = (photo->CameraSpring()->Position() - pivot).Magnitude();
    // The barrier's centre is at half the arm's length and its near face 0.1 before that, so a
    // camera in front of it is closer than half.
    EXPECT_LT(distance, (arm - pivot).Magnitude() * 0.5f) << "in front of the barrier";
    // Layer names outlive the test, so the name is taken away again.
    Platform::Layers::SetLayerName(20, "");
}

} // namespace
