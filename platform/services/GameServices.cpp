/*
 * Keeps one process-wide account and tells subscribers when the signed-in flag or the id of a
 * signed-in player changes. SignIn queues its callback and has Answer settle all open requests
 * together. Achievements live in a JSON file in the data folder, keyed by user id, where reports
 * and loads can raise a percentage but not lower it. An AchievementStore, set per engine, is
 * merged with that file on load and receives each accepted report.
 */
#include "platform/services/GameServices.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "platform/engine/DataDirectory.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Files.h"
#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"

namespace Platform {

namespace {

struct Account {
    std::string userId;
    std::string userName;
    bool signedIn = false;
    bool signInSucceeds = true;
    // Empty callbacks are queued too, so a SignIn without one still counts as pending and gets its
    // Answer.
    std::vector<std::function<void(bool)>> pending;
    Event<bool> changed;
    int screensShown = 0;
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
    // Set before the event is raised, so a subscriber that asks IsSignedIn sees the new state.
    a.signedIn = signedIn;
    a.changed.Raise(signedIn);
}

void Answer()
{
    Account& a = State();
    if (a.pending.empty())
        return; // answered with an earlier request
    // Taken out of the account first: a callback that calls SignIn again then opens a new request
    // instead of growing the list being walked.
    std::vector<std::function<void(bool)>> callbacks;
    std::swap(callbacks, a.pending);
    const bool ok = a.signInSucceeds && !a.userId.empty();
    if (!ok)
        Log::Info("[GameServices] sign-in failed");
    // A failed request does not sign out a player who is already in: Change(true) then does
    // nothing and the callbacks receive true.
    Change(ok || a.signedIn);
    for (auto& callback : callbacks)
        if (callback)
            callback(a.signedIn);
}

// The device's copy of every account's achievements: {"accounts": {user: {id: percent}}}.
using AccountProgress = std::map<std::string, double>;
constexpr std::size_t kMaxLocalBytes = 1 << 20;

std::string LocalPath() { return DataDirectory::DataPath(GameServices::kLocalAchievementsFile); }

// The result may lack "accounts" (no file yet, or a damaged one), so callers check for that key
// before using it.
nlohmann::json ReadLocalFile()
{
    const std::string path = LocalPath();
    if (!Files::Exists(path))
        return nlohmann::json::object();
    auto text = Files::ReadAllText(path, kMaxLocalBytes);
    nlohmann::json all = text ? JsonText::Parse(*text) : nlohmann::json();
    if (all.is_object() && all.contains("accounts") && all["accounts"].is_object())
        return all;
    // Kept aside rather than written over: it may still be read by hand.
    auto aside = Files::MoveAside(path, path + ".corrupt");
    Log::Error("[GameServices] the achievements file is damaged; kept as " + (aside ? aside->string() : std::string("(could not move)")) +
               ", starting from none");
    return nlohmann::json::object();
}

AccountProgress ReadLocal(const std::string& user)
{
    AccountProgress out;
    nlohmann::json all = ReadLocalFile();
    // The order matters: indexing a mutable json object with a missing key would insert it, so
    // each level is tested first.
    if (!all.contains("accounts") || !all["accounts"].contains(user) || !all["accounts"][user].is_object())
        return out;
    // A stored 140 reads as 100, while text such as "50" is skipped.
    for (auto it = all["accounts"][user].begin(); it != all["accounts"][user].end(); ++it)
        if (it->is_number() && std::isfinite(it->get<double>()))
            out[it.key()] = std::clamp(it->get<double>(), 0.0, 100.0);
    return out;
}

// Rereads the file to keep the other accounts, then replaces this user's whole entry. Pass the
// full map, since ids missing from it are lost.
void WriteLocal(const std::string& user, const AccountProgress& progress)
{
    nlohmann::json all = ReadLocalFile();
    if (!all.contains("accounts"))
        all["accounts"] = nlohmann::json::object();
    nlohmann::json mine = nlohmann::json::object();
    for (const auto& [id, percent] : progress)
        mine[id] = percent;
    all["accounts"][user] = mine;
    if (!Files::WriteAllText(LocalPath(), all.dump()))
        Log::Error("[GameServices] could not keep the achievements in the data folder");
}

std::vector<AchievementProgress> AsList(const AccountProgress& progress)
{
    std::vector<AchievementProgress> out;
    for (const auto& [id, percent] : progress)
        out.push_back({id, percent});
    return out;
}

// Without an engine the task runs before this returns, so callers make it their last step.
void Later(std::function<void()> task)
{
    if (Engine* engine = Engine::Current())
        engine->Post(std::move(task));
    else
        task();
}

AchievementStore*& StoreSlot() { return PerEngineValue<struct AchievementStoreTag, AchievementStore*>(); }

} // namespace

void GameServices::SetAchievementStore(AchievementStore* store) { StoreSlot() = store; }
AchievementStore* GameServices::CurrentAchievementStore() { return StoreSlot(); }

std::vector<AchievementProgress> GameServices::LocalAchievements()
{
    if (!IsSignedIn())
        return {};
    return AsList(ReadLocal(UserId()));
}

void GameServices::LoadAchievements(std::function<void(bool, std::vector<AchievementProgress>)> onLoaded)
{
    auto answer = [onLoaded](bool ok, std::vector<AchievementProgress> list) {
        if (onLoaded)
            onLoaded(ok, std::move(list));
    };
    if (!IsSignedIn()) {
        Later([answer] { answer(false, {}); });
        return;
    }
    // Captured by value below, because the account may be switched before the answer comes and the
    // result belongs to the user who asked.
    const std::string user = UserId();
    AchievementStore* store = CurrentAchievementStore();
    if (!store) {
        Later([answer, user] { answer(true, AsList(ReadLocal(user))); });
        return;
    }
    store->Load([answer, user](bool ok, std::vector<AchievementProgress> remote) {
        // Read when the store answers rather than when it is asked, so progress reported in
        // between is part of the merge.
        AccountProgress local = ReadLocal(user);
        if (!ok) {
            // The device's copy stands in while the account cannot answer.
            answer(true, AsList(local));
            return;
        }
        // With local a=40, b=100 and remote a=60, c=250, fromServer becomes a=60, c=100 and merged
        // a=60, b=100, c=100. The file is rewritten because a and c changed, and only b is
        // reported to the store.
        AccountProgress merged = local;
        AccountProgress fromServer;
        for (const AchievementProgress& p : remote) {
            if (!std::isfinite(p.percent))
                continue;
            const double percent = std::clamp(p.percent, 0.0, 100.0);
            fromServer[p.id] = percent;
            merged[p.id] = std::max(merged.count(p.id) ? merged[p.id] : 0.0, percent);
        }
        if (merged != local)
            WriteLocal(user, merged);
        // Progress made on this device while the account was away goes up now.
        if (AchievementStore* now = CurrentAchievementStore())
            for (const auto& [id, percent] : merged)
                if (!fromServer.count(id) || fromServer[id] < percent)
                    now->Report(id, percent, {});
        answer(true, AsList(merged));
    });
}

void GameServices::ReportProgress(const std::string& id, double percent, std::function<void(bool)> onReported)
{
    auto answer = [onReported](bool ok) {
        if (onReported)
            onReported(ok);
    };
    if (!IsSignedIn() || id.empty()) {
        Later([answer] { answer(false); });
        return;
    }
    if (!std::isfinite(percent)) {
        Log::Error("[GameServices] achievement progress of " + id + " is not a number; not reported");
        Later([answer] { answer(false); });
        return;
    }
    const std::string user = UserId();
    AccountProgress local = ReadLocal(user);
    // With 70 on the device, a report of 50 keeps 70: nothing is written, and the store is sent
    // 70.
    const double kept = std::max(local.count(id) ? local[id] : 0.0, std::clamp(percent, 0.0, 100.0));
    // A first report of 0 is still written, because the id is not there yet.
    if (!local.count(id) || local[id] != kept) {
        local[id] = kept;
        WriteLocal(user, local);
    }
    if (AchievementStore* store = CurrentAchievementStore())
        store->Report(id, kept, {});
    // The caller hears true without waiting for the store. What the store missed is sent again
    // after the next load it answers.
    Later([answer] { answer(true); });
}

void GameServices::ShowAchievementsScreen()
{
    ++State().screensShown;
    Log::Info("[GameServices] achievements screen");
}

int GameServices::AchievementsScreensShown() { return State().screensShown; }

bool GameServices::IsSignedIn() { return State().signedIn; }
std::string GameServices::UserId() { return State().userId; }
std::string GameServices::UserName() { return State().userName; }
bool GameServices::IsSignInPending() { return !State().pending.empty(); }
Event<bool>& GameServices::SignInChanged() { return State().changed; }

void GameServices::SignIn(std::function<void(bool)> onComplete)
{
    // Must come before Answer, which returns early on an empty list. Two requests in one frame
    // post two Answers: the first settles both and the second finds nothing to do.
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
    // Raised directly because Change ignores an unchanged flag. A new name under the same id
    // raises nothing.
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
    // Set without Change, so no subscriber is told. An Answer posted earlier finds the pending
    // list empty and returns, leaving the dropped callbacks uncalled.
    a.signedIn = false;
    a.signInSucceeds = true;
    a.pending.clear();
    a.changed.Clear();
    a.screensShown = 0;
}

} // namespace Platform
