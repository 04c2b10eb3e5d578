#pragma once

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "vehicle/Car.h"
#include "vehicle/CarBuilder.h"

#include <gtest/gtest.h>

// A kit car on a flat arena with a main camera, for the effects and sounds. The kit car is
// switched off, so the values a test writes into it (rpm, pedals) stay as written, and frames
// run at a fixed time.
class HeldCar : public testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override
    {
        engine.SetFixedDeltaTime(0.02f);
        Ruvex::BuildFlatArena(200.0f);
        auto layout = Ruvex::LoadDefaultCarLayout();
        ASSERT_TRUE(layout);
        car = Ruvex::BuildCar(*layout, {0.0f, 0.1f, 0.0f}, Platform::Quat::Identity(), 8, ~(1u << 8));
        ASSERT_NE(car, nullptr);
        cameraObject = Platform::SceneObject::Create("MainCamera").get();
        cameraObject->SetTag("MainCamera");
        cameraObject->AddComponent<Platform::Camera>();
        PlaceCamera(3.0f);
    }

    void Hold() { car->SetEnabled(false); }
    // The camera `metres` behind the car's object.
    void PlaceCamera(float metres)
    {
        cameraObject->GetTransform().SetPosition(car->Object().GetTransform().Position() - Platform::Vec3(0, 0, metres));
    }
    void Frames(int n, float dt = kFrame)
    {
        for (int i = 0; i < n; ++i) engine.RunFrame(dt);
    }

    Platform::Engine engine;
    Ruvex::Car* car = nullptr;
    Platform::SceneObject* cameraObject = nullptr;
};
