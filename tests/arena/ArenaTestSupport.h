#pragma once

#include "arena/crowd/CrowdBuilder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/math/Random.h"
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include <memory>

// An engine at a fixed 1/60 s frame with a main camera south of the origin looking north.
class ArenaScene : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    ArenaScene()
    {
        Platform::Time::SetTimeScale(1.0f);
        Platform::Random::Engine().Seed(7);
        cameraObject = Platform::SceneObject::Create("MainCamera");
        cameraObject->SetTag("MainCamera");
        cameraObject->GetTransform().SetPosition({0.0f, 5.0f, -30.0f});
        camera = cameraObject->AddComponent<Platform::Camera>().get();
    }
    ~ArenaScene() override { Platform::Time::SetTimeScale(1.0f); }

    void Frame(int frames = 1, float dt = kFrame) { engine.RunFrames(frames, dt); }
    void RunFor(float seconds, float dt = kFrame) { engine.RunFor(seconds, dt); }

    // One stand along x from -30 to 30 at z = 0 (rows further back at +z), three groups whose
    // boxes reach 50 m in front of it and 10 m behind, no flashes unless asked.
    static CrowdSettings Stand(int perRow = 30, int rows = 1, bool flashes = false)
    {
        CrowdSettings s;
        s.stands.push_back(CrowdStand{{-30.0f, 0.0f, 0.0f}, {30.0f, 0.0f, 0.0f}, perRow, rows, {0.0f, 0.5f, 1.0f}});
        s.flashes = flashes;
        s.groupExpand = 60.0f;
        s.groupOffset = -20.0f;
        return s;
    }

    Platform::Engine engine;
    std::shared_ptr<Platform::SceneObject> cameraObject;
    Platform::Camera* camera = nullptr;
};
