#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "core/Singleton.h"

// One daily counter: what is counted, the kind of count, the day (ticks of its midnight, UTC)
// and the count.
struct VevozerAnalytic {
    std::string analyticID;
    std::string type;
    std::int64_t ticks = 0;
    std::int32_t count = 0;

    DateTime date() const;
    void setDate(DateTime day);
};

// Daily counters keyed by (id, type, day) on the trusted clock, kept in "/analytics" in the data
// folder and sent in one batch through the backend's "addAnalytics". One per engine on its own
// object (kept across loads), made on first use; the file is read at the first use of the
// counters. The counters are saved when the game goes to the background and at quit, and sent
// at most once a day while a backend user is logged in.
//
// A batch leaves the file and the counters as they are until the server has taken it: only a
// successful reply removes what was sent (deleting the file once nothing is left) and reports
// true, once; a failure reports false, once, and keeps everything for the next day's batch.
class VevozerAnalytics : public Singleton<VevozerAnalytics> {
public:
    PLATFORM_CLONEABLE(VevozerAnalytics)
    VevozerAnalytics() = default;
    VevozerAnalytics(const VevozerAnalytics& other) : Singleton<VevozerAnalytics>(other) {}

    static constexpr const char* kFileName = "/analytics";
    static constexpr const char* kLastBatchKey = "lastAnalyticDayBatch";
    // Bounds: counters held (and read from the file), counters per batch (the server's limit),
    // and the file's size.
    static constexpr std::size_t kMaxCounters = 5000;
    static constexpr std::size_t kMaxBatch = 1000;
    static constexpr std::size_t kMaxFileBytes = 4u << 20;
    static constexpr int kKeepDays = 7;
    // Seconds between two tries of the daily batch after one that did not go through.
    static constexpr double kRetrySeconds = 600.0;

    // The engine's store, made on first use (none without an engine).
    static VevozerAnalytics* instance();

    void Increment(const std::string& id, const std::string& type, int amount);
    void Increment(DateTime date, const std::string& id, const std::string& type, int amount);
    // Drops counters of 0 or less, then writes the file (deletes it when nothing is left).
    bool Save();
    // The batch: counters of the last kKeepDays days. oncomplete runs once, on the main loop.
    void Send(std::function<void(bool)> oncomplete);
    bool IsSending() const { return m_sending; }

    // The trusted clock's now (UTC).
    static DateTime serverTime();
    // The day of the last batch, stored as an invariant short date ("MM/dd/yyyy"); tick 0 when
    // absent or unreadable.
    static DateTime lastDayBatch();
    static void setLastDayBatch(DateTime day);
    static std::string filePath();

    const std::vector<VevozerAnalytic>& Items();
    // The file's JSON text of the counters, and reading counters from such a text (false, and
    // nothing changed, when it is not one).
    std::string serialized();
    bool setSerialized(const std::string& text);

    void OnCreate() override;
    void OnUpdate() override;
    void OnPause(bool paused) override;
    void OnQuit() override;

private:
    void EnsureLoaded();
    void Optimise();

    std::vector<VevozerAnalytic> _items;
    bool m_loaded = false;
    bool m_sending = false;
    double m_nextDailyTry = 0.0;
};
