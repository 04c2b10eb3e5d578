#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/DateTime.h"
#include "core/SondriSingleton.h"
#include "core/gameplay/GameMode.h"
#include "online/ParseRecords.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

class CalloutPanel;
namespace Platform::UI {
class Label;
}

namespace Sondri {

// Fetches the two single records the module needs once the backend client is there.
class OnlineDataManager : public Sondri::Singleton<OnlineDataManager> {
public:
    PLATFORM_CLONEABLE(OnlineDataManager)
    OnlineDataManager() = default;
    OnlineDataManager(const OnlineDataManager& other) : Sondri::Singleton<OnlineDataManager>(other) {}

    // The first record of the class, read into T; the callback is not called without one.
    template <class T>
    Platform::Routine FetchOnlineData(std::function<void(const T&)> callback);

    int fetchesDone = 0; // fetches ended, either way (tests and diagnostics)

protected:
    void Init() override;

private:
    Platform::Routine Fetch(std::string className, std::function<void(const nlohmann::json&)> callback);
};

template <class T>
Platform::Routine OnlineDataManager::FetchOnlineData(std::function<void(const T&)> callback)
{
    return Fetch(T::kClassName, [callback](const nlohmann::json& record) {
        if (callback) callback(T::FromJson(record));
    });
}

// The head-to-head entry discount.
class SondriMultiplayer : public Sondri::Singleton<SondriMultiplayer> {
public:
    PLATFORM_CLONEABLE(SondriMultiplayer)
    SondriMultiplayer() = default;
    SondriMultiplayer(const SondriMultiplayer& other) = default;

    int discountEntryCost = 0;
    std::optional<DateTime> discountDateStart, discountDateEnd;

    // What head-to-head charges: nothing.
    static int EntryCost() { return 0; }
    // 10 outside the discount's dates, the discounted cost within them.
    int GetEntryCost() const;
    void OnRetrieveDiscount(const MultiplayerEntryDiscount& record);

protected:
    void Init() override {}
};

// One server announcement on the menu's and the race screen's callout panels, shown again only
// after the player followed it and its cooldown has passed. Dates are compared as whole days
// since 1970, so a cooldown runs across New Year.
class SondriAnnouncements : public Sondri::Singleton<SondriAnnouncements> {
public:
    PLATFORM_CLONEABLE(SondriAnnouncements)
    SondriAnnouncements() = default;
    SondriAnnouncements(const SondriAnnouncements& other) = default;

    static constexpr int kHeadToHead = 1;
    Platform::Ref<CalloutPanel> menuCalloutPanel, raceCalloutPanel;
    Platform::Ref<Platform::UI::Label> mpAnnDesc;
    std::optional<SondriAnnouncementObject> _activeAnnouncement;

    void OnRetrieveData(const SondriAnnouncementObject& record);
    // Called by the race-type buttons with the chosen mode.
    void Clickthrough(GameMode targetMode);
    // Local days since 1970 of a UTC time.
    static std::int64_t LocalDay(std::int64_t utcTicks);
    void RemapReferences(const Platform::CloneMap& map) override;

protected:
    void Init() override {}
};

// The module's four engine-analytics events.
class SondriAnalytics {
public:
    // What the profile does not hold: the player's and the active car's levels (the
    // progression layer installs them per engine).
    struct Links {
        std::function<int()> repLevel, carLevel;
    };
    static Links& Hooks();

    static void SendPlayerData();
    // "HeadToHeadRandom", "HeadToHeadCompetitive" or "HeadToHeadCustom".
    static void MultiplayerGameStarted(const std::string& mode);
    static void MultiplayerGameCompleted(const std::string& mode);
    static void MultiplayerCustomCodeCopy();
};

} // namespace Sondri
