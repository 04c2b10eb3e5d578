#pragma once

#include <string>
#include <string_view>

// Names a scene in the scene data; "_Any" (or the empty text) names none.
struct SceneList {
    static constexpr std::string_view kAnyScene = "_Any";

    std::string SceneName = std::string(kAnyScene);

    static bool IsAny(std::string_view name) { return name.empty() || name == kAnyScene; }
};

// Names a state in the scene data.
struct StateList {
    std::string StateName;
};
