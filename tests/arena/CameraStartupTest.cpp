/*
 * Runs the game's start-up followed by an engine, spawns the race camera rig for a default car on
 * a flat arena, and walks its manager from the intro camera to the chase camera and on to the next
 * driving camera. The last step goes through the link in CarLinks, a static shared by the process,
 * so the test ends by removing the game links and checking that this one is empty.
 */
#include "arena/cameras/CameraBehaviourAnimation.h"
#include "arena/cameras/CameraBehaviourCar3rdPerson.h"
#include "arena/cameras/CameraManager.h"
#include "arena/cameras/RaceCameraRig.h"
#include "car/control/CarControl.h"
#include "car/control/CarLinks.h"
#include "flow/GameLinks.h"
#include "flow/GameStartup.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Camera.h"
#include "vehicle/CarBuilder.h"
#include "vehicle/Car.h"

#include <gtest/gtest.h>

namespace {

// Start-up as app/ runs it: StartGame first, then an engine; the race camera rig is there and
// the driving actions' camera button reaches the rig's manager.
TEST(CameraStartup, AnEngineMadeAfterStartUpHasTheRaceCamerasAndTheCameraButton)
{
    StartGame();
    {
        Platform::Engine engine;
        ASSERT_TRUE(Platform::Resources::HasTemplate(RaceCameraRig::kTemplatePath));
        ASSERT_TRUE(Ruvex::BuildFlatArena(100.0f));
        auto layout = Ruvex::LoadDefaultCarLayout();
        ASSERT_TRUE(layout);
        // The mask is the complement of bit 8, the same number passed just before it.
        Ruvex::Car* car = Ruvex::BuildCar(*layout, {0.0f, 0.1f, 0.0f}, Platform::Quat::Identity(), 8, ~(1u << 8));
        ASSERT_NE(car, nullptr);
        auto cameraObject = Platform::SceneObject::Create("RaceCamera");
        auto* camera = cameraObject->AddComponent<Platform::Camera>().get();
        // The rig points have to hang under the car before SetCar, because the driving cameras
        // look their targets up there by name.
        RaceCameraRig::AddRigPoints(*car);
        CameraManager* cameras = RaceCameraRig::Spawn(*camera);
        ASSERT_NE(cameras, nullptr);
        EXPECT_EQ(CameraManager::Instance(), cameras);
        EXPECT_EQ(cameras->DrivingCameraBehaviours.size(), 5u);
        cameras->SetCar(car);
        EXPECT_EQ(cameras->CurrentCameraBehaviour.Get(), static_cast<CameraBehaviour*>(cameras->IntroCameraBehaviours[0].Get())) << "the intro plays first";
        cameras->SetState(CameraState::Driving);
        EXPECT_NE(dynamic_cast<CameraBehaviourCar3rdPerson*>(cameras->CurrentCameraBehaviour.Get()), nullptr) << "chase first";
        for (const auto& driving : cameras->DrivingCameraBehaviours) EXPECT_TRUE(driving->TargetTransform) << "every camera found its point";
        engine.RunFrame(0.02f);
        EXPECT_LT((camera->GetTransform().Position() - car->GetTransform().Position()).Magnitude(), 15.0f);

        ASSERT_TRUE(CarLinks::nextDrivingCamera);
        auto holder = Platform::SceneObject::Create("Holder");
        // Deactivated before CarControl is added: the component serves here just as the argument
        // the link takes.
        holder->SetActive(false);
        CarControl* control = holder->AddComponent<CarControl>().get();
        CarLinks::nextDrivingCamera(*control);
        // The button moves the index from 0, the chase camera, to 1.
        EXPECT_EQ(cameras->_currentDrivingIndex, 1);
        EXPECT_EQ(cameras->CurrentCameraBehaviour.Get(), static_cast<CameraBehaviour*>(cameras->DrivingCameraBehaviours[1].Get()));
    }
    // Called after the inner scope has closed, so the engine is already destroyed.
    RemoveGameLinks();
    EXPECT_FALSE(CarLinks::nextDrivingCamera);
}

} // namespace
