#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Event.h"

namespace Platform {

enum class LoadMode { Single, Additive };

// Scenes of the current engine, each built by a function registered under a name. A load
// requested in frame N takes effect at the start of frame N + 1. A single load destroys
// every object not kept across loads, sets the active scene name and the time since level
// load, builds the scene (creation and enable hooks in pre-order once it is complete) and
// raises Loaded once.
class Scenes {
public:
    using Builder = std::function<void()>;

    // Build indices follow registration order; registering a name again replaces its builder.
    static void Register(std::string name, Builder builder);
    static bool IsRegistered(std::string_view name);
    static int BuildIndex(std::string_view name);

    static void Load(std::string_view name, LoadMode mode = LoadMode::Single);
    static void Load(int buildIndex, LoadMode mode = LoadMode::Single);
    // Takes the engine's background-load frame count; progress k/n, then exactly 1 when done.
    static AsyncOperation LoadAsync(std::string_view name, LoadMode mode = LoadMode::Single);

    static const std::string& ActiveSceneName();
    static int ActiveSceneBuildIndex();
    static std::vector<std::string> LoadedSceneNames();

    // (name, mode) after a load's objects are built and their hooks ran.
    static Event<const std::string&, LoadMode>& Loaded();
    // (name) at the start of a switch, before anything is destroyed.
    static Event<const std::string&>& Loading();
};

} // namespace Platform
