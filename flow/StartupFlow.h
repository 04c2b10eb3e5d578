#pragma once

#include <ostream>
#include <string>

// The game's start-up scenes: "Permissions" (the first scene, the permission step) and "Intro",
// which holds the state tree from the intro to the garage's main menu and the save system.
// Registered in every engine by the game links.
namespace StartupScenes {
inline constexpr const char* kPermissionsScene = "Permissions";
inline constexpr const char* kIntroScene = "Intro";
void Register();
} // namespace StartupScenes

struct StartupFlowOptions {
    // Ends the run as soon as this state is current, as a start that dies there would: the
    // process ends at once (exitAtUntil), else the state tree stops and the run returns.
    std::string until;
    bool exitAtUntil = true;
    // Longest run, in seconds of game time.
    float seconds = 120.0f;
    float frameTime = 0.02f;
};

// The start-up headless, as the game runs it: the permission step, the intro, the save
// initialisation, the tutorial race on a device that has not done it, the garage's main menu.
// Prints each state as it becomes current ("state: IntroState"), what the intro did and the
// quality level. 0 when it reached the main menu (or `until`), 1 otherwise.
int RunStartupFlow(std::ostream& out, const StartupFlowOptions& options);
