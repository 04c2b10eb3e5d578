#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/Event.h"

namespace Platform {

// The platform's game services account: signed in or not, the player's id and name. The id of
// the device's account is known whether or not the player is signed in. Sign-in answers on the
// main loop, at the next frame start. Headless runs start signed out with no account; the
// driver and tests choose the account and whether sign-in succeeds.
class GameServices {
public:
    static bool IsSignedIn();
    static std::string UserId();
    static std::string UserName();

    // Asks to sign in to the current account; onComplete(signed in) at the next frame start
    // (at once when no engine runs). A request while one is open only adds its callback.
    static void SignIn(std::function<void(bool)> onComplete = {});
    static void SignOut();
    // A sign-in request is waiting for its answer.
    static bool IsSignInPending();

    // Raised with the new state whenever the signed-in flag or the user id changes.
    static Event<bool>& SignInChanged();

    // ---- Driver and test controls ----
    // The account on the device; a signed-in player switched to another account stays signed in
    // (as a platform account switch does) and the change is raised.
    static void SetAccount(std::string_view userId, std::string_view userName = {});
    // Whether the next sign-in requests succeed (true by default).
    static void SetSignInSucceeds(bool succeeds);
    // Changes the state at once, as the platform does on its own (raises the change).
    static void SetSignedIn(bool signedIn);
    // Signed out, no account, sign-in succeeds, no subscribers, no pending request.
    static void Reset();
};

} // namespace Platform
