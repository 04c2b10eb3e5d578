#pragma once

#include "vehicle/Car.h"
#include "vehicle/CarBuilder.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <optional>

namespace VehicleTest {

// One car on the engine's Bullet physics in a flat arena, one physics step (0.02 s) a frame.
struct Arena {
    Platform::Engine engine;
    Ruvex::Car* car = nullptr;
    float time = 0.0f;

    // The default car, or the one at layoutPath; subSteps > 0 replaces the layout's count.
    explicit Arena(const char* layoutPath = nullptr, int subSteps = 0)
    {
        Ruvex::BuildFlatArena(4000.0f);
        std::optional<Ruvex::CarLayout> layout = layoutPath ? Ruvex::LoadCarLayout(layoutPath) : Ruvex::LoadDefaultCarLayout();
        EXPECT_TRUE(layout.has_value());
        if (!layout) return;
        if (subSteps > 0) layout->integrationSteps = subSteps;
        car = Ruvex::BuildCar(*layout, {0.0f, 0.1f, -1900.0f}, Platform::Quat::Identity(), 8, ~(1u << 8));
    }
    void Frame()
    {
        engine.RunFrame(0.02f);
        time += 0.02f;
    }
    void Run(float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i) Frame();
    }
    float Height() const { return car->getTransform()->Position().y; }
    float Weight() const { return car->getRigidbody()->Mass() * 9.81f; }
};

} // namespace VehicleTest
