#pragma once

#include "platform/math/Vec3.h"

#include <functional>
#include <string_view>

// What the scoring uses of parts of the game built above it: the race states (flow/) and the
// crowd (arena/). Their owners set the hooks when the game starts (flow/GameLinks, arena/);
// an unset hook gives the safe default noted beside it.
struct ScoringHooks {
    // Whether the current state is, or derives from, the named race state (by class name).
    static inline std::function<bool(std::string_view stateClass)> currentStateIs;
    // Crowd excitement: whether there is a crowd, every group, the group at a position.
    static inline std::function<bool()> crowdExists;
    static inline std::function<void(float amount)> addCrowdExcitement;
    static inline std::function<void(const Platform::Vec3& position, float amount)> addCrowdExcitementAt;
    // The crowd's average excitement, 0..1 (0).
    static inline std::function<float()> crowdExcitementAverage;

    // Without a hook, the current state's own class name decides (derived classes do not count).
    static bool CurrentStateIs(std::string_view stateClass);
    static bool InPlay() { return CurrentStateIs("InGamePlayState") || CurrentStateIs("MultiPlayerState"); }
    static bool InCooldown() { return CurrentStateIs("InGameCooldownState"); }
    static bool CrowdExists() { return crowdExists && crowdExists(); }
    static float CrowdExcitementAverage() { return crowdExcitementAverage ? crowdExcitementAverage() : 0.0f; }

    // Unsets every hook (tests, shutdown).
    static void Reset();
};
