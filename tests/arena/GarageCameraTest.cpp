/*
 * Drives the garage camera frame by frame and checks where it ends up. The fixture builds two
 * collider regions, a camera root and the camera component; a test then writes a rail position (x
 * pitch, y yaw in turns, z zoom), starts a glide or feeds touches, runs frames, and reads the rail
 * position or the root's transform back. Touches and the shown car are static state, so they reach
 * the component without passing through the fixture.
 */
#include "CameraWorld.h"

#include "arena/cameras/GarageCamera.h"
#include "platform/engine/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

#include <cmath>

using namespace CameraTest;
using Platform::Vec3;

namespace {

constexpr float kPi = 3.14159265f;

// The garage camera around the display spot: an inner capsule along z (radius 1.5, height 6)
// and an outer sphere of radius 8, the camera under its root.
class GarageCameraTest : public CameraWorld {
protected:
    // The component is added to an inactive object, which is activated after its fields are set,
    // so activation finds the regions, the camera and its root in place. The member pointers own
    // nothing: the shared pointers from Create are dropped at once, and the tests count on the
    // scene to keep the objects alive.
    void SetUp() override
    {
        CameraWorld::SetUp();
        regions = Platform::SceneObject::Create("Regions").get();
        inner = Platform::SceneObject::Create("Inner", regions)->AddComponent<Platform::CapsuleCollider>().get();
        inner->SetDirection(Platform::CapsuleCollider::Axis::Z);
        inner->SetRadius(1.5f);
        // With the caps counted in, height 6 puts the tips at z = ±3: 1.5 of straight side plus a
        // 1.5 cap at either end.
        inner->SetHeight(6.0f);
        inner->SetCenter({0.0f, 1.0f, 0.0f});
        outer = Platform::SceneObject::Create("Outer", regions)->AddComponent<Platform::SphereCollider>().get();
        outer->SetRadius(8.0f);
        outer->SetCenter({0.0f, 1.0f, 0.0f});
        auto rootObject = Platform::SceneObject::Create("CameraRoot");
        camera->GetTransform().SetParent(&rootObject->GetTransform(), false);
        garageObject = Platform::SceneObject::Create("GarageCamera").get();
        garageObject->SetActive(false);
        garage = garageObject->AddComponent<GarageCamera>().get();
        garage->ChildCamera = camera;
        garage->ChildCameraRoot = &rootObject->GetTransform();
        garage->InnerRegion = inner;
        garage->OutterRegion = outer;
        garage->ColliderRoot = &regions->GetTransform();
        garage->XRotRange = MinMaxRange(0.1f, 0.9f);
        garage->RotOvershootAllowed = 0.05f;
        garage->InnerRegionHeightPad = 0.0f;
        garageObject->SetActive(true);
        // Pushes the new poses to the physics scene before the first frame can query the regions.
        Platform::Physics::SyncTransforms();
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) engine.RunFrame(kFrame);
    }
    Platform::SceneObject* regions = nullptr;
    Platform::SceneObject* garageObject = nullptr;
    Platform::CapsuleCollider* inner = nullptr;
    Platform::SphereCollider* outer = nullptr;
    GarageCamera* garage = nullptr;
};

TEST_F(GarageCameraTest, PitchAndZoomStayInsideTheirSoftLimits)
{
    Frames(1);
    // The pitch figures follow limit + o·atan((pitch - limit) / o). For 0.95 that is 0.9 +
    // 0.05·atan(1), about 0.939; for 5.0 the arctangent nears π/2, giving about 0.978 against a
    // bound of 0.9785.
    struct Case {
        float pitch, zoom;
        float expectPitchMax, expectZoom;
    } cases[] = {
        {5.0f, 0.5f, 0.9f + 0.05f * kPi / 2.0f, 0.5f},   // far above: approaches, never passes limit + o·π/2
        {0.95f, 0.5f, 0.9f + 0.05f * std::atan(1.0f), 0.5f},
        {0.5f, 3.0f, 0.5f, 1.0f},                         // zoom far out: 1 + overshoot, then clamped to 1
        {0.5f, -0.05f, 0.5f, 0.0f},                       // zoom below 0: clamped to 0
    };
    for (const Case& c : cases) {
        garage->CameraRailPosition = {c.pitch, 0.2f, c.zoom};
        garage->InputEnabled = false;
        Frames(1);
        EXPECT_LE(garage->CameraRailPosition.x, std::min(1.0f, c.expectPitchMax) + 1e-5f) << c.pitch;
        // This case has an exact expected value; the others are held to an upper bound. The
        // comparison is exact because both sides come from the same literal.
        if (c.pitch == 0.95f) {
            EXPECT_NEAR(garage->CameraRailPosition.x, c.expectPitchMax, 1e-4f);
        }
        EXPECT_NEAR(garage->CameraRailPosition.z, c.expectZoom, 1e-5f) << c.zoom;
        EXPECT_GE(garage->CameraRailPosition.y, 0.0f);
        EXPECT_LT(garage->CameraRailPosition.y, 1.0f);
    }
    // A quarter turn below zero: -0.25 + 1 = 0.75.
    garage->CameraRailPosition = {0.5f, -0.25f, 0.5f};
    Frames(1);
    EXPECT_NEAR(garage->CameraRailPosition.y, 0.75f, 1e-5f) << "yaw wraps into [0, 1)";
}

TEST_F(GarageCameraTest, OneFingerOrbitsAndTwoFingersZoom)
{
    garage->CameraRailPosition = {0.5f, 0.5f, 0.5f};
    Frames(1);
    auto ui = Platform::SceneObject::Create("UICamera");
    ui->AddComponent<Platform::UI::EventCamera>();
    // Without this the touches below would reach nothing and the later checks would fail for the
    // wrong reason, so the test stops here.
    ASSERT_EQ(Platform::UI::EventCamera::FallThrough(), garageObject) << "touches over no widget reach the garage";
    Platform::Input::BeginTouch(0, {400.0f, 300.0f});
    Frames(1);
    for (int i = 1; i <= 5; ++i) {
        // The finger moves 40 pixels a frame at a constant height, 200 in all, so the yaw changes
        // and the pitch has to stay put.
        Platform::Input::MoveTouch(0, {400.0f + 40.0f * static_cast<float>(i), 300.0f});
        Frames(1);
    }
    EXPECT_GT(garage->CameraRailPosition.y, 0.5f) << "dragging right turns the yaw";
    EXPECT_NEAR(garage->CameraRailPosition.x, 0.5f, 1e-4f);
    Platform::Input::EndTouch(0);
    // The release gets its own frame, so the orbit is over before two fresh fingers go down and
    // the zoom is noted.
    Frames(1);
    float zoom = garage->CameraRailPosition.z;
    Platform::Input::BeginTouch(1, {300.0f, 300.0f});
    Platform::Input::BeginTouch(2, {500.0f, 300.0f});
    Frames(1);
    // The drags start on the first move (which takes the fingers' vector afresh); the pinch
    // counts from the next.
    for (int i = 1; i <= 5; ++i) {
        // The fingers go from 200 to 600 pixels apart, and a smaller z means a closer camera.
        Platform::Input::MoveTouch(1, {300.0f - 40.0f * static_cast<float>(i), 300.0f});
        Platform::Input::MoveTouch(2, {500.0f + 40.0f * static_cast<float>(i), 300.0f});
        Frames(1);
    }
    EXPECT_LT(garage->CameraRailPosition.z, zoom) << "spreading the fingers brings the camera closer";
}

TEST_F(GarageCameraTest, TheCameraSitsOnTheInnerCapsuleAtZoomZeroAndTheSphereAtOne)
{
    // The fixture's range starts at 0.1 and would push a pitch of 0 upwards; the full range lets
    // the camera sit level with the middle.
    garage->XRotRange = MinMaxRange(0.0f, 1.0f);
    garage->InnerSmoothingIteration = 1;
    garage->CameraRailPosition = {0.0f, 0.0f, 0.0f};
    garage->InputEnabled = false;
    // The root eases towards its spot, so it gets many frames before its position is read.
    Frames(200);
    Vec3 p = garage->ChildCameraRoot->Position();
    // Yaw 0 is behind the car: on the capsule's rear cap (its height includes the caps), level
    // with its middle.
    EXPECT_NEAR(p.z, -3.0f, 0.05f);
    EXPECT_NEAR(p.y, 1.0f, 0.05f);
    Vec3 view = camera->GetTransform().Forward();
    // Forward z above 0.99 keeps the view within about 8 degrees of straight ahead.
    EXPECT_GT(view.z, 0.99f) << "looking at the car";
    garage->CameraRailPosition = {0.0f, 0.0f, 1.0f};
    Frames(300);
    // The sphere shares the capsule's centre, so at zoom 1 the same yaw gives z = -8.
    EXPECT_NEAR(garage->ChildCameraRoot->Position().z, -8.0f, 0.1f);
}

TEST_F(GarageCameraTest, SurfaceHitsWalkTheCapsuleOutlineByYaw)
{
    Frames(1);
    GarageCamera::CapsuleSurfaceHit back = GarageCamera::SurfaceHit(*inner, 0.0f, 0.0f);
    ASSERT_TRUE(back.Valid);
    EXPECT_NEAR(back.Position.z, -3.0f, 0.02f);
    GarageCamera::CapsuleSurfaceHit side = GarageCamera::SurfaceHit(*inner, 0.25f, 0.0f);
    ASSERT_TRUE(side.Valid);
    // The sign of x depends on which way yaw turns, which is not what is tested here, so the
    // distance from the axis is compared.
    EXPECT_NEAR(std::fabs(side.Position.x), 1.5f, 0.02f) << "a quarter turn is on the long side";
    GarageCamera::CapsuleSurfaceHit raised = GarageCamera::SurfaceHit(*inner, 0.0f, 1.0f);
    EXPECT_GT(raised.Position.y, back.Position.y + 0.5f);
    EXPECT_GT(raised.RayTravelDistance, 0.0f);
}

TEST_F(GarageCameraTest, AGlideTakesTheShorterWayRoundAndReenablesInput)
{
    garage->CameraRailPosition = {0.5f, 0.99f, 0.5f};
    Frames(1);
    // From 0.99 to 0.01 is 0.02 of a turn through the wrap, but 0.98 the other way.
    garage->GoToRailPosition({0.5f, 0.01f, 0.5f}, 0.5f, false);
    Frames(1);
    EXPECT_FALSE(garage->InputEnabled);
    bool passedHalf = false;
    // Input coming back on marks the end of the glide; the limit of 200 frames keeps a glide that
    // doesn't end from hanging the test. The band from 0.1 to 0.9 can be entered only by going the
    // long way.
    for (int i = 0; i < 200 && !garage->InputEnabled; ++i) {
        Frames(1);
        float y = garage->CameraRailPosition.y;
        if (y > 0.1f && y < 0.9f) passedHalf = true;
    }
    EXPECT_TRUE(garage->InputEnabled);
    EXPECT_FALSE(passedHalf) << "through 1.0, not back through 0.5";
    EXPECT_FLOAT_EQ(garage->CameraRailPosition.y, 0.01f);
}

TEST_F(GarageCameraTest, TheNearestSpotIgnoresZoomAndABadSpeedIsMended)
{
    garage->CameraRailPosition = {0.3f, 0.3f, 0.9f};
    // Both spots share the current pitch and yaw, and the second matches the zoom too. The first
    // one winning shows that zoom is left out and that a tie goes to the earlier entry.
    EXPECT_EQ(garage->NearestRailPosition({{0.3f, 0.3f, 0.1f}, {0.3f, 0.3f, 0.9f}}), Vec3(0.3f, 0.3f, 0.1f));
    EXPECT_EQ(garage->NearestRailPosition({}), Vec3::Zero());
    // The capture has to exist before the call that logs the message.
    Platform::LogCapture log;
    garage->GoToRailPosition({0.4f, 0.3f, 0.5f}, 0.0f, false);
    Frames(120);
    EXPECT_TRUE(log.Contains("Speed should be non-zero + positive. Using '1' as speed instead."));
    EXPECT_EQ(garage->CameraRailPosition, Vec3(0.4f, 0.3f, 0.5f));
}

TEST_F(GarageCameraTest, HoldingAFingerOnTheCarRevsItAndASecondStartsTheStandingVevozer)
{
    Platform::SceneObject* shown = &car->Object();
    car->getRigidbody()->SetKinematic(true); // held on its display spot, as the garage holds it
    GarageCamera::shownCar = [shown] { return shown; };
    garage->CameraRailPosition = {0.3f, 0.0f, 1.0f};
    garage->InputEnabled = false;
    // The touch point below is projected through this camera, so the camera must have stopped
    // moving for the finger to land on the car.
    Frames(200); // settled behind the car, looking at it
    garage->InputEnabled = true;
    auto ui = Platform::SceneObject::Create("UICamera");
    ui->AddComponent<Platform::UI::EventCamera>();
    Platform::Vec3 onCar = camera->WorldToScreenPoint(car->GetTransform().Position() + Vec3(0.0f, 0.4f, 0.0f));
    Platform::Input::BeginTouch(0, {onCar.x, onCar.y});
    Frames(5);
    EXPECT_TRUE(GarageCamera::CarIsAcelerating);
    EXPECT_GT(car->accelerate(), 0.0f);
    EXPECT_LT(garage->revTime, garage->revMaxTime);
    Frames(50);
    // The timer stops at 1.0 although the finger stays down, and reaching it switches the car's
    // throttle, clutch and brake balance to the standing values.
    EXPECT_FLOAT_EQ(garage->revTime, 1.0f);
    EXPECT_FLOAT_EQ(car->accelerate(), 0.75f) << "the standing vevozer";
    EXPECT_FLOAT_EQ(car->clutch(), 0.0f);
    EXPECT_FLOAT_EQ(car->brakeFrontBalance(), 1.0f);
    Platform::Input::EndTouch(0);
    Frames(2);
    EXPECT_FALSE(GarageCamera::CarIsAcelerating);
    EXPECT_FLOAT_EQ(car->accelerate(), 0.0f);
    EXPECT_FLOAT_EQ(car->clutch(), 1.0f) << "the vevozer ends at once";
    // Throttle and clutch are back two frames after the release, while the timer and the brake
    // balance are given 80 more to return to rest.
    Frames(80);
    EXPECT_FLOAT_EQ(garage->revTime, 0.0f);
    EXPECT_FLOAT_EQ(car->brakeFrontBalance(), 0.6f);
    // The function is static and holds a pointer to this test's car, so it is cleared before that
    // car goes away. The checks above are EXPECTs, which let the test run on to this line even
    // when one fails.
    GarageCamera::shownCar = nullptr;
}

} // namespace
