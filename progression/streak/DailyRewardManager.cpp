/*
 * Judges streak records by UTC day and runs the backend calls that fetch or change them. The four
 * public streak calls start the same routine, Run, which waits for its turn on isUpdatingStreak,
 * sends one request, stores the reply in currentRewardStreak and then tells the listeners. A fetch
 * answers through its callback, the other operations through OnStreakUpdated. Those others work on
 * the stored streak, so a fetch has to succeed before they send anything. Linking an account is a
 * separate routine that writes the returned id into the user's fields.
 */
#include "progression/streak/DailyRewardManager.h"

#include <algorithm>
#include <cstdio>

#include "online/BackendClient.h"
#include "online/LoginManager.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

using nlohmann::json;

namespace DailyRewards {

// Reads the last entry, not the largest, so it relies on rewards sorted by day. The floor of 0
// also keeps the bounds of the clamp in Progress in order.
int NumberOfDays(const DailyRewardStreak& streak) { return streak.Rewards.empty() ? 0 : std::max(0, streak.Rewards.back().Reward.DayStreak); }

int Progress(const DailyRewardStreak& streak, std::int64_t nowTicks)
{
    if (!streak.StartedAt) return 0;
    // Both ends are 23:59:59 of their UTC dates, so whole days are whole date differences.
    const std::int64_t days = nowTicks / TimeSpan::TicksPerDay - streak.StartedAt->Ticks() / TimeSpan::TicksPerDay + 1;
    // The start day counts as 1: started on day 100, day 102 gives 3. With seven days in the
    // streak, day 110 gives 11 and is cut to 7; a clock before the start day gives 0.
    return static_cast<int>(std::clamp<std::int64_t>(days, 0, NumberOfDays(streak)));
}

bool HasRewardToCollect(const DailyRewardStreak& streak)
{
    return std::any_of(streak.Rewards.begin(), streak.Rewards.end(), [](const DailyUserReward& r) { return r.Status == DailyRewardStatus::Earned; });
}

bool HasFinished(const DailyRewardStreak& streak) { return streak.FinishedAt.has_value(); }

bool InWrapUpPeriod(const DailyRewardStreak& streak, std::int64_t nowTicks)
{
    // Exactly 24 hours after the finish the period is already over.
    return streak.FinishedAt && nowTicks - streak.FinishedAt->Ticks() < kWrapUpTicks;
}

// Progress is taken at nowTicks, not at the finish: a finished streak standing at day 4 of 7
// counts as failed.
bool IsFailed(const DailyRewardStreak& streak, std::int64_t nowTicks) { return HasFinished(streak) && Progress(streak, nowTicks) < NumberOfDays(streak); }

std::string FormatSpan(std::int64_t ticks)
{
    // Fractions of a second are dropped, and hours don't roll over into days: 93784 seconds read
    // "26h 3m 4s".
    const std::int64_t seconds = std::max<std::int64_t>(0, ticks / TimeSpan::TicksPerSecond);
    char text[64];
    std::snprintf(text, sizeof text, "%lldh %lldm %llds", static_cast<long long>(seconds / 3600), static_cast<long long>(seconds / 60 % 60),
                  static_cast<long long>(seconds % 60));
    return text;
}

} // namespace DailyRewards

DailyRewardManager* DailyRewardManager::Get()
{
    if (DailyRewardManager* m = Instance()) return m;
    if (auto* found = Platform::SceneObject::FindObjectOfType<DailyRewardManager>()) {
        // Registered here, so the next Get returns it without searching the scene again.
        SetInstance(found);
        return found;
    }
    Platform::Log::Warning("Can't find an instance of Singleton (DailyRewardManager)");
    auto object = Platform::SceneObject::Create("DailyRewardManager");
    return object ? object->AddComponent<DailyRewardManager>().get() : nullptr;
}

void DailyRewardManager::OnCreate()
{
    Singleton<DailyRewardManager>::OnCreate();
    // A component that is not the registered instance stops here: it is not kept across loads and
    // isInit stays false.
    if (!IsInstance()) return;
    Platform::SceneObject::KeepAcrossLoads(&Object());
    isInit = true;
}

bool DailyRewardManager::CanCall() const
{
    BackendClient* backend = BackendClient::Instance();
    LoginManager* login = LoginManager::Instance();
    return backend && backend->CurrentUser() && login && login->isLoggedIn();
}

void DailyRewardManager::GetCurrentDailyRewards(StreakCallback callback) { StartRoutine(Run(Operation::Fetch, std::move(callback))); }
void DailyRewardManager::UpdateDailyRewardStreak() { StartRoutine(Run(Operation::Update, {})); }
void DailyRewardManager::ResetCurrentRewardStreak() { StartRoutine(Run(Operation::Reset, {})); }
void DailyRewardManager::CompleteDayForRewardStreak() { StartRoutine(Run(Operation::CompleteDay, {})); }

// Callback and operation are taken by value because the routine outlives the call that started it.
Platform::Routine DailyRewardManager::Run(Operation op, StreakCallback callback)
{
    // One call at a time: the others wait their turn.
    while (isUpdatingStreak) co_await Platform::Wait::RealSeconds(kBusyRecheck);
    // Nothing suspends between the last check of the flag and this line, so one waiting routine
    // goes on and the rest find it set. Every exit below has to clear it, or later calls would
    // wait forever.
    isUpdatingStreak = true;
    BackendClient* backend = BackendClient::Instance();
    // Checked after the wait, as the player may have logged out meanwhile; passing it also proves
    // backend and its user non-null for the code below.
    if (!CanCall()) {
        // Without a signed-in user: a fetch answers none, the others do nothing.
        if (op == Operation::Fetch && callback) callback(std::nullopt);
        isUpdatingStreak = false;
        co_return;
    }
    const bool needsStreak = op != Operation::Fetch;
    // Without a stored streak there is no streakId to send; the call ends without a request or an
    // event.
    if (needsStreak && !currentRewardStreak) {
        isUpdatingStreak = false;
        co_return;
    }
    const BackendClient::User& user = *backend->CurrentUser();
    // The user is const here, and reading a missing key of a const json object is not allowed, so
    // contains comes first.
    const json azureId = user.fields.contains("azureId") ? user.fields["azureId"] : json();
    json params = json::object();
    const char* function = "";
    const char* failure = "";
    switch (op) {
    case Operation::Fetch:
    case Operation::Update:
        function = op == Operation::Fetch ? "getDailyRewardStreak" : "updateDailyRewardStreak";
        failure = op == Operation::Fetch ? "Failed to get daily rewards!" : "Failed to update daily rewards!";
        params["userId"] = user.objectId;
        params["azureId"] = azureId.is_string() ? azureId : json();
        if (debugBuild && currentRewardStreak) params["streakId"] = currentRewardStreak->objectId;
        break;
    case Operation::Reset:
        function = "resetDailyRewardStreak";
        failure = "Failed to reset daily rewards!";
        params["streakId"] = currentRewardStreak->objectId;
        break;
    case Operation::CompleteDay:
        function = "completeDayForDailyRewardStreak";
        failure = "Failed to complete day for streak!";
        params["streakId"] = currentRewardStreak->objectId;
        params["userId"] = user.objectId;
        params["azureId"] = azureId.is_string() ? azureId : json();
        break;
    }
    ++calls;
    auto reply = backend->CallFunction(function, params);
    const std::function<bool()> arrived = [reply] { return reply->IsCompleted; };
    co_await Platform::Wait::Until(arrived);
    std::optional<DailyRewardStreak> result;
    // A reply that is not a JSON object counts as a failure too. The result then stays empty and
    // replaces the stored streak, so update, reset and complete-day do nothing until a fetch
    // succeeds.
    if (reply->IsFaulted || reply->IsCanceled || !reply->Result.is_object()) {
        Platform::Log::Error(failure);
        for (const std::string& e : reply->InnerErrors) Platform::Log::Error(e);
    } else {
        result = DailyRewardStreak::FromJson(reply->Result);
    }
    // Stored before anyone is told, so a listener that reads currentRewardStreak sees the new
    // value.
    currentRewardStreak = result;
    if (op == Operation::Fetch) {
        if (callback) callback(result);
    } else {
        OnStreakUpdated.Raise(result);
    }
    // Cleared after the listeners have run, so a fetch started by one of them can't go out before
    // this result is delivered.
    isUpdatingStreak = false;
}

void DailyRewardManager::LoginWithMerrowin(const std::string& passphrase, std::function<void(bool)> callback)
{
    BackendClient* backend = BackendClient::Instance();
    if (!backend || !backend->CurrentUser()) {
        if (callback) callback(false);
        return;
    }
    StartRoutine(Link(passphrase, std::move(callback)));
}

// The passphrase is a copy, since the caller's string may be gone by the time the routine resumes.
Platform::Routine DailyRewardManager::Link(std::string passphrase, std::function<void(bool)> callback)
{
    BackendClient* backend = BackendClient::Instance();
    ++calls;
    auto reply = backend->CallFunction("linkAccountToMerrowin", json{{"passphrase", passphrase}, {"rewards", "0"}});
    const std::function<bool()> arrived = [reply] { return reply->IsCompleted; };
    co_await Platform::Wait::Until(arrived);
    // Looked up again because the client may have disappeared during the wait.
    backend = BackendClient::Instance();
    if (reply->IsFaulted || reply->IsCanceled || !backend) {
        // An earlier link stays as it was.
        Platform::Log::Error("Failed to login with Merrowin!");
        for (const std::string& e : reply->InnerErrors) Platform::Log::Error(e);
        if (callback) callback(false);
        co_return;
    }
    // A missing key, a value that is not a string or a reply that is not an object all give an
    // empty string.
    auto text = [&](const char* key) {
        auto it = reply->Result.is_object() ? reply->Result.find(key) : reply->Result.end();
        return it != reply->Result.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    const std::string azureId = text("azureId");
    backend->SetUserField("azureId", azureId);
    backend->SetUserField("azureUsername", text("username"));
    backend->SaveUser(); // not waited for
    // Linked means a non-empty azureId, the same test UIDailyReward uses to choose between linking
    // and the streak.
    if (callback) callback(!azureId.empty());
}
