#pragma once

#include "platform/engine/Ref.h"

#include <string>
#include <vector>

namespace Platform {
class CloneMap;
class SceneObject;
}

namespace Platform::UI {

// A listener kept as data: a named message to an object's components. Unlike a callback it
// survives copying a template, pointing at the copy of its target.
struct ObjectMessage {
    Ref<SceneObject> target;
    std::string message;
    std::string argument;

    // Sends each message whose target still exists, in order.
    static void SendAll(const std::vector<ObjectMessage>& messages);
    static void Remap(std::vector<ObjectMessage>& messages, const CloneMap& map);
};

} // namespace Platform::UI
