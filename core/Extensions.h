#pragma once

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

#include <string_view>
#include <vector>

// Name searches below a transform, inactive objects included, in depth-first pre-order
// (the transform itself first, then each child's subtree in child order).
class Extensions {
public:
    static Platform::Transform* SearchChildren(Platform::Transform& target, std::string_view name);
    static std::vector<Platform::Transform*> MultiSearchChildren(Platform::Transform& target, std::string_view name);

    // The first T among trnTarget's object and its descendants (inactive included) whose object
    // is named strName.
    template <class T>
    static T* SearchChildren(Platform::Transform& trnTarget, std::string_view strName)
    {
        for (T* t : trnTarget.Object().GetComponentsInChildren<T>(true))
            if (t->Object().Name() == strName)
                return t;
        return nullptr;
    }
};
