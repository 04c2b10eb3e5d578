#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace Platform {

class Component;
class SceneObject;
struct EngineState;
struct SceneData;

// The hook rules: activation walks, enable state, start queue, destruction.
class Lifecycle {
public:
    // Recomputes active-in-hierarchy below object (after SetActive, a re-parent or a scene
    // becoming live) and runs creation, enable and disable hooks of the objects that changed.
    static void UpdateHierarchy(SceneObject& object);
    // Brings a component's enable state in line with its flags, calling enable or disable.
    static void RefreshComponent(Component& component);
    static void RunStarts(EngineState& state);

    static void DestroyNow(SceneObject& object);
    static void DestroyNow(Component& component);
    static void RunDeferredDestroys(EngineState& state);
    static void DestroyScene(SceneData& scene);

    // Every component (creation ran, not destroyed) of every active object, in search order.
    static void ForEachActiveComponent(EngineState& state, const std::function<void(Component&)>& call);

    static void SetScene(SceneObject& root, SceneData* scene);
    static bool ComputeActive(const SceneObject& object);

private:
    static void RegisterPasses(Component& component);
    static void UnregisterPasses(Component& component);
    static void Collect(SceneObject& object, std::vector<std::shared_ptr<SceneObject>>& out);
    static void CollectPostOrder(SceneObject& object, std::vector<SceneObject*>& out);
};

} // namespace Platform
