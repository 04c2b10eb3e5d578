#pragma once

#include "car/control/CarControl.h"
#include "car/control/CarInputMap.h"
#include "car/control/CarLinks.h"
#include "car/control/CarPhysics.h"
#include "car/control/UIControlInput.h"
#include "car/control/UIGestures.h"
#include "car/parts/CarAssembly.h"
#include "catalogue/CarSpawner.h"
#include "catalogue/GameContent.h"
#include "catalogue/PlayerManager.h"
#include "profile/ProfileServices.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/StoredSettings.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/input/ControllerInput.h"
#include "platform/input/Input.h"
#include "platform/ui/BoxCollider2D.h"
#include "platform/ui/EventCamera.h"
#include "profile/ProfileSave.h"
#include "vehicle/CarBuilder.h"
#include "vehicle/scene/RUVEXCar.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

// A flat arena with one car driven by its car control at a fixed frame time of one physics
// step, a fresh profile, the driving actions of the controller layer and an on-screen set of
// touch controls (screen pixels are world units: the UI camera has no camera lens).
class CarWorld {
public:
    static constexpr float kFrame = 0.02f;
    static constexpr int kCarLayer = 8;

    // Screen points of the touch controls.
    static constexpr Platform::Vec2 kAccelerate{700.0f, 100.0f};
    static constexpr Platform::Vec2 kBrake{560.0f, 100.0f};
    static constexpr Platform::Vec2 kHandbrake{420.0f, 100.0f};
    static constexpr Platform::Vec2 kSteerLeft{100.0f, 100.0f};
    static constexpr Platform::Vec2 kSteerRight{240.0f, 100.0f};
    static constexpr Platform::Vec2 kGestures{400.0f, 400.0f};

    CarWorld()
    {
        Platform::Application::Reset();
        Platform::Application::SetScreenSize(800, 600);
        Platform::Input::Reset();
        Platform::ControllerInput::Reset();
        Platform::UI::EventCamera::ResetState();
        Platform::StoredSettings::DeleteAll();
        UIControlInput::ResetShared();
        CarLinks::Reset();
        CarLinks::isRacing = [this] { return racing; };
        engine.SetFixedDeltaTime(kFrame);
        ProfileServices::Reset();
        PlayerManager::Reset();
        content = GameContent::Load();
        if (content) content->Install();
        ProfileSave::SetLive(ProfileSave::CreateDefault());
        CarInputMap::Install();
    }

    virtual ~CarWorld()
    {
        CarLinks::Reset();
        Platform::Input::Reset();
        Platform::ControllerInput::Reset();
        Platform::UI::EventCamera::ResetState();
        UIControlInput::ResetShared();
        ProfileSave::SetLive(nullptr);
        PlayerManager::Reset();
        if (content) content->Uninstall();
        ProfileServices::Reset();
    }

    // The default content car at rest on a flat floor, with its forces and its control.
    void BuildCar(const char* name = nullptr)
    {
        Ruvex::BuildFlatArena(2000.0f);
        std::optional<Ruvex::CarLayout> layout = name ? Ruvex::LoadCarLayout(std::string("vehicle/Cars/") + name)
                                                      : Ruvex::LoadDefaultCarLayout();
        ASSERT_TRUE(layout);
        Ruvex::Car* built = Ruvex::BuildCar(*layout, {0.0f, 0.1f, 0.0f}, Platform::Quat::Identity(), kCarLayer, ~(1u << kCarLayer));
        car = dynamic_cast<Ruvex::RUVEXCar*>(built);
        ASSERT_NE(car, nullptr);
        physics = car->Object().AddComponent<CarPhysics>().get();
        control = car->Object().AddComponent<CarControl>().get();
        control->SetCar(car, false);
    }

    // The fresh profile's active car, spawned from the game's content on a flat floor and
    // assembled with the car's own components, bound to its control as a race binds it.
    void SpawnContentCar()
    {
        ASSERT_TRUE(content);
        Ruvex::BuildFlatArena(2000.0f);
        auto spawnPoint = Platform::SceneObject::Create("CarSpawner");
        CarSpawner* spawner = spawnPoint->AddComponent<CarSpawner>().get();
        Platform::SceneObject* spawned = spawner->SpawnPlayerCar();
        ASSERT_NE(spawned, nullptr);
        car = spawned->GetComponent<Ruvex::RUVEXCar>();
        ASSERT_NE(car, nullptr);
        player = PlayerManager::GetPlayer(car->playerID, spawned);
        ASSERT_NE(CarAssembly::Assemble(*spawned, player.get()), nullptr);
        physics = spawned->GetComponent<CarPhysics>();
        control = spawned->GetComponent<CarControl>();
        control->SetCar(car, false);
    }

    void BuildTouchControls()
    {
        auto ui = Platform::SceneObject::Create("UICamera");
        ui->AddComponent<Platform::UI::EventCamera>();
        AddTouch("Accelerate", UIControlInput::controlInput::Accelerate, kAccelerate);
        AddTouch("Brake", UIControlInput::controlInput::Brake, kBrake);
        AddTouch("Handbrake", UIControlInput::controlInput::Handbrake, kHandbrake);
        AddTouch("SteerLeft", UIControlInput::controlInput::SteerLeft, kSteerLeft);
        AddTouch("SteerRight", UIControlInput::controlInput::SteerRight, kSteerRight);
        auto area = Platform::SceneObject::Create("Gestures");
        area->GetTransform().SetPosition({kGestures.x, kGestures.y, 0.0f});
        area->AddComponent<Platform::UI::BoxCollider2D>()->size = {300.0f, 300.0f};
        gestures = area->AddComponent<UIGestures>().get();
    }

    UIControlInput* AddTouch(const char* name, UIControlInput::controlInput kind, Platform::Vec2 at)
    {
        auto object = Platform::SceneObject::Create(name);
        object->GetTransform().SetPosition({at.x, at.y, 0.0f});
        object->AddComponent<Platform::UI::BoxCollider2D>()->size = {100.0f, 100.0f};
        auto input = object->AddComponent<UIControlInput>();
        input->controlInputType = kind;
        return input.get();
    }

    void Frame(int frames = 1) { engine.RunFrames(frames, kFrame); }
    // Runs frames until the predicate holds (true) or the limit passes (false).
    template <class P>
    bool RunUntil(P predicate, float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            Frame();
            if (predicate()) return true;
        }
        return false;
    }

    void Axis(const char* action, float value) { Platform::ControllerInput::SetAxis(0, action, value); }
    // A finger pressed on a control for one frame, then lifted for one.
    void Tap(Platform::Vec2 at, int finger = 1)
    {
        Platform::Input::BeginTouch(finger, at);
        Frame();
        Platform::Input::EndTouch(finger);
        Frame();
    }

    Platform::Engine engine;
    std::unique_ptr<GameContent> content;
    std::shared_ptr<PlayerManager::Player> player;
    Ruvex::RUVEXCar* car = nullptr;
    CarPhysics* physics = nullptr;
    CarControl* control = nullptr;
    UIGestures* gestures = nullptr;
    bool racing = true;
};

class CarTestScene : public ::testing::Test, public CarWorld {};
