/*
 * Checks the poses computed by the behaviours that follow a car: the chase camera's heading,
 * smoothing and avoidance of scenery, and the attached camera's mirroring, spring sway and device
 * tilt. Most tests call UpdateCameraData directly and read CameraData, where true snaps to the
 * wanted pose and false eases toward it; engine frames are run in between mainly to set the time
 * step. Both fixtures hang a named point under the car and let SetTargetTransform find it.
 */
#include "CameraWorld.h"

#include "arena/cameras/CameraBehaviourCar3rdPerson.h"
#include "arena/cameras/CameraBehaviourCarAttached.h"
#include "arena/cameras/CameraMath.h"
#include "platform/math/Scalar.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Localization.h"

#include <cmath>

using namespace CameraTest;
using Platform::Quat;
using Platform::Vec3;

namespace {

// Heading of a rotation's forward axis in degrees (atan2 of x over z).
float Heading(const Quat& q)
{
    // Zero along +z and 90 along +x, the same sense as a positive yaw in Quat::Euler.
    Vec3 f = q * Vec3::Forward();
    return std::atan2(f.x, f.z) * Platform::kRad2Deg;
}

class ChaseCamera : public CameraWorld {
protected:
    void SetUp() override
    {
        CameraWorld::SetUp();
        CarPoint("Rig", {0.0f, 2.0f, -6.0f}, {10.0f, 0.0f, 0.0f});
        chase = AddBehaviour<CameraBehaviourCar3rdPerson>("Chase");
        // The name must be set before SetTargetTransform, which searches under the given transform
        // for it and stores the result as TargetTransform.
        chase->TargetName = "Rig";
        chase->SetTargetTransform(&car->GetTransform());
    }
    CameraBehaviourCar3rdPerson* chase = nullptr;
};

TEST_F(ChaseCamera, AStandingCarIsSeenFromBehindAlongItsForwardAxis)
{
    car->GetTransform().SetRotation(Quat::Euler(0.0f, 30.0f, 0.0f));
    car->velocity(Vec3::Zero());
    chase->UpdateCameraData(true);
    EXPECT_NEAR(Heading(chase->CameraData.Rotation), 30.0f, 0.01f);
    // The rig offset turned by the heading: six metres behind, two up.
    Vec3 expected = car->GetTransform().Position() + Quat::Euler(0.0f, 30.0f, 0.0f) * Vec3(0.0f, 2.0f, -6.0f);
    // Turned by 30 degrees, the offset (0, 2, -6) becomes about (-3, 2, -5.2) from the car.
    EXPECT_NEAR((chase->CameraData.Position - expected).Magnitude(), 0.0f, 1e-3f);
    EXPECT_NEAR(chase->CameraData.Rotation.EulerAngles().x, 10.0f, 0.01f) << "the rig point's pitch";
    EXPECT_FLOAT_EQ(chase->CameraData.FieldOfView, 35.0f);
}

TEST_F(ChaseCamera, ASlidingCarTurnsTheCameraTowardItsTravelAtTheRateWhateverTheTimeScale)
{
    chase->UpdateCameraData(true); // behind the car, heading 0
    // Sliding sideways to the right at 20 m/s, game time stopped: unscaled time still turns it.
    car->velocity(Vec3(20.0f, 0.0f, 0.0f));
    Platform::Time::SetTimeScale(0.0f);
    engine.RunFrame(0.1f);
    engine.RunFrame(0.1f);
    // Set again because the two frames may have changed the car's velocity; the expected angle
    // needs exactly 20 m/s sideways.
    car->velocity(Vec3(20.0f, 0.0f, 0.0f));
    chase->UpdateCameraData(false);
    // The travel heading is atan2(20, 0.5) = 88.6°; a slerp of rate 2 × 0.1 s covers a fifth.
    float travel = std::atan2(20.0f, 0.5f) * Platform::kRad2Deg;
    // A fifth of 88.6 degrees is about 17.7.
    EXPECT_NEAR(Heading(chase->CameraData.Rotation), travel * 0.2f, 0.5f);
    // No frame runs in between, so the same 0.1 s step applies again: four fifths of the remaining
    // angle is left, 0.8 × 0.8 = 0.64 of the whole, which puts the heading at about 31.9 degrees.
    chase->UpdateCameraData(false);
    EXPECT_NEAR(Heading(chase->CameraData.Rotation), travel * (1.0f - 0.8f * 0.8f), 0.5f);
}

TEST_F(ChaseCamera, WithoutItsRigPointTheBehaviourHasNoTarget)
{
    chase->TargetName = "NoSuchPoint";
    // Changing the name alone does not search again; this call does, and finding nothing it clears
    // the target set by SetUp.
    chase->SetTargetTransform(&car->GetTransform());
    EXPECT_FALSE(chase->TargetTransform);
    // A recognisable pose, so that any write by the update would show, even with initialize set.
    chase->CameraData.Position = Vec3(1, 2, 3);
    chase->UpdateCameraData(true);
    EXPECT_EQ(chase->CameraData.Position, Vec3(1, 2, 3)) << "the last pose stays";
}

TEST_F(ChaseCamera, FollowsADrivenCarFrameByFrame)
{
    auto manager = AddManager();
    manager->DrivingCameraBehaviours.push_back(chase);
    manager->SetCar(car);
    manager->SetState(CameraState::Driving);
    car->accelerate(1.0f);
    for (int second = 1; second <= 3; ++second) {
        Run(1.0f);
        Vec3 toCar = car->GetTransform().Position() - camera->GetTransform().Position();
        // Height is left out, so the expected distance is the rig's six metres and not the longer
        // slanted line.
        Vec3 flat = CameraMath::Flat(toCar);
        EXPECT_NEAR(flat.Magnitude(), 6.0f, 1.5f) << "at " << second << " s";
        // A dot product of 0.95 allows about 18 degrees between the line to the car and the car's
        // heading.
        EXPECT_GT(Vec3::Dot(flat.Normalized(), CameraMath::Flat(car->GetTransform().Forward()).Normalized()), 0.95f)
            << "the camera stays behind the car at " << second << " s";
    }
    EXPECT_GT(car->speedKMH(), 20.0f);
}

// A wall, a box round the rig point, or a loose crate between the car and its chase rig.
TEST_F(ChaseCamera, NeverStandsInsideOrBehindScenery)
{
    const Vec3 carAt = car->GetTransform().Position();
    const Vec3 pivot = carAt + Vec3(0.0f, chase->PivotHeight, 0.0f);
    const struct {
        const char* name;
        Vec3 centre, size;
        // A loose piece carries a Rigidbody, and the camera is expected to ignore it even when it
        // stands in the line of sight.
        bool loose;
        bool pulledIn;
    } cases[] = {
        {"wall behind the car", {0.0f, 2.0f, -3.5f}, {20.0f, 4.0f, 0.5f}, false, true},
        {"box round the rig point", {0.0f, 2.0f, -6.0f}, {3.0f, 3.0f, 3.0f}, false, true},
        {"loose crate in between", {0.0f, 1.8f, -3.5f}, {1.0f, 1.0f, 1.0f}, true, false},
        {"wall beside the line of sight", {5.0f, 2.0f, -3.5f}, {0.5f, 4.0f, 20.0f}, false, false},
    };
    const Vec3 wanted = carAt + Vec3(0.0f, 2.0f, -6.0f);
    Platform::QueryFilter notTheCar;
    // The line check below starts inside the car's outline, so the car's own body must not count
    // as an obstacle.
    notTheCar.ignoreBody = car->Object().GetComponentInParent<Platform::Rigidbody>();
    for (const auto& c : cases) {
        auto object = Platform::SceneObject::Create("Scenery");
        object->GetTransform().SetPosition(c.centre);
        auto box = object->AddComponent<Platform::BoxCollider>();
        box->SetSize(c.size);
        // Kinematic keeps the crate where it was put while still giving it a body.
        if (c.loose) object->AddComponent<Platform::Rigidbody>()->SetKinematic(true);
        // No frame runs in this loop, so the new collider's pose has to be handed to the physics
        // queries explicitly.
        Platform::Physics::SyncTransforms();
        car->velocity(Vec3::Zero());
        chase->UpdateCameraData(true);
        const Vec3 at = chase->CameraData.Position;
        if (!c.pulledIn) {
            EXPECT_NEAR((at - wanted).Magnitude(), 0.0f, 1e-3f) << c.name;
        } else {
            // Pulled in by at least half a metre. For the box round the rig point, which spans z
            // from -7.5 to -4.5, the camera must stop short of the near face.
            EXPECT_LT((at - pivot).Magnitude(), (wanted - pivot).Magnitude() - 0.5f) << c.name;
            // Clear of the box by the sphere's radius, and nothing between it and the car.
            const Vec3 half = c.size * 0.5f, d = at - c.centre;
            // The boxes are never rotated, so comparing against the half extents along the world
            // axes is enough: inside means within all three.
            EXPECT_FALSE(std::fabs(d.x) < half.x && std::fabs(d.y) < half.y && std::fabs(d.z) < half.z) << c.name << ": inside";
            EXPECT_FALSE(Platform::Physics::Linecast(pivot, at, notTheCar)) << c.name << ": behind it";
            // The camera must not collapse onto the pivot either.
            EXPECT_GT((at - pivot).Magnitude(), 0.1f) << c.name;
        }
        // Destroyed at once and synced, so this case's collider cannot affect the next one.
        Platform::SceneObject::DestroyImmediate(object.get());
        Platform::Physics::SyncTransforms();
    }
}

class AttachedCamera : public CameraWorld {
protected:
    void SetUp() override
    {
        CameraWorld::SetUp();
        mount = CarPoint("Mount", {0.4f, 1.1f, 0.2f});
        attached = AddBehaviour<CameraBehaviourCarAttached>("Cockpit");
        attached->TargetName = "Mount";
        attached->SetTargetTransform(&car->GetTransform());
    }
    Platform::SceneObject* mount = nullptr;
    CameraBehaviourCarAttached* attached = nullptr;
};

TEST_F(AttachedCamera, TheMountIsMirroredUnlessRightHandDriveIsAllowedInUsEnglish)
{
    attached->UpdateCameraData(true);
    Vec3 carPos = car->GetTransform().Position();
    // The car is unrotated, so the world x offset equals the mount's local x: 0.4 to the right
    // comes out as 0.4 to the left.
    EXPECT_NEAR(attached->CameraData.Position.x - carPos.x, -0.4f, 1e-4f);
    attached->EnableRightHandDrive = true;
    Platform::UI::Localization::SetLanguage("EnglishUS");
    attached->UpdateCameraData(true);
    EXPECT_NEAR(attached->CameraData.Position.x - carPos.x, 0.4f, 1e-4f) << "the language change mirrors it back";
    Platform::UI::Localization::SetLanguage("English");
    attached->UpdateCameraData(true);
    EXPECT_NEAR(attached->CameraData.Position.x - carPos.x, -0.4f, 1e-4f);
}

TEST_F(AttachedCamera, SpringLagBeyondTheClampIsEasedSoftly)
{
    // Initialises the spring before its position and velocity are overwritten by hand.
    attached->GetSpringRotation(true);
    // The spring point left 1.33 m behind the mount: 20 degrees of pitch before the clamp.
    attached->_springPosition = mount->GetTransform().TransformPoint(Vec3(0.0f, 0.0f, 20.0f / 15.0f));
    attached->_springVelocity = Vec3::Zero();
    Platform::Time::SetTimeScale(0.0f);
    engine.RunFrame(kFrame); // a zero step: the spring stays where it is
    Vec3 sway = attached->GetSpringRotation(false);
    // Lag counts 15 degrees a metre, so 1.33 m gives 20. Beyond 15 the excess is eased: (20 - 15)
    // / 10 = 0.5, and 10 × atan(0.5) adds about 4.64, giving 19.64.
    EXPECT_NEAR(sway.x, 15.0f + 10.0f * std::atan(0.5f), 1e-3f);
    EXPECT_FLOAT_EQ(sway.z, 0.0f);
}

TEST_F(AttachedCamera, ADeviceTiltRollsOnlyWhileBothSwitchesAreOn)
{
    auto manager = AddManager();
    manager->DrivingCameraBehaviours.push_back(attached);
    manager->SetCar(car);
    Platform::Input::SetAcceleration(Vec3(0.25f, 0.0f, 0.0f));
    engine.RunFrame(kFrame);
    attached->EnableCameraTilt = true;
    attached->UpdateCameraData(true);
    EXPECT_FLOAT_EQ(attached->_tiltAmount, 0.0f) << "the manager's switch is off: no roll, no tilt state";
    manager->EnableCameraTilt = true;
    attached->UpdateCameraData(true);
    // A sideways reading of 0.25 gives 15 degrees, that is 60 per unit, with the opposite sign.
    EXPECT_NEAR(attached->_tiltAmount, -15.0f, 1e-4f);
    // Rebuilds the rotation from its two other parts, so the angle left over is the roll alone.
    Quat untilted = attached->CalculateCameraRotation(true) * Quat::Euler(attached->GetSpringRotation(true));
    EXPECT_NEAR(Quat::Angle(untilted, attached->CameraData.Rotation), 15.0f, 0.01f);
    // Without initialize the roll follows at 7 per second.
    Platform::Input::SetAcceleration(Vec3::Zero());
    engine.RunFrame(kFrame);
    attached->UpdateCameraData(false);
    // One step covers 7 × 0.02 = 0.14 of the way to level: -15 × 0.86 = -12.9.
    EXPECT_NEAR(attached->_tiltAmount, -15.0f * (1.0f - 7.0f * kFrame), 1e-3f);
}

TEST(CameraBehaviourCarGetChild, SearchesDepthFirstInChildOrder)
{
    Platform::Engine engine;
    auto root = Platform::SceneObject::Create("Car");
    auto a = Platform::SceneObject::Create("A", root.get());
    auto deep = Platform::SceneObject::Create("Point", a.get());
    auto shallow = Platform::SceneObject::Create("Point", root.get());
    // Both points match the name. A is the first child and its whole branch is searched before the
    // root's second child, so the deeper one wins; a search level by level would return the other.
    EXPECT_EQ(CameraBehaviourCar::GetChild(&root->GetTransform(), "Point"), &deep->GetTransform());
    EXPECT_EQ(CameraBehaviourCar::GetChild(&root->GetTransform(), "Missing"), nullptr);
    EXPECT_EQ(CameraBehaviourCar::GetChild(&root->GetTransform(), "Car"), nullptr) << "the parent itself is not searched";
    (void)shallow;
}

} // namespace
