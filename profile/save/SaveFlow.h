#pragma once

#include <functional>
#include <string>
#include <string_view>

// What the save code needs of the subsystems above the profile: the state tree, the screen
// fade and the reputation widgets. The game flow fills the hooks; an empty hook means the
// subsystem is absent and its call gives the safe answer below.
struct SaveFlowHooks {
    std::function<bool()> isStateChanging;                  // false
    std::function<bool()> hasCurrentState;                  // false
    std::function<bool(std::string_view)> currentStateIs;   // false: the current state is of that class
    std::function<std::string()> currentStateText;          // ""
    std::function<void(std::string_view)> changeState;      // logged, nothing changes
    // A fade of the whole screen to black as for a restart (no quick save), then the callback.
    std::function<void(std::function<void()>)> fadeToBlack; // logged, the callback runs at once
    std::function<void()> refreshReputationWidgets;         // nothing
};

class SaveFlow {
public:
    static SaveFlowHooks& Hooks();
    static void Reset();

    static bool IsStateChanging();
    static bool HasCurrentState();
    static bool CurrentStateIs(std::string_view stateClass);
    static std::string CurrentStateText();
    static void ChangeState(std::string_view stateClass);
    static void FadeToBlack(std::function<void()> onComplete);
    static void RefreshReputationWidgets();

    // The engine's custom analytics event, through the profile's hook.
    static void AnalyticsEvent(std::string_view name);
};
