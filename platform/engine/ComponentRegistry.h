#pragma once

#include <algorithm>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace Platform {

// The enabled components of one class in one engine, in the order they were enabled. A class
// adds itself in its enable hook and leaves in its disable hook; static look-ups read the
// current engine's list.
template <class T>
class ComponentRegistry {
public:
    static std::vector<T*>& Current() { return PerEngine<Holder>().items; }
    static std::vector<T*>& Of(Engine& engine) { return engine.Local<Holder>().items; }

    static void Add(T& component)
    {
        auto& items = Of(component.Object().GetEngine());
        if (std::find(items.begin(), items.end(), &component) == items.end())
            items.push_back(&component);
    }
    static void Remove(T& component) { std::erase(Of(component.Object().GetEngine()), &component); }

private:
    struct Holder {
        std::vector<T*> items;
    };
};

} // namespace Platform
