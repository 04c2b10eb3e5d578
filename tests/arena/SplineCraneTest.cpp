/*
 * Checks a curve evaluated by a parameter, a camera that rides along it, a crane camera that
 * follows a car, and a blend between two cranes. The curve tests call evaluation and search
 * directly, while the spline camera runs through the manager and the frame loop. The crane and
 * blend tests call UpdateCameraData themselves: true starts afresh and snaps, false takes a
 * smoothed step. Where smoothing or a timer matters, an engine frame comes before each such step
 * so that time has moved on.
 */
#include "CameraWorld.h"

#include "arena/cameras/CameraBehaviourCarBlend.h"
#include "arena/cameras/CameraBehaviourCarCrane.h"
#include "arena/cameras/CameraBehaviourSpline.h"
#include "arena/cameras/SplineCurve.h"
#include "core/HelperMethods.h"

#include <cmath>

using namespace CameraTest;
using Platform::Vec3;

namespace {

// A curve through `count` points along x at height 3, z = 10.
SplineCurve* MakeCurve(int count, float spacing = 5.0f)
{
    // The order of splinePositions gives the control points their indices. The result is a raw
    // pointer into the scene, so callers create their Engine first and keep it alive while they
    // use the curve.
    auto object = Platform::SceneObject::Create("Curve");
    auto curve = object->AddComponent<SplineCurve>();
    for (int i = 0; i < count; ++i) {
        auto point = Platform::SceneObject::Create("P" + std::to_string(i), object.get());
        point->GetTransform().SetPosition({spacing * static_cast<float>(i), 3.0f, 10.0f});
        curve->splinePositions.emplace_back(&point->GetTransform());
    }
    return curve.get();
}

TEST(SplineCurveTest, PiecesPickTheirPointsFromTwiceTheParameter)
{
    Platform::Engine engine;
    SplineCurve* seven = MakeCurve(7, 1.0f);
    // With points 1 m apart, x equals the point's index, so the expected x is the quadratic Bézier
    // sum of three indices. For t = 1.3, u is 0.3 and points 2, 3, 3 give 0.49 * 2 + 0.42 * 3 +
    // 0.09 * 3 = 2.51. A whole t has u = 0 and puts the full weight on i0, which is why t = 1
    // falls back to x = 0 although t = 0.5 already gives 1.
    struct Case {
        float t;
        int i0, i1, i2;
    } cases[] = {{1.0f, 0, 1, 2}, {0.5f, 0, 1, 2}, {1.3f, 2, 3, 3}, {2.0f, 4, 4, 5}, {3.0f, 6, 6, 6}};
    for (const Case& c : cases) {
        float u = c.t - std::floor(c.t);
        float expected = (1 - u) * (1 - u) * c.i0 + 2 * u * (1 - u) * c.i1 + u * u * c.i2;
        EXPECT_NEAR(seven->GetPointFromTime(c.t).x, expected, 1e-5f) << "t = " << c.t;
    }
    EXPECT_FLOAT_EQ(seven->GetPointFromTime(1.0f).x, 0.0f) << "t = 1 is the first control point";
    EXPECT_FLOAT_EQ(seven->MaxTime(), 3.0f);
}

TEST(SplineCurveTest, SearchesFindTheNearestParameterInsideTheirWindow)
{
    Platform::Engine engine;
    SplineCurve* curve = MakeCurve(7);
    // The window's end of -1 lies below its start, yet the search must still reach x = 12, so such
    // an end does not produce an empty window.
    float t = curve->GetClosestPosition({12.0f, 3.0f, 10.0f}, 0.0f, -1.0f);
    EXPECT_NEAR(curve->GetPointFromTime(t).x, 12.0f, 0.5f);
    EXPECT_FLOAT_EQ(curve->currentTMin, t);
    // Between t = 1.2 and 1.4 the curve covers x from about 11.8 to 13.2, far from the target at
    // 28. An unrestricted search would leave the window, so this shows that both bounds hold.
    float windowed = curve->GetClosestPosition({28.0f, 3.0f, 10.0f}, 1.2f, 1.4f);
    EXPECT_LE(windowed, 1.4f);
    EXPECT_GE(windowed, 1.2f);
    // Squared distance 10 from a point on the curve's line, three metres below and one aside.
    Vec3 best = curve->GetBestDistancePosition(10.0f, {10.0f, 0.0f, 11.0f}, 0.0f, 6.0f);
    // At x = 10 the offsets are 3 m in height and 1 m in z, so the squared distance is 9 + 1 = 10,
    // the least this line can offer. The tolerance of 0.2 allows x to be off by about 0.45 m.
    EXPECT_NEAR((best - Vec3(10.0f, 0.0f, 11.0f)).SqrMagnitude(), 10.0f, 0.2f);
    // Adding 0 would never bring the parameter to the window's end at 3, so the search has to give
    // up at its start value.
    curve->searchStep = 0.0f;
    EXPECT_FLOAT_EQ(curve->GetClosestPosition({28.0f, 3.0f, 10.0f}, 0.5f, 3.0f), 0.5f) << "a step of 0 stops at the first point";
}

TEST_F(CameraWorld, TheSplineCameraKeepsUpWithTheCarAlongItsCurve)
{
    // The car is added as a player and made the local one before UIFocus is asked for, and the
    // test stops here if there is no focus.
    PlayerManager::AddPlayer(&car->Object());
    PlayerManager::SetLocalPlayer(*car);
    auto focus = PlayerManager::UIFocus();
    ASSERT_TRUE(focus);
    auto spline = AddBehaviour<CameraBehaviourSpline>("TrackSide");
    // Points 2.5 m to the car's left, 2 m up, from behind the start to far ahead.
    auto object = Platform::SceneObject::Create("Curve");
    auto curve = object->AddComponent<SplineCurve>();
    for (int i = 0; i < 21; ++i) {
        auto point = Platform::SceneObject::Create("P", object.get());
        // The 21 points run from z = -20 to z = 180, so the car has curve beside it from the start
        // of the drive.
        point->GetTransform().SetPosition({-2.5f, 2.0f, -20.0f + 10.0f * static_cast<float>(i)});
        curve->splinePositions.emplace_back(&point->GetTransform());
    }
    spline->Curve = curve.get();
    spline->cameraSpeedCurve = Platform::Curve::Linear(0.0f, 10.0f, 40.0f, 60.0f);
    spline->enableZoom = true;
    // The behaviour and the car are both handed over before the state changes to Driving. No Run
    // call follows before the first position check, so these set-up calls have to place the camera
    // themselves.
    auto manager = AddManager();
    manager->DrivingCameraBehaviours.push_back(spline);
    manager->SetCar(car);
    manager->SetState(CameraState::Driving);
    // Abreast of a car at x = 0 and height 0, the curve is 2.5² + 2² = 10.25 away in squared
    // metres, which is close to the 10 expected here.
    EXPECT_NEAR((camera->GetTransform().Position() - car->GetTransform().Position()).SqrMagnitude(), 10.0f, 3.0f)
        << "it starts at the curve point about sqrt(10) m from the car";
    car->accelerate(1.0f);
    float startZ = camera->GetTransform().Position().z;
    Run(4.0f);
    Vec3 cam = camera->GetTransform().Position();
    // All control points share x = -2.5, so any weighted mix of them has that x too. A larger
    // deviation means that the camera has left the curve.
    EXPECT_NEAR(cam.x, -2.5f, 0.3f) << "it stays on its curve";
    EXPECT_GT(cam.z, startZ + 5.0f) << "and travels with the car";
    EXPECT_LT((car->GetTransform().Position() - cam).Magnitude(), 30.0f) << "keeping up";
    Vec3 look = camera->GetTransform().Forward();
    Vec3 lead = car->GetTransform().Position() + car->velocity() * spline->lead;
    // A dot product above 0.9 keeps the view within about 26 degrees of the lead point. The check
    // on the car itself asks for less, since the lead moves the view ahead of it: above 0 means
    // within 90 degrees.
    EXPECT_GT(Vec3::Dot(look, (lead - cam).Normalized()), 0.9f) << "looking at the point the car leads to";
    EXPECT_GT(Vec3::Dot(look, (car->GetTransform().Position() - cam).Normalized()), 0.0f) << "with the car in view";
    EXPECT_LT(camera->fieldOfView, 65.0f);
    EXPECT_GT(camera->fieldOfView, 15.0f);
}

// Gives each test a crane that looks at the car and hangs on a rig at (0, 6, -20). The base set-up
// must run first because the crane is pointed at its car. The rig is kept at hand because the
// blend moves it through ParentTransform.
class CraneCamera : public CameraWorld {
protected:
    void SetUp() override
    {
        CameraWorld::SetUp();
        rig = Platform::SceneObject::Create("Rig").get();
        rig->GetTransform().SetPosition({0.0f, 6.0f, -20.0f});
        crane = AddBehaviour<CameraBehaviourCarCrane>("Crane");
        crane->ParentTransform = &rig->GetTransform();
        crane->SetTargetTransform(&car->GetTransform());
    }
    Platform::SceneObject* rig = nullptr;
    CameraBehaviourCarCrane* crane = nullptr;
};

TEST_F(CraneCamera, ZoomLiftAndSoftClampFollowTheirFormulas)
{
    crane->_targetDistance = 20.0f;
    EXPECT_FLOAT_EQ(crane->GetZoomTarget(), 40.0f);
    crane->_targetDistance = 2.0f;
    EXPECT_FLOAT_EQ(crane->GetZoomTarget(), 65.0f);
    // A straight line from (0, 0) to (1, 1) returns its input, so the lift shows the normalised
    // distance itself: (18 - 6) / (30 - 6) = 0.5, times 2 m.
    crane->liftCurve = Platform::Curve::Linear(0, 0, 1, 1);
    crane->_targetDistance = 18.0f;
    EXPECT_FLOAT_EQ(crane->GetLiftOffset(), 1.0f) << "halfway from 6 to 30 m: half of 2 m";
    Vec3 clamped = crane->ClampLookAtTargetPosition({-3.0f, 1.0f, 0.0f});
    // The target is 2 m past the edge at x = -1. The excess is eased as width * atan(excess /
    // width), so 5 * atan(0.4) gives about 1.90 and x ends near -2.90. Small excesses pass almost
    // unchanged, and the overshoot can never exceed width * π / 2.
    EXPECT_NEAR(clamped.x, -1.0f - 5.0f * std::atan(0.4f), 1e-4f);
    EXPECT_FLOAT_EQ(clamped.y, 1.0f);
    // Each side eases with its own soft width.
    crane->softRegionXNegative = 2.0f;
    crane->softRegionZPositive = 4.0f;
    clamped = crane->ClampLookAtTargetPosition({-3.0f, 0.0f, 20.0f});
    // The same 2 m excess with a width of 2 is held back more: 2 * atan(1) is about 1.57, so x
    // ends near -2.57. On the far side z = 20 is 5 m past the edge at 15 and eases to about 18.58.
    EXPECT_NEAR(clamped.x, -1.0f - 2.0f * std::atan(1.0f), 1e-4f);
    EXPECT_NEAR(clamped.z, 15.0f + 4.0f * std::atan(5.0f / 4.0f), 1e-4f);
    EXPECT_NEAR(crane->ClampLookAtTargetPosition({3.0f, 0.0f, -20.0f}).x, 5.0f * std::atan(3.0f / 5.0f), 1e-4f);
}

TEST_F(CraneCamera, AnInitialisingUpdateSnapsAndClearsEverySmoothing)
{
    crane->enableInheritMovement = crane->enableZoom = true;
    crane->enableTargetDrift = true;
    // Leftover velocities are planted so that the zero checks below can fail. If they survived a
    // restart, the camera would drift away from the pose it had just snapped to.
    crane->lookAtVelocity = Vec3(3, 3, 3);
    crane->zoomVelocity = 4.0f;
    car->GetTransform().SetPosition({-0.5f, 0.5f, 4.0f});
    crane->UpdateCameraData(true);
    EXPECT_EQ(crane->lookAtVelocity, Vec3::Zero());
    EXPECT_FLOAT_EQ(crane->zoomVelocity, 0.0f);
    EXPECT_EQ(crane->targetDriftVector, Vec3::Zero());
    // The rig's position plus the car's position scaled by 0.1 in x, 0 in y and 0.6 in z, which
    // gives (-0.05, 6, -17.6). The car's height adds nothing.
    Vec3 expected = Vec3(0.0f, 6.0f, -20.0f) + Vec3(-0.5f * 0.1f, 0.0f, 4.0f * 0.6f);
    EXPECT_NEAR((crane->CameraData.Position - expected).Magnitude(), 0.0f, 1e-4f);
    Vec3 look = crane->CameraData.Rotation * Vec3::Forward();
    Vec3 toCar = (crane->_lookAtTargetPosition - crane->CameraData.Position).Normalized();
    EXPECT_NEAR(Vec3::Dot(look, toCar), 1.0f, 1e-4f);
}

TEST(CameraBehaviourCarBlendTest, TheDriveInMeasureRisesFromTheNegativeSide)
{
    EXPECT_FLOAT_EQ(CameraBehaviourCarBlend::DriveInNorm(-75.0f), 0.0f);
    EXPECT_FLOAT_EQ(CameraBehaviourCarBlend::DriveInNorm(0.0f), 1.0f);
    // The measure is not a straight line: midway between -75 and -31.9 would be about -53.5, but
    // one half is reached only at -45.6.
    EXPECT_NEAR(CameraBehaviourCarBlend::DriveInNorm(-45.6f), 0.5f, 0.01f);
    EXPECT_NEAR(CameraBehaviourCarBlend::DriveInNorm(-31.9f), 1.0f, 0.01f);
}

TEST_F(CraneCamera, TheBlendMovesBothCranesToTheirSecondRigOnceTheCarHasDrivenIn)
{
    auto* other = AddBehaviour<CameraBehaviourCarCrane>("Other");
    auto otherRig = Platform::SceneObject::Create("OtherRig");
    otherRig->GetTransform().SetPosition({30.0f, 6.0f, 0.0f});
    other->ParentTransform = &otherRig->GetTransform();
    // Both cranes get the same second multiplier but different second positions, so the checks at
    // the end can tell whether each one was switched.
    for (CameraBehaviourCarCrane* c : {crane, other}) {
        c->enableInheritMovement = true;
        c->useSecondRig = c->useIntroLead = true;
        c->secondRigMovementMultiplier = {0.5f, 0.0f, 0.5f};
    }
    crane->secondRigMovementPosition = {0.0f, 9.0f, -10.0f};
    other->secondRigMovementPosition = {20.0f, 9.0f, 0.0f};
    engine.RunFrame(kFrame); // the cranes take their first rig set-up at start
    auto* blend = AddBehaviour<CameraBehaviourCarBlend>("Blend");
    blend->CameraBehaviourA = crane;
    blend->CameraBehaviourB = other;
    blend->SetTargetTransform(&car->GetTransform());
    // At -75 the drive-in measure is 0, so the initialisation must leave the second rig unset and
    // the intro lead on.
    car->GetTransform().SetPosition({-75.0f, 0.5f, 0.0f});
    blend->UpdateCameraData(true);
    EXPECT_TRUE(crane->hasToUseIntroLead);
    EXPECT_FALSE(blend->hasSetSecondRig);
    car->GetTransform().SetPosition({-40.0f, 0.5f, 0.0f}); // norm above 0.5
    engine.RunFrame(kFrame);
    blend->UpdateCameraData(false);
    EXPECT_TRUE(blend->inRigTransition);
    // The bound of 120 steps ends the loop even if the transition never finishes, and the check
    // after it then reports the failure.
    for (int i = 0; i < 120 && blend->inRigTransition; ++i) {
        engine.RunFrame(kFrame);
        blend->UpdateCameraData(false);
    }
    EXPECT_FALSE(blend->inRigTransition);
    // The timer has to stop at exactly 2 rather than run past it. The final step then uses a
    // factor of exactly 1, which is why the rig's position can be compared for equality below.
    EXPECT_FLOAT_EQ(blend->rigTransitionTimer, 2.0f);
    EXPECT_FALSE(crane->hasToUseIntroLead) << "the last step passes exactly 1";
    EXPECT_EQ(rig->GetTransform().Position(), Vec3(0.0f, 9.0f, -10.0f));
    EXPECT_EQ(other->inheritMovementMultiplier, Vec3(0.5f, 0.0f, 0.5f));
    // A new initialisation puts both back on the first rig.
    blend->UpdateCameraData(true);
    // The test has not moved the car back, so its measure would still call for the second rig.
    // Initialising wins over that and restores the position and multiplier recorded at the start.
    EXPECT_EQ(rig->GetTransform().Position(), Vec3(0.0f, 6.0f, -20.0f));
    EXPECT_EQ(crane->inheritMovementMultiplier, Vec3(0.1f, 0.0f, 0.6f));
}

TEST_F(CraneCamera, TheBlendMixesItsCranesByTheCarsSide)
{
    auto* other = AddBehaviour<CameraBehaviourCarCrane>("Other");
    auto otherRig = Platform::SceneObject::Create("OtherRig");
    otherRig->GetTransform().SetPosition({30.0f, 6.0f, 0.0f});
    other->ParentTransform = &otherRig->GetTransform();
    crane->enableInheritMovement = other->enableInheritMovement = true;
    auto* blend = AddBehaviour<CameraBehaviourCarBlend>("Blend");
    blend->CameraBehaviourA = crane;
    blend->CameraBehaviourB = other;
    blend->OverrideBlend = true;
    blend->SetTargetTransform(&car->GetTransform());
    // With the override on, BlendTest replaces the value derived from the car, and 1 means
    // entirely crane B. The 60 smoothed steps give the result time to settle on it.
    blend->BlendTest = 1.0f;
    blend->UpdateCameraData(true);
    for (int i = 0; i < 60; ++i) {
        engine.RunFrame(kFrame);
        blend->UpdateCameraData(false);
    }
    EXPECT_NEAR((blend->CameraData.Position - other->CameraData.Position).Magnitude(), 0.0f, 0.01f);
    blend->OverrideBlend = false;
    car->GetTransform().SetPosition({0.0f, 0.5f, 3.0f});
    // Between this check and the next, only the car's x changes, so x drives the value. It is
    // worked out on the call, without an update in between.
    EXPECT_NEAR(blend->GetBlendValue(), HelperMethods::Remap(0.0f, -5.0f, 5.0f, true, true), 1e-5f);
    car->GetTransform().SetPosition({-8.0f, 0.5f, 3.0f});
    EXPECT_FLOAT_EQ(blend->GetBlendValue(), 1.0f) << "either side beyond 5 m";
    // A blend of anything but cranes is not updated.
    blend->CameraBehaviourB = AddBehaviour<RecordingCamera>("NotACrane");
    Vec3 before = blend->CameraData.Position;
    blend->UpdateCameraData(false);
    EXPECT_EQ(blend->CameraData.Position, before);
}

} // namespace
