/*
 * Checks the kit's four vehicle cameras at two levels. The controllers are plain objects: their
 * tests hand them positions, velocities and time steps and read the result straight back. The
 * camera components need a running Platform::Engine, so that comes first, then a car, then a
 * camera object that stays inactive until its target and tag are set; running frames then drives
 * it. The last test puts all four components on one driving car and checks them after every frame.
 */
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/math/Scalar.h"
#include "platform/render/Camera.h"
#include "vehicle/Car.h"
#include "vehicle/CarBuilder.h"
#include "vehicle/scene/KitSceneClasses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <set>

using Platform::Quat;
using Platform::Vec3;
using namespace Ruvex;

namespace {

// Degrees about the vertical axis, 0 along +z and positive toward +x: (1, 0, 0) gives 90 and (-1,
// 0, 0) gives -90. Height is ignored, and the result lies within -180..180, not 0..360.
float Yaw(const Vec3& forward) { return std::atan2(forward.x, forward.z) * Platform::kRad2Deg; }

// A car that stays where the test puts it (no body).
Car* StillCar(const Vec3& position, float yaw = 0.0f)
{
    Platform::LogCapture quiet;
    auto object = Platform::SceneObject::Create("Still car");
    object->GetTransform().SetPositionAndRotation(position, Quat::Euler(0.0f, yaw, 0.0f));
    // The raw pointer owns nothing and the local handle ends here, so the car lives only as long
    // as the scene keeps it. Callers create the Engine first and hold it to the end of the test.
    return object->AddComponent<Car>().get();
}

template <class T>
T* CameraObject(const char* name, Car* target)
{
    auto object = Platform::SceneObject::Create(name);
    // Inactive before any component goes on, so the camera does not start up with a null target.
    // The caller finishes the setup and activates the object itself.
    object->SetActive(false);
    object->AddComponent<Platform::Camera>();
    auto camera = object->AddComponent<T>();
    camera->m_target = target;
    return camera.get();
}

} // namespace

TEST(FollowCameraController, ZoomTargetsByDistance)
{
    struct Case {
        float distance, fov, clip;
    };
    // The middle cases match atan(6 / distance): 6 / 40 = 0.15 gives 8.5308 degrees. At 1000 m
    // that would be 0.34, so the lower limit of 2 holds instead, and at 5 and 10 m the view stays
    // at its widest, 50. The near plane moves out as the view narrows.
    for (Case c : {Case{5.0f, 50.0f, 0.3f}, Case{10.0f, 50.0f, 0.3f}, Case{40.0f, 8.5308f, 2.6444f},
                   Case{100.0f, 3.4336f, 6.1248f}, Case{1000.0f, 2.0f, 10.3f}}) {
        SCOPED_TRACE(c.distance);
        EXPECT_NEAR(c.fov, FollowCameraController::FieldOfViewFor(c.distance), 1e-3f);
        EXPECT_NEAR(c.clip, FollowCameraController::NearClipPlaneFor(c.distance), 1e-3f);
    }
    // Both move toward their targets over about half a second.
    FollowCameraController ctrl;
    // 25 steps of 0.02 s make half a second: the view must be well on its way but not yet at
    // 8.5308. The 5 s that follow let it arrive.
    for (int i = 0; i < 25; ++i) ctrl.Update(40.0f, 0.02f);
    EXPECT_LT(ctrl.fieldOfView, 30.0f);
    EXPECT_GT(ctrl.fieldOfView, 8.6f);
    for (int i = 0; i < 250; ++i) ctrl.Update(40.0f, 0.02f);
    EXPECT_NEAR(8.5308f, ctrl.fieldOfView, 1e-2f);
    EXPECT_NEAR(2.6444f, ctrl.nearClipPlane, 1e-2f);
}

TEST(FollowCamera, ChangesPointOnlyWhenAnotherIsNearerByTheThreshold)
{
    Platform::Engine engine;
    Car* car = StillCar(Vec3(0.0f, 0.0f, 4.5f));
    const Vec3 points[2] = {{5.0f, 2.0f, 0.0f}, {5.0f, 2.0f, 10.0f}};
    for (const Vec3& p : points) {
        auto point = Platform::SceneObject::Create("Track point");
        point->SetTag("TrackPoint");
        point->GetTransform().SetPosition(p);
    }
    RUVEXFollowCamera* follow = CameraObject<RUVEXFollowCamera>("Follow", car);
    // Has to be set before the object is activated, because the points are expected to be
    // collected by the time SetActive returns.
    follow->m_trackingCameraPointTag = "TrackPoint";
    Platform::Camera* camera = follow->Object().GetComponent<Platform::Camera>();
    // Both values differ from the zoom's own 50 and 0.3 at short range, so finding them again at
    // the end shows that they were stored and handed back.
    camera->fieldOfView = 70.0f;
    camera->nearClipPlane = 0.1f;
    follow->Object().SetActive(true);

    ASSERT_EQ(2u, follow->m_trackingCameraPoints.size());
    EXPECT_EQ(0, follow->m_curPntIndex) << "chosen at once when enabled";
    EXPECT_EQ(points[0], follow->GetTransform().Position());
    EXPECT_FLOAT_EQ(70.0f, follow->m_fieldOfViewStore);

    // Nearer to the second point, but not by the threshold's measure: stays.
    car->getTransform()->SetPosition(Vec3(0.0f, 0.0f, 5.05f));
    // The car is now 7.31 m from the second point and 7.38 m from the first. A lead of 0.07 m must
    // not be enough, or a car about midway would make the view flick between points. The direct
    // call keeps the half-second timer out of this check.
    follow->ChooseTrackingPoint();
    EXPECT_EQ(0, follow->m_curPntIndex);

    // Clearly nearer: switches at the next choice, every half second.
    engine.RunFrames(30, 0.02f);  // the camera zooms meanwhile
    // 5.74 m to the second point against 9.64 m to the first.
    car->getTransform()->SetPosition(Vec3(0.0f, 0.0f, 8.0f));
    int switchedAfter = -1;
    for (int frame = 1; frame <= 30 && switchedAfter < 0; ++frame) {
        engine.RunFrame(0.02f);
        if (follow->m_curPntIndex == 1) switchedAfter = frame;
    }
    EXPECT_GT(switchedAfter, 0);
    // Half a second is 25 frames of 0.02 s; one more is allowed for where the timer stood and for
    // rounding.
    EXPECT_LE(switchedAfter, 26);
    EXPECT_EQ(points[1], follow->GetTransform().Position());
    // The camera looks at the car and its zoom restarts wide.
    EXPECT_NEAR(0.0f, Vec3::Angle(follow->GetTransform().Forward(), Vec3(0.0f, 0.0f, 8.0f) - points[1]), 0.01f);
    EXPECT_NEAR(50.0f, camera->fieldOfView, 0.5f);

    // Disabled: the camera gets its own field of view and near plane back.
    follow->SetEnabled(false);
    EXPECT_FLOAT_EQ(70.0f, camera->fieldOfView);
    EXPECT_FLOAT_EQ(0.1f, camera->nearClipPlane);
}

TEST(StaticCamera, TurnsTheShortWayRound)
{
    Platform::Engine engine;
    Car* car = StillCar(Vec3(1.0f, 0.5f, 2.0f), 350.0f);
    RUVEXStaticCamera* cam = CameraObject<RUVEXStaticCamera>("Static", car);
    cam->Object().SetActive(true);
    engine.RunFrame(0.02f);
    EXPECT_NEAR(350.0f, cam->Yaw(), 1e-3f);

    // From 350 to 10 is 20 degrees through 360, but 340 the other way.
    car->getTransform()->SetRotation(Quat::Euler(0.0f, 10.0f, 0.0f));
    float farthest = 0.0f;
    for (int i = 0; i < 100; ++i) {
        engine.RunFrame(0.02f);
        // DeltaAngle gives the shortest signed difference, so the wrap at 360 does no harm. A turn
        // the long way would pass the opposite side and push this maximum close to 180; an
        // overshoot would also lift it above 20.
        farthest = std::max(farthest, std::fabs(Platform::DeltaAngle(350.0f, cam->Yaw())));
        EXPECT_EQ(car->getTransform()->Position(), cam->GetTransform().Position());
    }
    EXPECT_NEAR(20.0f, farthest, 0.01f) << "never the long way";
    EXPECT_NEAR(10.0f, Yaw(cam->GetTransform().Forward()), 0.01f);

    // Pitch and roll are the point's at once.
    car->getTransform()->SetRotation(Quat::Euler(10.0f, 10.0f, 5.0f));
    engine.RunFrame(0.02f);
    Vec3 angles = cam->GetTransform().EulerAngles();
    EXPECT_NEAR(10.0f, angles.x, 1e-2f);
    EXPECT_NEAR(5.0f, angles.z, 1e-2f);
}

TEST(RearCameraController, DistanceBreathesWithAcceleration)
{
    struct Case {
        const char* name;
        float acceleration;  // along the car's forward axis, m/s²
        float zoom;
        float distance;      // where the camera settles
    };
    // The settled distance is 7 + 0.08 x acceleration x zoom, held within 2..12. Braking gives 7 -
    // 2.4 = 4.6; at 200 the sum would be 23 and stops at 12, at -200 it would be -9 and stops at
    // 2.
    const Case cases[] = {
        {"steady", 0.0f, 1.0f, 7.0f},
        {"accelerating", 5.0f, 1.0f, 7.4f},
        {"braking", -30.0f, 1.0f, 4.6f},
        {"no zoom", 5.0f, 0.0f, 7.0f},
        {"at the far limit", 200.0f, 1.0f, 12.0f},
        {"at the near limit", -200.0f, 1.0f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RearCameraController ctrl;
        ctrl.distance = ctrl.currentDistance = 7.0f;
        ctrl.zoom = c.zoom;
        Vec3 v(0.0f, 0.0f, 1000.0f), p;  // fast enough to keep going forward while braking
        // Four seconds in all. Even at -200 m/s² the speed falls by just 800, from 1000 to 200, so
        // the direction of travel does not flip.
        for (int i = 0; i < 200; ++i) {
            v.z += c.acceleration * 0.02f;
            p += v * 0.02f;
            // No acceleration is passed in; the controller can only find it from how its inputs
            // change between calls, so v and p must advance together with the same time step.
            ctrl.Update(p, Vec3::Forward(), v, 0.02f);
        }
        EXPECT_NEAR(c.distance, ctrl.currentDistance, 0.02f);
        // Behind the focus, raised, looking at it.
        EXPECT_NEAR(ctrl.currentDistance, p.z - ctrl.position.z, 0.05f);
        EXPECT_FLOAT_EQ(p.y + ctrl.height, ctrl.position.y);
        EXPECT_NEAR(0.0f, Vec3::Angle(ctrl.rotation * Vec3::Forward(), p - ctrl.position), 0.01f);
    }
}

TEST(RearCameraController, TurnsTowardWhereTheCarGoes)
{
    RearCameraController ctrl;
    const Vec3 velocity(15.0f, 0.0f, 0.0f);
    Vec3 p;
    ctrl.Update(p, Vec3::Forward(), velocity, 0.02f);
    // It starts behind the car and turns a little each frame.
    float last = Vec3::Angle(Vec3::Forward(), ctrl.currentDirection);
    EXPECT_LT(last, 10.0f);
    for (int i = 0; i < 100; ++i) {
        p += velocity * 0.02f;
        ctrl.Update(p, Vec3::Forward(), velocity, 0.02f);
        float turned = Vec3::Angle(Vec3::Forward(), ctrl.currentDirection);
        EXPECT_GE(turned, last - 1e-3f);
        // Ends near 84.3 degrees, the angle of (1, 0, 0.1) from +z, since atan(1 / 0.1) = 84.3.
        last = turned;
    }
    // The velocity term (0.01 x 10 x 10) outweighs the heading's (0.1): nearly along the travel.
    EXPECT_NEAR(Vec3::Angle(Vec3::Forward(), Vec3(1.0f, 0.0f, 0.1f)), last, 0.5f);
    EXPECT_NEAR(1.0f, ctrl.currentDirection.Magnitude(), 1e-4f);
    // Long frames count as a tenth of a second at most.
    RearCameraController slow = ctrl;
    // Both copies start from the same state, so the time step is the one difference between them,
    // and the positions must agree exactly.
    slow.Update(p, Vec3::Forward(), velocity, 5.0f);
    RearCameraController capped = ctrl;
    capped.Update(p, Vec3::Forward(), velocity, 0.1f);
    EXPECT_EQ(capped.position, slow.position);
}

TEST(CockpitCameraController, LeansWithAccelerationAndLooksAlongTheVelocity)
{
    Platform::Engine engine;
    auto carObject = Platform::SceneObject::Create("Car");
    // Turned by 90 degrees, the car faces world +x. Mixing up world and car axes would therefore
    // show in the checks below.
    carObject->GetTransform().SetPositionAndRotation(Vec3(10.0f, 0.0f, 0.0f), Quat::Euler(0.0f, 90.0f, 0.0f));
    const Platform::Transform& car = carObject->GetTransform();
    const Vec3 place(-0.35f, 0.6f, 0.1f);

    CockpitCameraController ctrl;
    ctrl.Update(car, place, 0.0f, 0.0f, 0.0f, Vec3::Zero());
    EXPECT_EQ(car.TransformPoint(place + Vec3(0.0f, 0.5f, 0.0f)), ctrl.position);
    EXPECT_NEAR(0.0f, Quat::Angle(car.Rotation(), ctrl.rotation), 1e-3f);

    ctrl.Update(car, place, 8.0f, 4.0f, -10.0f, Vec3::Zero());
    // The lean is a few millimetres around the resting place, which is the given place raised by
    // 0.5 m.
    EXPECT_EQ(place + Vec3(0.004f, 0.5f - 0.006f, 0.005f), ctrl.lastLocalPosition);

    struct Case {
        Vec3 velocity;
        float lookAngle;
        float yaw;  // of the view in the car's frame
    };
    // Velocities are in the car's frame, where x is sideways. 5 m/s gives atan(0.05) = 2.8624
    // degrees; 20 m/s gives atan(0.1) = 5.7106, as 10 would, so the sideways part is limited. With
    // no velocity the look angle alone turns the view.
    for (Case c : {Case{{20.0f, 0.0f, 0.0f}, 0.0f, 5.7106f}, Case{{5.0f, 0.0f, 0.0f}, 0.0f, 2.8624f},
                   Case{{0.0f, 0.0f, 30.0f}, 0.0f, 0.0f}, Case{{0.0f, 0.0f, 0.0f}, 30.0f, 30.0f}}) {
        ctrl.lookAngle = c.lookAngle;
        // One call must give the full result although the controller is reused from case to case,
        // so no smoothing may carry over.
        ctrl.Update(car, place, 0.0f, 0.0f, 0.0f, c.velocity);
        Vec3 view = car.InverseTransformDirection(ctrl.rotation * Vec3::Forward());
        EXPECT_NEAR(c.yaw, Yaw(view), 1e-3f) << c.velocity.x << " " << c.lookAngle;
    }
}

// All four cameras on one car driving off in a flat arena.
TEST(KitCameras, FollowAMovingCar)
{
    Platform::Engine engine;
    BuildFlatArena(1000.0f);
    std::optional<CarLayout> layout = LoadDefaultCarLayout();
    ASSERT_TRUE(layout);
    Car* car = BuildCar(*layout, Vec3(0.0f, 0.1f, -200.0f), Quat::Identity(), 8, ~(1u << 8));
    ASSERT_NE(nullptr, car);
    // Points stand every 25 m from z = -200 to 75, 8 m to the side of the route.
    for (int i = 0; i < 12; ++i) {
        auto point = Platform::SceneObject::Create("Track point");
        point->SetTag("TrackPoint");
        point->GetTransform().SetPosition(Vec3(8.0f, 3.0f, -200.0f + 25.0f * static_cast<float>(i)));
    }

    auto* rear = CameraObject<RUVEXRearCamera>("Rear", car);
    auto* cockpit = CameraObject<RUVEXCockpitCamera>("Cockpit", car);
    auto* stat = CameraObject<RUVEXStaticCamera>("Static", car);
    auto* follow = CameraObject<RUVEXFollowCamera>("Follow", car);
    follow->m_trackingCameraPointTag = "TrackPoint";
    for (Platform::Component* c : std::initializer_list<Platform::Component*>{rear, cockpit, stat, follow})
        c->Object().SetActive(true);

    engine.RunFrames(50, 0.02f);  // settle
    car->accelerate(1.0f);
    std::set<int> pointsUsed;
    float narrowest = 90.0f;
    for (int frame = 0; frame < 300; ++frame) {
        engine.RunFrame(0.02f);
        const Platform::Transform& t = *car->getTransform();
        const Vec3 carPos = t.Position();

        // Rear: behind the car within its distance limits, raised, looking at it.
        const Vec3 toCar = carPos - rear->GetTransform().Position();
        // Slightly under the 2 m near limit, to leave room for the view direction lagging the
        // heading.
        ASSERT_GT(Vec3::Dot(toCar, t.Forward()), 1.9f) << frame;
        const float d = rear->Controller().currentDistance;
        ASSERT_GE(d, 2.0f);
        ASSERT_LE(d, 12.0f);
        ASSERT_NEAR(carPos.y + 1.5f, rear->GetTransform().Position().y, 1e-3f);
        ASSERT_LT(Vec3::Angle(rear->GetTransform().Forward(), toCar), 0.1f);

        // Cockpit: inside the car, facing nearly its way.
        const Vec3 seat = t.InverseTransformPoint(cockpit->GetTransform().Position());
        ASSERT_NEAR(0.0f, Vec3::Distance(Vec3(0.0f, 0.5f, 0.0f), seat), 0.05f) << frame;
        // Sideways speed alone can turn the view by up to 5.7 degrees, so the bound sits above
        // that.
        ASSERT_LT(Vec3::Angle(t.Forward(), cockpit->GetTransform().Forward()), 8.0f);

        // Static: on the car.
        ASSERT_EQ(carPos, stat->GetTransform().Position());

        // Follow: at a tracking point, looking at the car.
        pointsUsed.insert(follow->m_curPntIndex);
        ASSERT_LT(Vec3::Angle(follow->GetTransform().Forward(), carPos - follow->GetTransform().Position()), 0.1f);
        narrowest = std::min(narrowest, follow->Object().GetComponent<Platform::Camera>()->fieldOfView);
    }
    // The car started at z = -200. The third point becomes the nearest after 37.5 m, so 60 m
    // leaves room for the switching threshold and three points in use.
    const float travelled = car->getTransform()->Position().z + 200.0f;
    EXPECT_GT(travelled, 60.0f);
    EXPECT_GE(pointsUsed.size(), 3u) << "the follow camera moved on along the route";
    EXPECT_GT(rear->Controller().currentDistance, 7.0f) << "pulled back while the car accelerates";
    EXPECT_LT(narrowest, 50.0f);
}
