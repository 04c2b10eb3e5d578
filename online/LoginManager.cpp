/*
 * Drives the social and backend logins through one state machine and tells listeners about each
 * step by events. OnStart initialises the social client, whose callback settles the first state;
 * AttemptLogin then runs the social login and, on success, a routine that logs in to the backend
 * and registers the device. A failure of either login ends in LoggedOut, the backend one by way of
 * the full logout. The routines wait by polling tasks, so the state field is what keeps a second
 * login from starting meanwhile.
 */
#include "online/LoginManager.h"

#include <functional>

#include "online/OnlineIds.h"
#include "online/SocialClient.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Localization.h"

namespace {

// The message is repeated before each inner error and logged once when there is none: two inner
// errors give four log lines.
void LogErrors(const char* message, const BackendTask& task)
{
    if (task.InnerErrors.empty()) Platform::Log::Error(message);
    for (const std::string& e : task.InnerErrors) {
        Platform::Log::Error(message);
        Platform::Log::Error(e);
    }
}

// The predicate holds its own reference to the task, which keeps it alive while the routine polls.
// A null task counts as finished.
std::function<bool()> Done(std::shared_ptr<BackendTask> task)
{
    return [task] { return !task || task->IsCompleted; };
}

} // namespace

const char* LoginStateName(LoginState state)
{
    switch (state) {
    case LoginState::Initializing: return "Initializing";
    case LoginState::LoggingIn: return "LoggingIn";
    case LoginState::LoggedIn: return "LoggedIn";
    case LoginState::LoggingOut: return "LoggingOut";
    case LoginState::LoggedOut: return "LoggedOut";
    }
    return "?";
}

Platform::Event<>& LoginManager::FacebookInitialized() { return Platform::PerEngineValue<struct FacebookInitializedTag, Platform::Event<>>(); }
Platform::Event<>& LoginManager::LoginChanged() { return Platform::PerEngineValue<struct LoginChangedTag, Platform::Event<>>(); }
Platform::Event<>& LoginManager::LoginStateChanged() { return Platform::PerEngineValue<struct LoginStateChangedTag, Platform::Event<>>(); }

void LoginManager::OnCreate()
{
    Singleton<LoginManager>::OnCreate();
    // A duplicate manager is not kept across scene loads, and OnStart ignores it too.
    if (IsInstance()) Platform::SceneObject::KeepAcrossLoads(&Object());
}

void LoginManager::OnStart()
{
    if (!IsInstance()) return;
    deviceID = DeviceIDGenerator::GetID();
    // Set before Init, because its callback replaces this value and must not be overwritten
    // afterwards.
    loginState = LoginState::Initializing;
    // A game that started without its server (or lost it while signing in) signs in once the
    // server answers again.
    if (BackendClient* backend = BackendClient::Instance())
        backend->Reconnected.Subscribe(this, [this] {
            // A reconnect during a running login or logout, or while logged in, changes nothing.
            if (autoLogin && loginState == LoginState::LoggedOut) AttemptLogin();
        });
    if (SocialClient* social = SocialClient::Instance()) social->Init([this] { OnInitComplete(); });
    else Platform::Log::Error("[LoginManager] no social client");
    LoginStateChanged().Raise();
}

void LoginManager::OnDestroy()
{
    // The subscribed lambda holds a raw pointer to this manager, so it must be gone before the
    // manager is.
    if (BackendClient* backend = BackendClient::Instance()) backend->Reconnected.Unsubscribe(this);
}

// Asks both clients and ignores loginState, so the two can differ for a while. A social login
// without a backend user counts as not logged in.
bool LoginManager::isLoggedIn() const
{
    SocialClient* social = SocialClient::Instance();
    BackendClient* backend = BackendClient::Instance();
    return social && social->IsLoggedIn() && backend && backend->CurrentUser().has_value();
}

// Stores the state before raising the event, so handlers read the new value. The event is raised
// even if the state was the same.
void LoginManager::SetState(LoginState state)
{
    loginState = state;
    LoginStateChanged().Raise();
}

void LoginManager::OnInitComplete()
{
    SocialClient* social = SocialClient::Instance();
    BackendClient* backend = BackendClient::Instance();
    if (social && !social->IsLoggedIn() && backend && backend->CurrentUser()) {
        // A backend login left from a social login that is gone: close it.
        Logout();
    } else {
        loginState = isLoggedIn() ? LoginState::LoggedIn : LoginState::LoggedOut;
    }
    FacebookInitialized().Raise();
    LoginStateChanged().Raise();
    // While the logout started above is still running, the state is LoggingOut and no automatic
    // login starts here.
    if (autoLogin && loginState == LoginState::LoggedOut) AttemptLogin();
}

void LoginManager::AttemptLogin()
{
    SocialClient* social = SocialClient::Instance();
    // A login or logout already under way makes this call do nothing, so repeated presses or a
    // reconnect cannot start a second one.
    if (!social || loginState == LoginState::LoggingIn || loginState == LoginState::LoggingOut) return;
    loginState = LoginState::LoggingIn;
    social->LogIn({"public_profile"}, [this](const SocialClient::LoginResult& r) { OnFacebookLoginFinished(r.cancelled, r.error); });
    LoginStateChanged().Raise();
}

void LoginManager::OnFacebookLoginFinished(bool cancelled, const std::string& error)
{
    // Cancelling is handled like an error: the backend is not contacted and the player can try
    // again from LoggedOut.
    if (cancelled || !error.empty()) {
        Platform::Log::Error(std::string("Facebook login error: ") + (error.empty() ? "True" : "False"));
        SetState(LoginState::LoggedOut);
        return;
    }
    StartRoutine(LoginWithParse());
}

Platform::Routine LoginManager::LoginWithParse()
{
    SocialClient* social = SocialClient::Instance();
    BackendClient* backend = BackendClient::Instance();
    if (!social || !backend || !social->CurrentAccessToken()) {
        Logout();
        co_return;
    }
    // Copied, because the client's current token may change or vanish during the waits below.
    const SocialClient::AccessToken token = *social->CurrentAccessToken();
    auto login = backend->LogIn(token.userId, token.tokenString, token.expirationTime);
    const auto loginDone = Done(login);
    co_await Platform::Wait::Until(loginDone);
    if (login->IsFaulted || login->IsCanceled) {
        for (const std::string& e : login->InnerErrors) {
            Platform::Log::Error("Error logging into parse via facebook!");
            Platform::Log::Error(e);
        }
        // Drops the social login as well, so the player is not left with one half of the identity.
        Logout();
        co_return;
    }
    backend->SetUserField("facebookId", token.userId);
    backend->SaveUser(); // not waited for
    backend->SetInstallationLanguage(Platform::UI::Localization::Language());
    auto install = backend->SaveInstallation();
    const auto installDone = Done(install);
    co_await Platform::Wait::Until(installDone);
    // From here on failures are only logged. The player still ends up LoggedIn when the
    // installation save or the device registration fails, and deviceRegistered records the latter.
    if (install->IsFaulted) LogErrors("Error saving install!", *install);

    auto registration = backend->CallFunction("registerDevice", nlohmann::json{{"deviceId", deviceID},
                                                                                {"language", Platform::UI::Localization::Language()},
                                                                                {"installId", backend->InstallationId()},
                                                                                {"oneSignalPlayerId", nullptr}});
    const auto registered = Done(registration);
    co_await Platform::Wait::Until(registered);
    deviceRegistered = !registration->IsFaulted;
    if (registration->IsFaulted) LogErrors("Error registering device!", *registration);
    // Set before both events, so listeners of either one find LoggedIn. Until this point they have
    // seen LoggingIn, although the backend user may already exist.
    loginState = LoginState::LoggedIn;
    LoginChanged().Raise();
    LoginStateChanged().Raise();
}

void LoginManager::Logout()
{
    SetState(LoginState::LoggingOut);
    StartRoutine(AsyncLogout());
}

Platform::Routine LoginManager::AsyncLogout()
{
    BackendClient* backend = BackendClient::Instance();
    if (backend && backend->CurrentUser()) {
        // Sent before the two logouts, while the backend user is still there. Its result is not
        // checked, so a failed deregistration does not stop the logout.
        auto deregister = backend->CallFunction("deregisterDevice", nlohmann::json{{"deviceId", deviceID}, {"installationId", backend->InstallationId()}});
        const auto deregistered = Done(deregister);
        co_await Platform::Wait::Until(deregistered);
    }
    if (SocialClient* social = SocialClient::Instance()) social->LogOut();
    if (backend) {
        auto logout = backend->LogOut();
        const auto loggedOut = Done(logout);
        co_await Platform::Wait::Until(loggedOut);
    }
    deviceRegistered = false;
    loginState = LoginState::LoggedOut;
    // The order is the reverse of the login's: here the state event comes first and LoginChanged
    // second.
    LoginStateChanged().Raise();
    LoginChanged().Raise();
}

bool LoginManager::isLocalUser(const std::string& socialId) const
{
    SocialClient* social = SocialClient::Instance();
    // Without an access token no id matches, not even an empty one.
    return social && social->CurrentAccessToken() && social->CurrentAccessToken()->userId == socialId;
}

std::string LoginManager::UserDeviceHash() const
{
    BackendClient* backend = BackendClient::Instance();
    // Plain concatenation, with no hashing: device "abc" and user "u1" give "abcu1". With no
    // backend user it is the device id alone, so the value changes at login and logout.
    return deviceID + (backend && backend->CurrentUser() ? backend->CurrentUser()->objectId : std::string());
}
