#include "platform/services/GameServices.h"

#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace Platform {

namespace {

struct Account {
    std::string userId;
    std::string userName;
    bool signedIn = false;
    bool signInSucceeds = true;
    std::vector<std::function<void(bool)>> pending;
    Event<bool> changed;
};

Account& State()
{
    static Account account;
    return account;
}

void Change(bool signedIn)
{
    Account& a = State();
    if (a.signedIn == signedIn)
        return;
    a.signedIn = signedIn;
    a.changed.Raise(signedIn);
}

void Answer()
{
    Account& a = State();
    if (a.pending.empty())
        return; // answered with an earlier request
    std::vector<std::function<void(bool)>> callbacks;
    std::swap(callbacks, a.pending);
    const bool ok = a.signInSucceeds && !a.userId.empty();
    if (!ok)
        Log::Info("[GameServices] sign-in failed");
    Change(ok || a.signedIn);
    for (auto& callback : callbacks)
        if (callback)
            callback(a.signedIn);
}

} // namespace

bool GameServices::IsSignedIn() { return State().signedIn; }
std::string GameServices::UserId() { return State().userId; }
std::string GameServices::UserName() { return State().userName; }
bool GameServices::IsSignInPending() { return !State().pending.empty(); }
Event<bool>& GameServices::SignInChanged() { return State().changed; }

void GameServices::SignIn(std::function<void(bool)> onComplete)
{
    State().pending.push_back(std::move(onComplete));
    // One answer per request keeps the answer coming when an earlier engine went away.
    if (Engine* engine = Engine::Current())
        engine->Post(Answer);
    else
        Answer();
}

void GameServices::SignOut() { Change(false); }

void GameServices::SetAccount(std::string_view userId, std::string_view userName)
{
    Account& a = State();
    const bool idChanged = a.userId != userId;
    a.userId = std::string(userId);
    a.userName = std::string(userName);
    if (a.userId.empty() && a.signedIn) {
        Change(false);
        return;
    }
    if (idChanged && a.signedIn)
        a.changed.Raise(true);
}

void GameServices::SetSignInSucceeds(bool succeeds) { State().signInSucceeds = succeeds; }

void GameServices::SetSignedIn(bool signedIn)
{
    if (signedIn && State().userId.empty()) {
        Log::Warning("[GameServices] cannot sign in without an account");
        return;
    }
    Change(signedIn);
}

void GameServices::Reset()
{
    Account& a = State();
    a.userId.clear();
    a.userName.clear();
    a.signedIn = false;
    a.signInSucceeds = true;
    a.pending.clear();
    a.changed.Clear();
}

} // namespace Platform
