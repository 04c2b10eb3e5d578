/*
 * Gathers the scene objects with a given name by walking down from the roots of the engine's
 * scenes, adding matches to one vector in visiting order. It reads the current engine's state
 * directly, so without an engine the result is empty.
 */
#include "core/FindInactiveObjects.h"

#include "platform/engine/Engine.h"
#include "platform/engine/EngineState.h"

namespace {

void Collect(Platform::SceneObject& object, std::string_view name, std::vector<Platform::SceneObject*>& out)
{
    // A destroyed object is skipped with its whole subtree, since this return comes before the
    // child loop.
    if (object.IsDestroyed())
        return;
    if (object.Name() == name)
        out.push_back(&object);
    const Platform::Transform& t = object.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i)
        Collect(t.Child(i)->Object(), name, out);
}

} // namespace

std::vector<Platform::SceneObject*> FindInactiveObjects::FindAll(std::string_view strTarget)
{
    std::vector<Platform::SceneObject*> out;
    Platform::Engine* engine = Platform::Engine::Current();
    if (engine == nullptr)
        return out;
    // The platform offers no public walk over every object; its scene lists give the same order
    // as its own searches.
    const Platform::EngineState& state = engine->State();
    auto visit = [&](const Platform::SceneData& scene) {
        for (const auto& root : scene.roots)
            Collect(*root, strTarget, out);
    };
    for (const auto& scene : state.scenes)
        visit(*scene);
    if (state.keptScene)
        visit(*state.keptScene);
    return out;
}
