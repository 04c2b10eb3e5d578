#pragma once

#include <unordered_map>

#include "platform/engine/Ref.h"

namespace Platform {

class SceneObject;
class Component;

// Original → copy, for every object and component of a tree being copied. Components use it
// in RemapReferences to point their copied references at the copies.
class CloneMap {
public:
    void Add(const SceneObject* original, SceneObject* copy) { m_objects[original] = copy; }
    void Add(const Component* original, Component* copy) { m_components[original] = copy; }

    SceneObject* Find(const SceneObject* original) const
    {
        auto it = m_objects.find(original);
        return it == m_objects.end() ? nullptr : it->second;
    }
    Component* Find(const Component* original) const
    {
        auto it = m_components.find(original);
        return it == m_components.end() ? nullptr : it->second;
    }

    // The copy when the target lies inside the copied tree, else the target itself.
    template <class T>
    T* Remap(T* target) const
    {
        if (target == nullptr)
            return nullptr;
        if constexpr (std::is_base_of_v<SceneObject, T>) {
            SceneObject* copy = Find(static_cast<const SceneObject*>(target));
            return copy ? static_cast<T*>(copy) : target;
        } else {
            Component* copy = Find(static_cast<const Component*>(target));
            return copy ? dynamic_cast<T*>(copy) : target;
        }
    }

    template <class T>
    Ref<T> Remap(const Ref<T>& ref) const
    {
        T* target = ref.Get();
        return target ? Ref<T>(Remap(target)) : ref;
    }

private:
    std::unordered_map<const SceneObject*, SceneObject*> m_objects;
    std::unordered_map<const Component*, Component*> m_components;
};

} // namespace Platform
