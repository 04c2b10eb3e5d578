#pragma once

#include "platform/math/Color.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Services the alerts and label effects use from parts of the game built beside or above
// them (login, named colours, store sounds). Those parts set the hooks when they start; an
// unset hook gives the safe default noted beside it.
struct UIServiceHooks {
    // Whether the player is logged in to the social network and the backend (false).
    static inline std::function<bool()> isLoggedIn;
    // Whether a social id is the local player's (false).
    static inline std::function<bool(std::string_view id)> isLocalUser;
    // The library colour of a named colour type ("PlayerReputation"); none leaves the colour.
    static inline std::function<std::optional<Platform::Color>(std::string_view colorType)> getColor;
    // The colour library's faded alpha as hexadecimal ("7f"); none when the library is absent.
    static inline std::function<std::optional<std::string>()> fadedAlphaHex;
    // Plays a store sound by its name ("CAR_PURCHASE_FINISH_SOUND"); nothing when unset.
    static inline std::function<void(std::string_view sound)> playStoreSound;

    static bool IsLoggedIn() { return isLoggedIn && isLoggedIn(); }
    static bool IsLocalUser(std::string_view id) { return isLocalUser && isLocalUser(id); }
    static std::optional<Platform::Color> GetColor(std::string_view type)
    {
        return getColor ? getColor(type) : std::nullopt;
    }
    static std::optional<std::string> FadedAlphaHex() { return fadedAlphaHex ? fadedAlphaHex() : std::nullopt; }
    static void PlayStoreSound(std::string_view sound)
    {
        if (playStoreSound) playStoreSound(sound);
    }

    // Unsets every hook (tests).
    static void Reset()
    {
        isLoggedIn = nullptr;
        isLocalUser = nullptr;
        getColor = nullptr;
        fadedAlphaHex = nullptr;
        playStoreSound = nullptr;
    }
};
