/*
 * Follows time-driven cameras through their whole course: a clip camera that announces its fade
 * and its end, a clip camera pinned to the first pose of its target, and the garage camera that
 * holds a summary spot until told to leave. The fixture's engine supplies the clock, so events are
 * measured against the level time and motion is checked after Run has had time to complete it.
 */
#include "CameraWorld.h"

#include "arena/cameras/GarageCamera.h"
#include "platform/physics/Collider.h"

#include <vector>

using namespace CameraTest;
using Platform::Vec3;

namespace {

TEST_F(CameraWorld, AClipCameraFadesOutHalfASecondBeforeItsEndAndFinishesOnce)
{
    CameraBehaviourAnimation* clip = AddIntro("Clip", 4.0f);
    std::vector<float> fades, finishes;
    clip->FadeOut.Subscribe(this, [&] { fades.push_back(Platform::Time::TimeSinceLevelLoad()); });
    clip->OnFinish.Subscribe(this, [&] { finishes.push_back(Platform::Time::TimeSinceLevelLoad()); });
    float start = Platform::Time::TimeSinceLevelLoad();
    clip->UpdateCameraData(true);
    clip->UpdateCameraData(true); // a second initialisation while waiting does not restart it
    // Runs a second past the clip's end, so a repeated fade or finish would be counted too.
    Run(5.0f);
    ASSERT_EQ(fades.size(), 1u);
    // The 4 s clip less its half-second fade: 3.5 s after the start.
    EXPECT_NEAR(fades[0] - start, 3.5f, 0.05f);
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_NEAR(finishes[0] - start, 4.0f, 0.05f);
    EXPECT_FALSE(clip->_waiting);
}

TEST_F(CameraWorld, AClipCameraOnTheFirstPoseOfItsTargetStaysThereWhileTheCarMoves)
{
    CameraBehaviourAnimation* clip = AddIntro("Clip", 2.0f);
    clip->MakeTargetPositionOrigin = clip->MakeTargetRotationOrigin = true;
    clip->UseInitialTargetTransform = true;
    clip->GetTransform().SetPosition({0.0f, 2.0f, -5.0f}); // in the car's frame
    car->GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    car->GetTransform().SetRotation(Platform::Quat::Euler(0.0f, 90.0f, 0.0f));
    clip->SetTargetTransform(&car->GetTransform());
    clip->UpdateCameraData(true);
    // With the car turned by 90 degrees the offset (0, 2, -5) becomes (-5, 2, 0), so the camera
    // stands at (5, 2, 0).
    Vec3 expected = Vec3(10.0f, 0.0f, 0.0f) + Platform::Quat::Euler(0.0f, 90.0f, 0.0f) * Vec3(0.0f, 2.0f, -5.0f);
    EXPECT_NEAR((clip->CameraData.Position - expected).Magnitude(), 0.0f, 1e-3f);
    car->GetTransform().SetPosition({30.0f, 0.0f, 5.0f});
    clip->UpdateCameraData(false);
    EXPECT_NEAR((clip->CameraData.Position - expected).Magnitude(), 0.0f, 1e-3f) << "the pose of the first update holds";
    clip->Reset();
    EXPECT_FALSE(clip->Animation->IsPlaying());
    EXPECT_FALSE(clip->_waiting);
}

TEST_F(CameraWorld, TheTuningSummaryHoldsItsSpotUntilItGlidesBackToTheNearestCarSpot)
{
    auto regions = Platform::SceneObject::Create("Regions");
    auto* inner = Platform::SceneObject::Create("Inner", regions.get())->AddComponent<Platform::CapsuleCollider>().get();
    inner->SetDirection(Platform::CapsuleCollider::Axis::Z);
    inner->SetRadius(1.5f);
    inner->SetHeight(6.0f);
    auto* outer = Platform::SceneObject::Create("Outer", regions.get())->AddComponent<Platform::SphereCollider>().get();
    outer->SetRadius(8.0f);
    auto root = Platform::SceneObject::Create("CameraRoot");
    auto spot = Platform::SceneObject::Create("SummarySpot");
    spot->GetTransform().SetPosition({4.0f, 3.0f, 4.0f});
    auto object = Platform::SceneObject::Create("GarageCamera");
    // Kept inactive until the fields below are filled in, so the component does not start with its
    // references unset.
    object->SetActive(false);
    auto garage = object->AddComponent<GarageCamera>();
    garage->ChildCamera = camera;
    garage->ChildCameraRoot = &root->GetTransform();
    garage->InnerRegion = inner;
    garage->OutterRegion = outer;
    garage->ColliderRoot = &regions->GetTransform();
    garage->TuningSummaryPosition = &spot->GetTransform();
    garage->CarPositions = {{0.2f, 0.5f, 0.4f}, {0.6f, 0.1f, 0.4f}};
    object->SetActive(true);
    Run(0.2f);
    garage->GoToSummaryPosition();
    Run(0.8f);
    EXPECT_NEAR((root->GetTransform().Position() - Vec3(4.0f, 3.0f, 4.0f)).Magnitude(), 0.0f, 0.05f);
    Run(0.5f);
    // A further half second without a new order must not move the camera.
    EXPECT_NEAR((root->GetTransform().Position() - Vec3(4.0f, 3.0f, 4.0f)).Magnitude(), 0.0f, 0.05f) << "held there";
    // About 0.07 from the second car position and 0.49 from the first, so the second is the
    // nearest.
    garage->CameraRailPosition = {0.55f, 0.15f, 0.4f};
    garage->ExitSummaryPosition();
    Run(2.0f);
    // An exact comparison: the glide has to end on the listed position itself, not merely close to
    // it.
    EXPECT_EQ(garage->CameraRailPosition, Vec3(0.6f, 0.1f, 0.4f));
    EXPECT_GT((root->GetTransform().Position() - Vec3(4.0f, 3.0f, 4.0f)).Magnitude(), 1.0f) << "back on the regions";
}

} // namespace
