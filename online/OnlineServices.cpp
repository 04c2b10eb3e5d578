/*
 * Runs the helpers that work beside the backend client: a clock corrected by the server's time,
 * the store discounts, the start of the gaming services and the connection check. The clock and
 * the discounts share one pattern: a coroutine starts a backend call, polls until it completes and
 * applies the reply, at start, on resume and after a reconnect. A failed call leaves the earlier
 * offset or list in place. Both subscribe to the client's Reconnected event in OnStart and must
 * leave it in OnDestroy, because the handlers capture the object.
 */
#include "online/OnlineServices.h"

#include <algorithm>

#include "catalogue/UnlockableItemTracker.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/PerEngineStatic.h"
#include "platform/engine/SceneObject.h"

using nlohmann::json;

namespace {

// The predicate holds its own shared pointer, so the task stays alive for as long as something
// polls it.
std::function<bool()> Done(std::shared_ptr<BackendTask> task)
{
    return [task] { return !task || task->IsCompleted; };
}

void LogErrors(const char* message, const BackendTask& task)
{
    for (const std::string& e : task.InnerErrors) {
        Platform::Log::Error(message);
        Platform::Log::Error(e);
    }
}

DateTime DeviceUtcNow() { return DateTime::FromTicks(Platform::Clock::UtcNowTicks(), DateTimeKind::Utc).value_or(DateTime::UnixEpoch()); }

} // namespace

// ServerTime -----------------------------------------------------------------------------------

void ServerTime::OnCreate()
{
    Singleton<ServerTime>::OnCreate();
    if (IsInstance()) Platform::SceneObject::KeepAcrossLoads(&Object());
}

void ServerTime::OnStart()
{
    // A second copy that is not the instance neither subscribes nor asks for the time.
    if (!IsInstance()) return;
    // Back online after the server was gone: ask again, as after a resume.
    if (BackendClient* backend = BackendClient::Instance()) backend->Reconnected.Subscribe(this, [this] { SyncTime(); });
    SyncTime();
}

void ServerTime::OnDestroy()
{
    if (BackendClient* backend = BackendClient::Instance()) backend->Reconnected.Unsubscribe(this);
}

void ServerTime::OnPause(bool paused)
{
    // An offset measured before the pause no longer fits if the device's clock was changed
    // meanwhile, so it is measured again.
    if (!paused) SyncTime();
}

// Gives plain device time when there is no instance, and also when adding the offset yields no
// valid date. Until the first reply is applied the offset is zero, which comes to the same.
DateTime ServerTime::Now()
{
    const DateTime now = DeviceUtcNow();
    ServerTime* self = Instance();
    if (!self) return now;
    return now.AddTicks(self->Offset.Ticks()).value_or(now);
}

void ServerTime::SyncTime()
{
    if (BackendClient::Instance()) StartRoutine(Sync());
}

Platform::Routine ServerTime::Sync()
{
    auto task = BackendClient::Instance()->CallFunction("getServerTime");
    const auto done = Done(task);
    co_await Platform::Wait::Until(done);
    if (task->IsFaulted || !task->Result.is_string()) co_return; // a failed call changes nothing
    auto reply = DateTime::ParseIso(task->Result.get<std::string>());
    if (!reply) {
        Platform::Log::Warning("[ServerTime] the server's time could not be read");
        co_return;
    }
    Platform::Log::Info("Old Offset: " + Offset.ToString());
    // Measured against the device clock at the moment the reply is handled. If the server says
    // 12:00:05 and the device 12:00:02, the offset is +3 s, and Now() adds those 3 s to every
    // later reading.
    Offset = TimeSpan(reply->Ticks() - DeviceUtcNow().Ticks());
    ++syncCount;
    Platform::Log::Info("New Offset: " + Offset.ToString());
    Platform::Log::Info("Time: " + Now().ToIsoString());
}

// DiscountFetcher ------------------------------------------------------------------------------

std::function<bool()>& DiscountFetcher::StoreStateExists() { return Platform::PerEngineValue<struct StoreExistsTag, std::function<bool()>>(); }
std::function<void()>& DiscountFetcher::UpdateLabelColors() { return Platform::PerEngineValue<struct LabelColorsTag, std::function<void()>>(); }

int DiscountFetcher::ClampPercentage(int percentage) { return std::clamp(percentage, 0, 100); }

void DiscountFetcher::OnCreate()
{
    Singleton<DiscountFetcher>::OnCreate();
    if (IsInstance()) Platform::SceneObject::KeepAcrossLoads(&Object());
}

void DiscountFetcher::OnStart()
{
    if (!IsInstance()) return;
    // The handler only raises the flag; OnUpdate starts the fetch on a later update, so several
    // reconnects before it lead to a single fetch.
    if (BackendClient* backend = BackendClient::Instance()) backend->Reconnected.Subscribe(this, [this] { Refresh = true; });
    StartRoutine(FetchDiscounts());
}

void DiscountFetcher::OnDestroy()
{
    if (BackendClient* backend = BackendClient::Instance()) backend->Reconnected.Unsubscribe(this);
}

void DiscountFetcher::OnUpdate()
{
    if (!Refresh) return;
    // Lowered before the fetch starts, so a reconnect during the fetch raises it again and is not
    // lost.
    Refresh = false;
    StartRoutine(FetchDiscounts());
}

void DiscountFetcher::OnPause(bool paused)
{
    if (!paused && IsInstance()) StartRoutine(FetchDiscounts());
}

Platform::Routine DiscountFetcher::FetchDiscounts()
{
    BackendClient* backend = BackendClient::Instance();
    if (!backend) co_return;
    // Only discounts above zero are requested. An item whose discount has ended is therefore
    // missing from the reply, and UpdateStore puts it back to 0.
    auto task = backend->Query(Discount::kClassName, json{{"discountPercentage", json{{"$gt", 0}}}}, 1000);
    const auto done = Done(task);
    co_await Platform::Wait::Until(done);
    if (task->IsFaulted) {
        LogErrors("Error fetching discounts!", *task);
    } else {
        // The list is replaced as a whole. A successful reply without a results array leaves it
        // empty, which removes the discounts; a failed call keeps the previous list, and that one
        // is applied again below.
        Discounts.clear();
        if (task->Result.is_object() && task->Result.contains("results") && task->Result["results"].is_array())
            for (const json& r : task->Result["results"]) Discounts.push_back(Discount::FromJson(r));
        ++fetchCount;
    }
    // The reply can arrive before the catalogue or the store screen exists, so the list waits in
    // Discounts until both are there. An unset StoreStateExists hook counts as a store that
    // exists.
    const std::function<bool()> storeThere = [] {
        auto& exists = StoreStateExists();
        return UnlockableItemTracker::Instance() && (!exists || exists());
    };
    co_await Platform::Wait::Until(storeThere);
    UpdateStore();
}

// Writes the current list into the catalogue without fetching anything. It is public, so it tests
// for the catalogue and the store itself and changes nothing when either is absent.
void DiscountFetcher::UpdateStore()
{
    Platform::Log::Info("Checking for nulls.");
    UnlockableItemTracker* tracker = UnlockableItemTracker::Instance();
    auto& exists = StoreStateExists();
    const bool store = !exists || exists();
    if (!tracker) Platform::Log::Info("UnlockableItemTracker is NULL!");
    if (!store) Platform::Log::Info("StoreState is NULL!");
    if (!tracker || !store) {
        Platform::Log::Info("NULLs found!");
        return;
    }
    Platform::Log::Info("Get unlock tracker.");
    Platform::Log::Info("Get store items.");
    Platform::Log::Info("Iterate through store items and find items with same ID and apply discount.");
    for (const auto& item : tracker->Items()) {
        auto* priced = dynamic_cast<UnlockablePurchaseableItem*>(item.get());
        // Items that are not purchaseable have no discount to set.
        if (!priced) continue;
        // The match is by exact unlock name; if the list holds two discounts for one item, the
        // first counts.
        auto match = std::find_if(Discounts.begin(), Discounts.end(), [&](const Discount& d) { return d.ItemId == priced->GetUnlockName(); });
        if (match == Discounts.end()) {
            priced->PercentDiscount = 0;
            continue;
        }
        // A percentage out of 0..100 would make the item free or pay the player to take it.
        if (match->DiscountPercentage != ClampPercentage(match->DiscountPercentage))
            Platform::Log::Warning("[DiscountFetcher] discount " + std::to_string(match->DiscountPercentage) + "% of " + match->ItemId + " clamped");
        // A server value of 150 is stored as 100 and one of 25 stays 25.
        priced->PercentDiscount = ClampPercentage(match->DiscountPercentage);
        Platform::Log::Info("Item: " + match->ItemId + " Discount: " + std::to_string(priced->PercentDiscount) + "%");
    }
    Platform::Log::Info("Update label colors.");
    // Called after the loop, so the hook finds the new percentages already set on every priced
    // item.
    if (auto& colors = UpdateLabelColors()) colors();
}

// GamingServicesStarter ------------------------------------------------------------------------

const char* GamingServicesStarter::Environment()
{
#ifdef NDEBUG
    return "production";
#else
    return "development";
#endif
}

bool& GamingServicesStarter::IsInitialized() { return Platform::PerEngineValue<GamingServicesStarter, bool>(); }

// Returns a reference so that the function can be replaced. It is one static for the whole
// process, unlike IsInitialized, which is kept per engine: a replacement applies to all engines.
std::function<bool(const std::string&, std::string&)>& GamingServicesStarter::Initialize()
{
    // The headless engine's services start at once.
    static std::function<bool(const std::string&, std::string&)> initialize = [](const std::string&, std::string&) { return true; };
    return initialize;
}

void GamingServicesStarter::OnStart()
{
    Platform::SceneObject::KeepAcrossLoads(&Object());
    std::string error;
    // An emptied hook counts as a failed start instead of being called, since calling an empty
    // std::function throws.
    const bool ok = Initialize() ? Initialize()(Environment(), error) : false;
    IsInitialized() = ok;
    if (!ok) Platform::Log::Error(error.empty() ? std::string("[GamingServicesStarter] initialisation failed") : error);
    Platform::Log::Info(std::string("[GamingServicesStarter] initialized: ") + (ok ? "True" : "False"));
}

// InternetChecker ------------------------------------------------------------------------------

namespace Tavik::Util {
namespace {
// The engine's last answer: each client checks through its own backend client.
bool& Last()
{
    static constexpr PerEngineStatic<struct InternetCheckerLastTag, bool, true> last;
    return last.get();
}
} // namespace

bool InternetChecker::LastResult() { return Last(); }

void InternetChecker::CheckForInternetConnection(std::function<void(bool)> callback)
{
    BackendClient* backend = BackendClient::Instance();
    // Without an initialised client no request is sent: the answer is recorded as false and the
    // callback runs before this method returns.
    if (!backend || !backend->IsInitialized()) {
        Last() = false;
        if (callback) callback(false);
        return;
    }
    auto task = backend->Send("GET", "/health", json::object(), "");
    // The lambda captures nothing and gets the task and callback as parameters, which are copied
    // into the coroutine's frame. Captures would live in the temporary lambda object, which is
    // gone after this statement while the coroutine is still waiting.
    backend->StartRoutine([](std::shared_ptr<BackendTask> t, std::function<void(bool)> cb) -> Platform::Routine {
        const auto done = Done(t);
        co_await Platform::Wait::Until(done);
        // Recorded before the callback runs, so a callback that reads LastResult() sees this
        // check's answer.
        Last() = !t->IsFaulted;
        if (cb) cb(!t->IsFaulted);
    }(task, std::move(callback)));
}

} // namespace Tavik::Util
