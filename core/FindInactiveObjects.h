#pragma once

#include "platform/engine/SceneObject.h"

#include <string_view>
#include <vector>

// Searches of the loaded scenes that include inactive objects, in the engine's order: scenes in
// load order (objects kept across loads last), roots in order, each tree in pre-order.
class FindInactiveObjects {
public:
    static Platform::SceneObject* Find(std::string_view strTarget)
    {
        return Platform::SceneObject::Find(strTarget, true);
    }
    static std::vector<Platform::SceneObject*> FindAll(std::string_view strTarget);
    template <class T>
    static T* FindComponent()
    {
        return Platform::SceneObject::FindObjectOfType<T>(true);
    }
    template <class T>
    static std::vector<T*> FindAllComponents()
    {
        return Platform::SceneObject::FindObjectsOfType<T>(true);
    }
};
