#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Event.h"
#include "platform/engine/HookList.h"
#include "platform/engine/PhysicsStepper.h"
#include "platform/engine/Resources.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/Scenes.h"

// The engine's own bookkeeping; not part of the interface game code uses.
namespace Platform {

class Engine;
class SceneObject;

struct SceneData {
    std::string name;
    int buildIndex = -1;
    // Objects of a scene being built, and of templates, are never active in the hierarchy.
    bool live = true;
    bool kept = false;
    std::vector<std::shared_ptr<SceneObject>> roots;
};

struct TimeState {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 0.333f;
    float timeScale = 1.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    double realtime = 0.0;
    double timeSinceLevelLoad = 0.0;
    double accumulator = 0.0;
    std::int64_t frameCount = 0;
    std::int64_t physicsSteps = 0;
    bool inPhysics = false;
};

struct SceneRequest {
    std::string name;
    LoadMode mode;
    AsyncOperation operation; // invalid for a plain load
    int framesDone = 0;
    int framesTotal = 0;
};

struct EngineState {
    explicit EngineState(Engine& e) : engine(e), routines(time) {}

    Engine& engine;
    TimeState time;
    bool inFrame = false;
    bool tearingDown = false;

    // Loaded scenes in load order; the active one; objects kept across loads; prototypes.
    std::vector<std::unique_ptr<SceneData>> scenes;
    SceneData* activeScene = nullptr;
    SceneData* buildTarget = nullptr;
    std::unique_ptr<SceneData> keptScene;
    std::unique_ptr<SceneData> templateScene;

    HookList physicsHooks;
    HookList updateHooks;
    HookList lateHooks;
    std::vector<std::shared_ptr<Component>> startQueue;
    std::vector<std::shared_ptr<Component>> startScratch;

    std::vector<std::shared_ptr<SceneObject>> destroyObjects;
    std::vector<std::shared_ptr<Component>> destroyComponents;
    struct DelayedDestroy {
        double time;
        std::weak_ptr<SceneObject> object;
        std::weak_ptr<Component> component;
    };
    std::vector<DelayedDestroy> delayedDestroys;

    RoutineScheduler routines;

    std::mutex postMutex;
    std::vector<std::function<void()>> posted;
    // Set with posted (under the lock): frames with nothing posted skip the lock.
    std::atomic<bool> anyPosted{false};
    std::vector<std::function<void()>> postedScratch;

    std::unique_ptr<PhysicsStepper> stepper;
    Event<> renderPass;

    struct RegisteredScene {
        std::string name;
        Scenes::Builder builder;
    };
    std::vector<RegisteredScene> sceneRegistry;
    std::vector<SceneRequest> sceneRequests;
    int backgroundLoadFrames = 3;
    Event<const std::string&, LoadMode> sceneLoaded;
    Event<const std::string&> sceneLoading;

    struct RegisteredTemplate {
        Resources::TemplateBuilder builder;
        std::shared_ptr<SceneObject> prototype;
    };
    std::map<std::string, RegisteredTemplate, std::less<>> templates;

    SceneData& KeptScene();
    SceneData& TemplateScene();
    // Where a new root object goes: the scene being built, else the active scene.
    SceneData& RootTarget() { return buildTarget ? *buildTarget : *activeScene; }
    const RegisteredScene* FindScene(std::string_view name) const;
    int SceneIndex(std::string_view name) const;
};

// Frame start: advances background loads and switches to the scenes that are due.
void ProcessSceneRequests(EngineState& state);

} // namespace Platform
