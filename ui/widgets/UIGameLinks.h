#pragma once

#include "platform/engine/Event.h"
#include "platform/engine/PerEngineStatic.h"

#include <functional>
#include <string>

// What the UI layer asks of the parts of the game built above it: the race timer, the garage's
// car on display and the social login. Their owners set these when they start; an unset link
// gives the safe default noted beside it.
struct UIGameLinks {
    enum class LoginState : int { Initializing = 0, LoggingIn = 1, LoggedIn = 2, LoggingOut = 3, LoggedOut = 4 };

    struct GarageCar {
        bool hasPrimaryCar = false; // the garage shows a primary car slot
        bool hasCarObject = false;  // a car is spawned in it
        std::string chassisName;    // of the car's profile
    };

    // A race timer exists (false).
    static inline std::function<bool()> raceTimerExists;
    // The garage's primary car (none).
    static inline std::function<GarageCar()> garageCar;
    // The login manager's state (LoggedOut); its logged-in test is UIServiceHooks::IsLoggedIn.
    static inline std::function<LoginState()> loginState;
    // Signed in to the platform's game services (false); shows their achievements screen.
    static inline std::function<bool()> isSocialSignedIn;
    static inline std::function<void()> showAchievements;
    // Raised by the login manager when the login state changes; each engine's own listeners.
    static inline PerEngineStatic<struct UILoginChangedTag, Platform::Event<>> LoginChanged;

    static bool RaceTimerExists() { return raceTimerExists && raceTimerExists(); }
    static GarageCar GetGarageCar() { return garageCar ? garageCar() : GarageCar{}; }
    static bool IsSocialSignedIn() { return isSocialSignedIn && isSocialSignedIn(); }
    static void ShowAchievements()
    {
        if (showAchievements)
            showAchievements();
    }
    static LoginState GetLoginState() { return loginState ? loginState() : LoginState::LoggedOut; }

    // Unsets every link and drops the login listeners (tests).
    static void Reset()
    {
        raceTimerExists = nullptr;
        garageCar = nullptr;
        loginState = nullptr;
        isSocialSignedIn = nullptr;
        showAchievements = nullptr;
        LoginChanged->Clear();
    }
};
