/*
 * Queues scene loads and carries them out when ProcessSceneRequests runs. Load and LoadAsync go
 * through Request, which checks the name and appends to the engine's sceneRequests.
 * ProcessSceneRequests takes that queue, holds asynchronous requests until their frame count and
 * activation flag allow them, and hands the others to Switch. Switch destroys the old scenes for a
 * single load, runs the registered builder on an inert scene, then activates its roots and raises
 * the event. Registry, scene list and queue live in the current EngineState, so nothing is queued
 * without an engine.
 */
#include "platform/engine/Scenes.h"
#include "platform/engine/StoredSettings.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineState.h"
#include "platform/engine/Lifecycle.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

namespace Platform {
namespace {

// Logs when no engine runs, so it serves the calls that register or load; the plain queries use
// Engine::Current() and stay quiet.
EngineState* Current()
{
    Engine* e = Engine::Current();
    if (e == nullptr)
        Log::Error("[Scenes] no engine is running");
    return e ? &e->State() : nullptr;
}

void Switch(EngineState& s, const SceneRequest& request)
{
    const EngineState::RegisteredScene* registered = s.FindScene(request.name);
    if (registered == nullptr) {
        Log::Error("[Scenes] scene '" + request.name + "' is not registered");
        request.operation.Complete();
        return;
    }
    Scenes::Builder builder = registered->builder; // the builder may register scenes
    // Stored settings are flushed before every load, so a crash while loading keeps them.
    StoredSettings::Flush();
    s.sceneLoading.Raise(request.name);

    auto scene = std::make_unique<SceneData>();
    scene->name = request.name;
    scene->buildIndex = s.SceneIndex(request.name);
    scene->live = false;
    // SceneData lives on the heap, so this pointer stays valid after the unique_ptr moves into
    // s.scenes.
    SceneData* built = scene.get();
    if (request.mode == LoadMode::Single) {
        // Everything not kept goes first (objects made by destroy hooks go too), then the
        // new scene becomes the active one before any of its hooks runs.
        std::vector<std::unique_ptr<SceneData>> old = std::move(s.scenes);
        s.scenes.clear();
        // A round that starts with no roots left ends the loop: an object made by a destroy hook
        // in the first round goes in the second, and the third finds nothing. The limit ends the
        // loop even if hooks keep making objects.
        for (int round = 0; round < 16; ++round) {
            bool any = false;
            for (const auto& o : old) {
                any = any || !o->roots.empty();
                Lifecycle::DestroyScene(*o);
            }
            if (!any)
                break;
        }
        s.scenes.push_back(std::move(scene));
        // The former active scene may belong to old, which is freed at the end of this block, so
        // the pointer has to move on here.
        s.activeScene = built;
        s.time.timeSinceLevelLoad = 0.0;
    } else {
        s.scenes.push_back(std::move(scene));
    }

    // Build with the scene inert, then activate it whole: creation and enable in pre-order.
    SceneData* previousTarget = s.buildTarget;
    s.buildTarget = built;
    if (builder)
        builder();
    s.buildTarget = previousTarget;
    built->live = true;
    // Hooks may add or remove roots during the loop; the copy keeps the iteration valid and the
    // objects alive.
    std::vector<std::shared_ptr<SceneObject>> roots = built->roots;
    for (const auto& root : roots)
        Lifecycle::UpdateHierarchy(*root);

    s.sceneLoaded.Raise(request.name, request.mode);
    request.operation.Complete();
}

void Request(std::string_view name, LoadMode mode, AsyncOperation operation)
{
    EngineState* s = Current();
    if (!s)
        return;
    if (!s->FindScene(name)) {
        Log::Error("[Scenes] scene '" + std::string(name) + "' is not registered");
        operation.Complete();
        return;
    }
    // A plain load carries an invalid operation and zero frames, so it switches the next time the
    // queue is processed.
    SceneRequest r{std::string(name), mode, operation, 0, operation.Valid() ? s->backgroundLoadFrames : 0};
    s->sceneRequests.push_back(std::move(r));
}

} // namespace

void ProcessSceneRequests(EngineState& s)
{
    if (s.sceneRequests.empty())
        return;
    // Requests made while switching wait for the next frame.
    std::vector<SceneRequest> requests = std::move(s.sceneRequests);
    s.sceneRequests.clear();
    std::vector<SceneRequest> waiting;
    for (auto& r : requests) {
        if (r.operation.Valid()) {
            // With framesTotal 3 the first two passes report 1/3 and 2/3, and the third switches.
            // If activation is not allowed by then, framesDone stays 3, shown is capped at 2 and
            // progress remains 2/3.
            if (r.framesDone < r.framesTotal)
                ++r.framesDone;
            if (r.framesDone < r.framesTotal || !r.operation.AllowActivation()) {
                // Held by a cleared activation flag, it stays short of done.
                int shown = std::min(r.framesDone, r.framesTotal - 1);
                r.operation.SetProgress(static_cast<float>(shown) / static_cast<float>(r.framesTotal));
                waiting.push_back(std::move(r));
                continue;
            }
        }
        Switch(s, r);
    }
    // Held requests go ahead of those queued during the switches above, so older requests are
    // still looked at first.
    s.sceneRequests.insert(s.sceneRequests.begin(), std::make_move_iterator(waiting.begin()),
                           std::make_move_iterator(waiting.end()));
}

void Scenes::Register(std::string name, Builder builder)
{
    EngineState* s = Current();
    if (!s)
        return;
    for (auto& entry : s->sceneRegistry)
        if (entry.name == name) {
            // Replacing in place leaves the entry's position, and so its build index, unchanged.
            entry.builder = std::move(builder);
            return;
        }
    s->sceneRegistry.push_back({std::move(name), std::move(builder)});
}

bool Scenes::IsRegistered(std::string_view name)
{
    Engine* e = Engine::Current();
    return e && e->State().FindScene(name) != nullptr;
}

int Scenes::BuildIndex(std::string_view name)
{
    Engine* e = Engine::Current();
    return e ? e->State().SceneIndex(name) : -1;
}

void Scenes::Load(std::string_view name, LoadMode mode) { Request(name, mode, {}); }

void Scenes::Load(int buildIndex, LoadMode mode)
{
    EngineState* s = Current();
    if (!s)
        return;
    if (buildIndex < 0 || buildIndex >= static_cast<int>(s->sceneRegistry.size())) {
        Log::Error("[Scenes] no scene has build index " + std::to_string(buildIndex));
        return;
    }
    Request(s->sceneRegistry[static_cast<std::size_t>(buildIndex)].name, mode, {});
}

AsyncOperation Scenes::LoadAsync(std::string_view name, LoadMode mode)
{
    AsyncOperation operation = AsyncOperation::Create();
    // For an unregistered name Request completes the operation at once, so a caller waiting on it
    // is not left hanging.
    Request(name, mode, operation);
    return operation;
}

// The reference points into the active SceneData, which a later single load frees; copy the name
// to keep it longer.
const std::string& Scenes::ActiveSceneName()
{
    static const std::string none;
    Engine* e = Engine::Current();
    return e && e->State().activeScene ? e->State().activeScene->name : none;
}

int Scenes::ActiveSceneBuildIndex()
{
    Engine* e = Engine::Current();
    return e && e->State().activeScene ? e->State().activeScene->buildIndex : -1;
}

std::vector<std::string> Scenes::LoadedSceneNames()
{
    std::vector<std::string> names;
    if (Engine* e = Engine::Current())
        for (const auto& scene : e->State().scenes)
            names.push_back(scene->name);
    return names;
}

Event<const std::string&, LoadMode>& Scenes::Loaded()
{
    // Stands in when no engine runs, so a reference can still be returned; handlers added to it
    // are not carried over to an engine started later.
    static Event<const std::string&, LoadMode> idle;
    Engine* e = Engine::Current();
    return e ? e->State().sceneLoaded : idle;
}

Event<const std::string&>& Scenes::Loading()
{
    static Event<const std::string&> idle;
    Engine* e = Engine::Current();
    return e ? e->State().sceneLoading : idle;
}

} // namespace Platform
