#pragma once

#include <functional>
#include <string>
#include <string_view>

// What the save code needs of the state tree, the screen fade and the reputation widgets. The
// state questions go to the core state tree unless a hook replaces them (tests); the fade and
// the widgets sit above the profile, so the UI fills those hooks, and without them the calls
// give the safe answer noted.
struct SaveFlowHooks {
    std::function<bool()> isStateChanging;
    std::function<bool()> hasCurrentState;
    std::function<bool(std::string_view)> currentStateIs; // the current state is of that class
    std::function<std::string()> currentStateText;
    std::function<void(std::string_view)> changeState;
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
