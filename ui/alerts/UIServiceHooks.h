#pragma once

#include <functional>
#include <string_view>

// What the alerts and buttons read of the online layer above the UI (the login). The online
// start-up sets the hooks; an unset hook gives the safe default noted beside it.
struct UIServiceHooks {
    // Whether the player is logged in to the social network and the backend (false).
    static inline std::function<bool()> isLoggedIn;
    // Whether a social id is the local player's (false).
    static inline std::function<bool(std::string_view id)> isLocalUser;

    static bool IsLoggedIn() { return isLoggedIn && isLoggedIn(); }
    static bool IsLocalUser(std::string_view id) { return isLocalUser && isLocalUser(id); }

    // Unsets every hook (tests).
    static void Reset()
    {
        isLoggedIn = nullptr;
        isLocalUser = nullptr;
    }
};
