/*
 * Counts events per id, type and day, keeps the counters in a JSON file and sends them to the
 * backend in batches. The file is read at first use, so methods that work on _items call
 * EnsureLoaded first. OnUpdate tries a batch when none has succeeded for the current day. Counts
 * stay held until the backend confirms them, and then the sent amounts are subtracted. Save runs
 * after such a batch, on pause and on quit.
 */
#include "online/VevozerAnalytics.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include <nlohmann/json.hpp>

#include "online/BackendClient.h"
#include "online/LoginManager.h"
#include "platform/engine/Clock.h"
#include "platform/engine/DataDirectory.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Files.h"
#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/StoredSettings.h"
#include "platform/engine/Time.h"

using nlohmann::json;

DateTime VevozerAnalytic::date() const { return DateTime::FromTicks(ticks, DateTimeKind::Utc).value_or(DateTime()); }
// Cuts the time off, as Increment does, so that ticks stays comparable between counters of one
// day.
void VevozerAnalytic::setDate(DateTime day) { ticks = day.Date().Ticks(); }

// Creates the component on first request and returns null when no engine is current, so callers
// have to check the result.
VevozerAnalytics* VevozerAnalytics::instance()
{
    if (!Platform::Engine::Current()) return nullptr;
    if (VevozerAnalytics* existing = Instance()) return existing;
    auto object = Platform::SceneObject::Create("VevozerAnalytics");
    Platform::SceneObject::KeepAcrossLoads(object.get());
    return object->AddComponent<VevozerAnalytics>().get();
}

void VevozerAnalytics::OnCreate()
{
    Singleton<VevozerAnalytics>::OnCreate();
    if (IsInstance()) Platform::SceneObject::KeepAcrossLoads(&Object());
}

DateTime VevozerAnalytics::serverTime()
{
    return DateTime::FromTicks(Platform::Clock::TrustedUtcNowTicks(), DateTimeKind::Utc).value_or(DateTime::UnixEpoch());
}

std::string VevozerAnalytics::filePath() { return Platform::DataDirectory::DataPath(kFileName); }

DateTime VevozerAnalytics::lastDayBatch()
{
    const std::string text = Platform::StoredSettings::GetString(kLastBatchKey);
    int month = 0, day = 0, year = 0;
    char end = 0;
    // The length and the trailing %c together accept only the form setLastDayBatch writes.
    // "03/09/2024" fills three fields and passes; "3/9/2024ab" also has ten characters but fills a
    // fourth and is refused.
    if (text.size() != 10 || std::sscanf(text.c_str(), "%2d/%2d/%4d%c", &month, &day, &year, &end) != 3) return DateTime();
    return DateTime::FromParts(year, month, day, 0, 0, 0, 0, DateTimeKind::Utc).value_or(DateTime());
}

void VevozerAnalytics::setLastDayBatch(DateTime day) { Platform::StoredSettings::SetString(kLastBatchKey, day.Format("MM/dd/yyyy")); }

const std::vector<VevozerAnalytic>& VevozerAnalytics::Items()
{
    EnsureLoaded();
    return _items;
}

// Reads into a separate list and swaps it in at the end, so text without a "list" array returns
// false and leaves the counters as they were. A damaged entry costs only itself, not the whole
// list.
bool VevozerAnalytics::setSerialized(const std::string& text)
{
    json root = Platform::JsonText::Parse(text);
    if (!root.is_object() || !root.contains("list") || !root["list"].is_array()) return false;
    std::vector<VevozerAnalytic> read;
    std::size_t skipped = 0;
    for (const json& entry : root["list"]) {
        auto id = Platform::JsonText::String(entry, "analyticID");
        auto type = Platform::JsonText::String(entry, "type");
        // The bounds keep the stored ticks within the range of DateTime.
        auto ticks = Platform::JsonText::Integer(entry, "ticks", DateTime::MinTicks, DateTime::MaxTicks);
        auto count = Platform::JsonText::Int(entry, "count");
        if (!id || !type || !ticks || !count || read.size() >= kMaxCounters) {
            ++skipped;
            continue;
        }
        read.push_back({*id, *type, *ticks, *count});
    }
    if (skipped)
        Platform::Log::Error("[VevozerAnalytics] " + std::to_string(skipped) + " counters of " + std::string(kFileName) +
                             " were damaged or over the limit and were left out");
    _items = std::move(read);
    return true;
}

// The keys written here have to match those setSerialized reads, or saved counters would be
// skipped at the next load.
std::string VevozerAnalytics::serialized()
{
    EnsureLoaded();
    json list = json::array();
    for (const VevozerAnalytic& a : _items)
        list.push_back(json{{"analyticID", a.analyticID}, {"type", a.type}, {"ticks", a.ticks}, {"count", a.count}});
    return json{{"list", list}}.dump();
}

void VevozerAnalytics::EnsureLoaded()
{
    if (m_loaded) return;
    // Set before the file is read, so a missing or damaged file is tried once and not at every
    // call.
    m_loaded = true;
    const std::string path = filePath();
    if (!Platform::Files::Exists(path)) return;
    auto text = Platform::Files::ReadAllText(path, kMaxFileBytes);
    // An empty file counts as no counters and is not moved aside.
    if (text && text->empty()) return;
    // Text that could not be read and text that could not be parsed both fall through to the move
    // below.
    if (text && setSerialized(*text)) return;
    // Kept aside, so the next save does not write over what may still be read by hand.
    auto aside = Platform::Files::MoveAside(path, path + ".corrupt");
    Platform::Log::Error("[VevozerAnalytics] " + std::string(kFileName) + " could not be read; kept as " +
                         (aside ? aside->string() : std::string("(could not move)")) + ", counting from none");
}

void VevozerAnalytics::Increment(const std::string& id, const std::string& type, int amount)
{
    Increment(serverTime(), id, type, amount);
}

void VevozerAnalytics::Increment(DateTime date, const std::string& id, const std::string& type, int amount)
{
    EnsureLoaded();
    // The day's midnight is part of the key, so events at 09:15 and 22:40 share a counter and the
    // next day starts another.
    const std::int64_t day = date.Date().Ticks();
    for (VevozerAnalytic& a : _items) {
        if (a.analyticID == id && a.type == type && a.ticks == day) {
            // Added in 64 bits and then clamped: a count of 2147483647 plus 1 stays at 2147483647
            // instead of overflowing.
            const std::int64_t sum = static_cast<std::int64_t>(a.count) + amount;
            a.count = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX));
            return;
        }
    }
    // The limit stops new counters only; those already held were matched in the loop above and go
    // on counting.
    if (_items.size() >= kMaxCounters) {
        Platform::Log::Warning("[VevozerAnalytics] " + std::to_string(kMaxCounters) + " counters held; " + id + " " + type + " not counted");
        return;
    }
    _items.push_back({id, type, day, amount});
}

// Negative amounts can bring a count to zero or below. Such a counter is removed, so a shortfall
// is not carried over to later increments once this has run.
void VevozerAnalytics::Optimise()
{
    std::erase_if(_items, [](const VevozerAnalytic& a) { return a.count <= 0; });
}

bool VevozerAnalytics::Save()
{
    EnsureLoaded();
    Optimise();
    const std::string path = filePath();
    // Having nothing left to store is a success, provided no old file remains.
    if (_items.empty()) {
        // An old file would bring back counters that were sent or brought to nothing.
        if (Platform::Files::Exists(path) && !Platform::Files::Delete(path)) {
            Platform::Log::Error("[VevozerAnalytics] could not delete " + std::string(kFileName));
            return false;
        }
        return true;
    }
    if (!Platform::Files::WriteAllText(path, serialized())) {
        Platform::Log::Error("[VevozerAnalytics] could not write " + std::string(kFileName));
        return false;
    }
    return true;
}

// Each call answers oncomplete once, either before returning or when the task ends. A batch
// already under way answers false; having no counters answers true, which lets OnUpdate mark the
// day as done.
void VevozerAnalytics::Send(std::function<void(bool)> oncomplete)
{
    auto report = [oncomplete](bool ok) {
        if (oncomplete) oncomplete(ok);
    };
    if (m_sending) {
        Platform::Log::Warning("[VevozerAnalytics] a batch is already on its way");
        report(false);
        return;
    }
    EnsureLoaded();
    Optimise();
    if (_items.empty()) {
        report(true);
        return;
    }
    // The limit includes the time of day while counters stand at midnight: at 10:00, a counter
    // dated exactly kKeepDays ago is already dropped. The removal holds even if the sending fails.
    const std::int64_t oldest = serverTime().Ticks() - static_cast<std::int64_t>(kKeepDays) * TimeSpan::TicksPerDay;
    std::erase_if(_items, [oldest](const VevozerAnalytic& a) { return a.ticks < oldest; });
    // A copy, because _items may grow or shrink before the reply arrives. Counters beyond
    // kMaxBatch stay for a later call.
    std::vector<VevozerAnalytic> batch(_items.begin(), _items.begin() + static_cast<std::ptrdiff_t>(std::min(_items.size(), kMaxBatch)));
    json analytics = json::array();
    for (const VevozerAnalytic& a : batch)
        analytics.push_back(json{{"analyticID", a.analyticID}, {"date", a.date().ToIsoString()}, {"type", a.type}, {"count", a.count}});
    BackendClient* backend = BackendClient::Instance();
    if (!backend) {
        Platform::Log::Error("Failed to send analytics.");
        Platform::Log::Error("no backend client");
        report(false);
        return;
    }
    m_sending = true;
    auto task = backend->CallFunction("addAnalytics", json{{"countryCode", nullptr}, {"analytics", analytics}});
    // Everything is passed as a parameter because a coroutine keeps its parameters in its own
    // frame, while captures would vanish with this temporary lambda at its first suspension.
    StartRoutine([](VevozerAnalytics* self, std::shared_ptr<BackendTask> t, std::vector<VevozerAnalytic> sent,
                    std::function<void(bool)> done) -> Platform::Routine {
        const std::function<bool()> arrived = [t] { return t->IsCompleted; };
        co_await Platform::Wait::Until(arrived);
        // Cleared before the result is examined, so a failure does not block later batches and the
        // callback may call Send again.
        self->m_sending = false;
        if (t->IsFaulted || t->IsCanceled) {
            Platform::Log::Error("Failed to send analytics.");
            for (const std::string& e : t->InnerErrors) Platform::Log::Error(e);
            if (done) done(false);
            co_return;
        }
        // Only what was sent leaves: counts added while the batch was on its way stay.
        for (const VevozerAnalytic& s : sent)
            for (VevozerAnalytic& a : self->_items)
                if (a.analyticID == s.analyticID && a.type == s.type && a.ticks == s.ticks) {
                    // If 5 were sent and 2 more were added meanwhile, 7 becomes 2. The minimum
                    // stops at zero when the count has since fallen below what was sent.
                    a.count -= std::min(a.count, s.count);
                    break;
                }
        // Saving drops the counters now at zero, so that the file cannot bring them back at the
        // next start.
        self->Save();
        if (done) done(true);
    }(this, std::move(task), std::move(batch), std::move(oncomplete)));
}

void VevozerAnalytics::OnUpdate()
{
    // The cheapest tests come first, since this runs every frame.
    if (m_sending || Platform::Time::RealtimeSinceStartup() < m_nextDailyTry) return;
    LoginManager* login = LoginManager::Instance();
    BackendClient* backend = BackendClient::Instance();
    if (!login || !login->isLoggedIn() || !backend || !backend->IsOnline()) return;
    const DateTime today = serverTime().Date();
    if (lastDayBatch() >= today) return;
    // Set before Send, which may answer at once. Without the delay, a failed batch would be tried
    // again on the next frame.
    m_nextDailyTry = Platform::Time::RealtimeSinceStartup() + kRetrySeconds;
    // The day is captured at the start, so a batch confirmed after midnight marks the day it was
    // begun and the new day still gets its own.
    Send([today](bool ok) {
        if (ok) setLastDayBatch(today);
    });
}

void VevozerAnalytics::OnPause(bool paused)
{
    // If the counters were not loaded, nothing has changed and the file is left alone.
    if (paused && m_loaded) Save();
}

void VevozerAnalytics::OnQuit()
{
    if (m_loaded) Save();
}
