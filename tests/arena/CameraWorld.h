/*
 * Gives the camera tests a small running world: a fixture with an engine, a flat arena, the
 * default car and a tagged camera, plus builders for rig points, behaviours, clip cameras and a
 * manager. The fixture resets the process-wide state (input, time scale, car links, player
 * manager, live profile) on the way in and clears most of it again on the way out. Tests wire
 * objects together with the builders and then advance time with Run.
 */
#pragma once

#include "arena/cameras/CameraBehaviourAnimation.h"
#include "arena/cameras/CameraBehaviourCar.h"
#include "arena/cameras/CameraManager.h"
#include "car/control/CarLinks.h"
#include "catalogue/PlayerManager.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventCamera.h"
#include "profile/ProfileSave.h"
#include "vehicle/CarBuilder.h"
#include "vehicle/scene/RUVEXCar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace CameraTest {

// Serves both as the engine's fixed step and as Run's default frame length, so a default frame
// spans one fixed step.
inline constexpr float kFrame = 0.02f;

// A driving behaviour that records what the manager asks of it and holds a fixed pose.
class RecordingCamera : public CameraBehaviourCar {
public:
    PLATFORM_CLONEABLE(RecordingCamera)
    RecordingCamera() = default;
    RecordingCamera(const RecordingCamera&) = default;
    int updates = 0, initialisations = 0, resets = 0;
    Platform::Vec3 pose;
    float fov = 40.0f;
    void UpdateCameraData(bool initialize) override
    {
        ++updates;
        if (initialize) ++initialisations;
        // The leading :: names the type; inside the class plain CameraData is the inherited member
        // being assigned.
        CameraData = ::CameraData(pose, Platform::Quat::Identity(), fov);
    }
    using CameraBehaviour::UpdateCameraData;
    void Reset() override
    {
        ++resets;
        CameraBehaviour::Reset();
    }
};

// A flat arena with the default car, a fresh live profile and a camera tagged "MainCamera".
class CameraWorld : public ::testing::Test {
protected:
    CameraWorld()
    {
        // The engine member is constructed before this body runs, so these resets happen with an
        // engine already alive.
        Platform::Application::Reset();
        Platform::Application::SetScreenSize(800, 600);
        Platform::Input::Reset();
        Platform::UI::EventCamera::ResetState();
        Platform::Time::SetTimeScale(1.0f);
        CarLinks::Reset();
        PlayerManager::Reset();
        engine.SetFixedDeltaTime(kFrame);
        ProfileSave::SetLive(ProfileSave::CreateDefault());
        Ruvex::BuildFlatArena(400.0f);
        // A missing layout, or a built car of another type, leaves car null. SetUp turns that into
        // a failure, since gtest's fatal assertions cannot be used in a constructor.
        if (auto layout = Ruvex::LoadDefaultCarLayout())
            car = dynamic_cast<Ruvex::RUVEXCar*>(Ruvex::BuildCar(*layout, {0.0f, 0.1f, 0.0f}, Platform::Quat::Identity(), 8, ~(1u << 8)));
        auto cameraObject = Platform::SceneObject::Create("RaceCamera");
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<Platform::Camera>().get();
    }
    ~CameraWorld() override
    {
        // This body runs before the members are destroyed, so the links and the profile are
        // dropped while the engine and its car still exist.
        CarLinks::Reset();
        PlayerManager::Reset();
        ProfileSave::SetLive(nullptr);
        Platform::Time::SetTimeScale(1.0f);
        Platform::Input::Reset();
    }
    void SetUp() override { ASSERT_NE(car, nullptr); }

    // An object under the car (a rig point or mount) at a local pose.
    Platform::SceneObject* CarPoint(const std::string& name, const Platform::Vec3& local, const Platform::Vec3& euler = {})
    {
        auto point = Platform::SceneObject::Create(name, &car->Object());
        point->GetTransform().SetLocalPosition(local);
        point->GetTransform().SetLocalRotation(Platform::Quat::Euler(euler));
        return point.get();
    }

    // The returned pointer does not own the behaviour; the local handle is gone on return and the
    // tests rely on the scene to keep the object.
    template <class T>
    T* AddBehaviour(const std::string& name)
    {
        return Platform::SceneObject::Create(name)->AddComponent<T>().get();
    }

    // A clip camera whose clip lasts `seconds`.
    CameraBehaviourAnimation* AddIntro(const std::string& name, float seconds)
    {
        auto object = Platform::SceneObject::Create(name);
        auto player = object->AddComponent<Platform::ClipPlayer>();
        auto clip = std::make_shared<Platform::AnimationClip>();
        clip->name = name;
        clip->length = seconds;
        clip->wrapMode = Platform::WrapMode::Once;
        player->clip = clip;
        auto intro = object->AddComponent<CameraBehaviourAnimation>();
        intro->Animation = player.get();
        return intro.get();
    }

    CameraManager* AddManager()
    {
        auto manager = Platform::SceneObject::Create("Cameras")->AddComponent<CameraManager>();
        manager->Camera = camera;
        return manager.get();
    }

    void Run(float seconds, float frame = kFrame)
    {
        // A part frame is rounded up: Run(0.05f) runs three frames of 0.02 s, 0.06 s in all. The
        // small tolerance stops a rounding error in the sum from adding one more.
        for (float t = 0.0f; t < seconds - 1e-6f; t += frame) engine.RunFrame(frame);
    }

    Platform::Engine engine;
    Ruvex::RUVEXCar* car = nullptr;
    Platform::Camera* camera = nullptr;
};

} // namespace CameraTest
