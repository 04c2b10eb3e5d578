#pragma once

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TypeNames.h"

#include <algorithm>
#include <type_traits>
#include <vector>

namespace Tavik::ExtensionMethods {

class ClassExtensions {
public:
    // The T components of the component's object and its active descendants, without the given
    // component itself (other T components on the same object stay).
    template <class T>
    static std::vector<T*> GetComponentsInChildrenExcludingParent(const Platform::Component& component)
    {
        std::vector<T*> all = component.Object().GetComponentsInChildren<T>(false);
        auto self = std::find_if(all.begin(), all.end(), [&](T* t) {
            return static_cast<const Platform::Component*>(t) == &component;
        });
        if (self != all.end())
            all.erase(self);
        return all;
    }

    // The first component of the object implementing interface T; none (with an error) when T
    // is not an interface, that is not an abstract class.
    template <class T>
    static T* GetInterface(const Platform::SceneObject& inObj)
    {
        if constexpr (!std::is_abstract_v<T>) {
            Platform::Log::Error(Platform::NamesOf(typeid(T)).fullName + ": is not an actual interface!");
            return nullptr;
        } else {
            return inObj.GetComponent<T>();
        }
    }
    template <class T>
    static std::vector<T*> GetInterfaces(const Platform::SceneObject& inObj)
    {
        if constexpr (!std::is_abstract_v<T>) {
            Platform::Log::Error(Platform::NamesOf(typeid(T)).fullName + ": is not an actual interface!");
            return {};
        } else {
            return inObj.GetComponents<T>();
        }
    }
};

} // namespace Tavik::ExtensionMethods
