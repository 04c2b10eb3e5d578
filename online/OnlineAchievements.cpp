/*
 * Keeps achievement progress on the backend account through one backend function that reads the
 * list and one that writes a single percentage. The object installs itself as the platform's
 * achievement store on creation and takes itself out on destruction. Load and Report need a
 * logged-in user; they start a backend task, and a coroutine polls it until it completes and then
 * answers through the caller's callback. Without a session the callback gets its failure before
 * the method returns.
 */
#include "online/OnlineAchievements.h"

#include <cmath>
#include <memory>
#include <utility>

#include "online/BackendClient.h"
#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"
#include "platform/engine/Routine.h"

using nlohmann::json;

namespace {

// The client, when a backend user is logged in: the calls need the session.
BackendClient* LoggedInBackend()
{
    BackendClient* backend = BackendClient::Instance();
    return backend && backend->IsInitialized() && backend->CurrentUser() ? backend : nullptr;
}

// Both parameters are taken by value, so the coroutine's frame owns the task and the callback
// while it is suspended, after the caller's temporaries are gone.
Platform::Routine WhenDone(std::shared_ptr<BackendTask> task, std::function<void(BackendTask&)> then)
{
    const std::function<bool()> done = [task] { return task->IsCompleted; };
    co_await Platform::Wait::Until(done);
    then(*task);
}

} // namespace

void OnlineAchievements::OnCreate()
{
    Singleton<OnlineAchievements>::OnCreate();
    if (IsInstance()) Platform::GameServices::SetAchievementStore(this);
}

void OnlineAchievements::OnDestroy()
{
    // Clears the store only if it is still this object, so destroying a second copy leaves the
    // real instance installed.
    if (Platform::GameServices::CurrentAchievementStore() == this) Platform::GameServices::SetAchievementStore(nullptr);
}

void OnlineAchievements::Load(std::function<void(bool, std::vector<Platform::AchievementProgress>)> done)
{
    BackendClient* backend = LoggedInBackend();
    if (!backend) {
        if (done) done(false, {});
        return;
    }
    StartRoutine(WhenDone(backend->CallFunction("loadAchievements"), [done](BackendTask& t) {
        std::vector<Platform::AchievementProgress> out;
        // Evaluated left to right: the key is looked up only once the reply is known to be an
        // object.
        const bool ok = !t.IsFaulted && t.Result.is_object() && t.Result.contains("achievements") && t.Result["achievements"].is_array();
        if (!ok) {
            for (const std::string& e : t.InnerErrors) Platform::Log::Warning("[OnlineAchievements] could not load the account's achievements: " + e);
        } else {
            // Data only: each entry read by its keys, anything else left out.
            for (const json& a : t.Result["achievements"]) {
                auto id = Platform::JsonText::String(a, "id");
                auto percent = Platform::JsonText::Number(a, "percent");
                if (id && percent && !id->empty()) out.push_back({*id, *percent});
            }
        }
        if (done) done(ok, std::move(out));
    }));
}

void OnlineAchievements::Report(const std::string& id, double percent, std::function<void(bool)> done)
{
    BackendClient* backend = LoggedInBackend();
    // JSON has no form for NaN or infinity, so such a percentage is refused before any request is
    // made.
    if (!backend || !std::isfinite(percent)) {
        if (done) done(false);
        return;
    }
    StartRoutine(WhenDone(backend->CallFunction("reportAchievement", json{{"achievementId", id}, {"percent", percent}}), [done, id](BackendTask& t) {
        if (t.IsFaulted)
            for (const std::string& e : t.InnerErrors) Platform::Log::Warning("[OnlineAchievements] progress of " + id + " kept on the device only: " + e);
        if (done) done(!t.IsFaulted);
    }));
}
