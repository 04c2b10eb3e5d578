#pragma once

#include <memory>
#include <string>

#include "core/Singleton.h"
#include "online/BackendClient.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"

enum class LoginState { Initializing = 0, LoggingIn = 1, LoggedIn = 2, LoggingOut = 3, LoggedOut = 4 };
const char* LoginStateName(LoginState state);

// The player's online identity: the device id, the social login (public profile only), the
// backend user linked to it and the device's registration. Its state and three events gate
// every online feature.
//
// Beyond the plain flow: the engine's time scale is left alone during a login (raising it ran a
// paused game behind its pause panel), and `autoLogin` (set where the game brings its own
// server) starts a login at start-up when none is held, and again when the server answers after
// it was gone, so a new player needs nothing else.
class LoginManager : public Singleton<LoginManager> {
public:
    PLATFORM_CLONEABLE(LoginManager)
    LoginManager() = default;
    LoginManager(const LoginManager& other) : Singleton<LoginManager>(other), autoLogin(other.autoLogin) {}
    std::string deviceID;
    LoginState loginState = LoginState::Initializing;
    bool autoLogin = false;

    // Per engine: each game client has its own.
    static Platform::Event<>& FacebookInitialized();
    static Platform::Event<>& LoginChanged();
    static Platform::Event<>& LoginStateChanged();

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    bool isLoggedIn() const;
    void AttemptLogin();
    void Logout();
    bool isLocalUser(const std::string& socialId) const;
    // deviceID followed by the backend user's object id.
    std::string UserDeviceHash() const;

    // What the last registration answered (tests and diagnostics).
    bool deviceRegistered = false;

private:
    void OnInitComplete();
    void OnFacebookLoginFinished(bool cancelled, const std::string& error);
    void SetState(LoginState state);
    Platform::Routine LoginWithParse();
    Platform::Routine AsyncLogout();
};
