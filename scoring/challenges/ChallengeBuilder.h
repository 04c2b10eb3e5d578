#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

class ChallengeTaskInstructionLibrary;
namespace Platform {
class SceneObject;
}

// Builds a challenge level's tasks from its content ("tasks" of a level's "challenge"): one task
// object per entry in play order under a "Challenge" object with the manager and the direction
// helper, each with its monitor, markers, range area, path, parking box or pins. An entry that
// cannot be read is left out with a line naming the level and the entry.
//
// Entry fields: "type" (a ChallengeTaskType name), "at" [x, y, z] (the area, in the level's
// space), "radius" (m), "count", "instructions" (custom text); "path" {"points": [[x, z], ...],
// "width", "loop"} for PathFollow and for goals ("goals": n) of an ongoing move; "size"
// [x, y, z], "yaw", "wheels", "angle" for Parking; "pins": [[x, z], ...] and "tilt" (degrees)
// for Bowling and Soccer.
class ChallengeBuilder {
public:
    // The cars' layer, which the range areas react to.
    static constexpr int kCarLayer = 0;

    // Builds into root; the number of tasks built.
    static int Build(const nlohmann::json& tasks, Platform::SceneObject& root, const std::string& levelName);
    // The game's instruction texts (localisation keys "Challenge_Task_<type>").
    static std::shared_ptr<const ChallengeTaskInstructionLibrary> Library();
    // Points the level factory's level templates at Build for challenge levels.
    static void Install();
};
