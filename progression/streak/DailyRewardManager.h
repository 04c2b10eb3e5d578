#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/Singleton.h"
#include "online/ParseRecords.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"

// What a streak record means, in UTC days (now in ticks of the device's UTC clock).
namespace DailyRewards {
constexpr std::int64_t kWrapUpTicks = 86400LL * 10000000; // a finished streak's last day
// The "dayStreak" of the last reward; 0 without rewards.
int NumberOfDays(const DailyRewardStreak& streak);
// Whole days from the end of the start day to the end of today, plus 1, within 0..NumberOfDays.
int Progress(const DailyRewardStreak& streak, std::int64_t nowTicks);
bool HasRewardToCollect(const DailyRewardStreak& streak);
bool HasFinished(const DailyRewardStreak& streak);
bool InWrapUpPeriod(const DailyRewardStreak& streak, std::int64_t nowTicks);
bool IsFailed(const DailyRewardStreak& streak, std::int64_t nowTicks);
// "{0}h {1}m {2}s" of a span (negative spans read as 0).
std::string FormatSpan(std::int64_t ticks);
} // namespace DailyRewards

// The daily reward streak kept by the backend: fetched, advanced after each collected mission,
// reset or completed, one call at a time; and the account link by pass phrase that it needs.
// Every call acts on the signed-in player's own streak (the server takes the caller from the
// session); logged out, no call is made.
class DailyRewardManager : public Singleton<DailyRewardManager> {
public:
    PLATFORM_CLONEABLE(DailyRewardManager)
    DailyRewardManager() = default;
    DailyRewardManager(const DailyRewardManager& other) : Singleton<DailyRewardManager>(other), debugBuild(other.debugBuild) {}

    static constexpr int NUM_DAILY_CHALLENGES = 3;
    static constexpr float kBusyRecheck = 0.2f; // seconds

    using StreakCallback = std::function<void(const std::optional<DailyRewardStreak>&)>;
    Platform::Event<const std::optional<DailyRewardStreak>&> OnStreakUpdated;
    std::optional<DailyRewardStreak> currentRewardStreak;
    bool isUpdatingStreak = false;
    bool isInit = false;
    bool debugBuild = false; // sends "streakId" with fetch and update

    // The engine's manager: the registered one, else one found in the scene, else a new one.
    static DailyRewardManager* Get();

    void OnCreate() override;

    void GetCurrentDailyRewards(StreakCallback callback);
    void UpdateDailyRewardStreak();
    void ResetCurrentRewardStreak();
    void CompleteDayForRewardStreak();
    bool GetUpdateState() const { return !isUpdatingStreak; }
    void LoginWithMerrowin(const std::string& passphrase, std::function<void(bool)> callback);

    int calls = 0; // backend calls made (tests and diagnostics)

private:
    enum class Operation { Fetch, Update, Reset, CompleteDay };
    Platform::Routine Run(Operation op, StreakCallback callback);
    Platform::Routine Link(std::string passphrase, std::function<void(bool)> callback);
    bool CanCall() const;
};
