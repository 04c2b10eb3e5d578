/*
 * Fetches a discount and an announcement record at start-up, applies them, and reports player and
 * match events to analytics. Init starts one routine per record; each waits for the backend, then
 * passes the first result to the singleton that uses it, if that exists by then. The discount sets
 * what GetEntryCost returns. The announcement must pass several checks before it reaches the
 * panels, and stored settings remember what was shown and whether Clickthrough saw the player
 * follow it.
 */
#include "online/SondriOnlineData.h"

#include <cstdlib>

#include "online/BackendClient.h"
#include "platform/engine/Clock.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/StoredSettings.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Label.h"
#include "profile/CarProfile.h"
#include "profile/ProfileSave.h"
#include "ui/tweens/CalloutPanel.h"

using nlohmann::json;

namespace Sondri {

// OnlineDataManager ----------------------------------------------------------------------------

void OnlineDataManager::Init()
{
    StartRoutine(FetchOnlineData<MultiplayerEntryDiscount>([](const MultiplayerEntryDiscount& r) {
        if (SondriMultiplayer* m = SondriMultiplayer::Instance()) m->OnRetrieveDiscount(r);
    }));
    StartRoutine(FetchOnlineData<SondriAnnouncementObject>([](const SondriAnnouncementObject& r) {
        if (SondriAnnouncements* a = SondriAnnouncements::Instance()) a->OnRetrieveData(r);
    }));
}

// Both arguments are taken by value because the coroutine goes on after its caller has returned.
// Each path that ends the routine raises fetchesDone once, before any callback runs.
Platform::Routine OnlineDataManager::Fetch(std::string className, std::function<void(const json&)> callback)
{
    const std::function<bool()> ready = [] { return BackendClient::Instance() && BackendClient::Instance()->IsInitialized(); };
    co_await Platform::Wait::Until(ready);
    // Looked up again after the wait, as the routine resumes in a later step than the one that
    // began it.
    BackendClient* backend = BackendClient::Instance();
    auto task = backend ? backend->Query(className, json::object(), 1) : nullptr;
    if (!task) {
        Platform::Log::Error("OnlineDataManager | Couldn't retrieve data due to no backend client");
        ++fetchesDone;
        co_return;
    }
    // The copy of the shared pointer keeps the task alive for as long as the condition is polled.
    const std::function<bool()> done = [task] { return task->IsCompleted; };
    co_await Platform::Wait::Until(done);
    ++fetchesDone;
    if (task->IsFaulted || task->IsCanceled) {
        Platform::Log::Error("OnlineDataManager | IsFaulted: " + (task->InnerErrors.empty() ? std::string("cancelled") : task->InnerErrors.front()));
        co_return;
    }
    // A reply that is not an object yields end(), so it takes the same way out as one without
    // "results". The checks below run left to right, and each makes the next one valid: element 0
    // is read only from a non-empty array.
    auto results = task->Result.is_object() ? task->Result.find("results") : task->Result.end();
    if (results != task->Result.end() && results->is_array() && !results->empty() && (*results)[0].is_object()) {
        callback((*results)[0]);
        co_return;
    }
    Platform::Log::Warning("OnlineDataManager | Failed to get result");
}

// SondriMultiplayer ----------------------------------------------------------------------------

int SondriMultiplayer::GetEntryCost() const
{
    // Dividing by the ticks of a day drops the time, so both end dates count in full: a discount
    // from the 3rd at 18:00 to the 5th at 09:00 holds from the start of the 3rd to the end of the
    // 5th. A missing date leaves its side open.
    const std::int64_t today = Platform::Clock::LocalNowTicks() / TimeSpan::TicksPerDay;
    const bool before = discountDateStart && today < discountDateStart->Ticks() / TimeSpan::TicksPerDay;
    const bool after = discountDateEnd && today > discountDateEnd->Ticks() / TimeSpan::TicksPerDay;
    return before || after ? 10 : discountEntryCost;
}

void SondriMultiplayer::OnRetrieveDiscount(const MultiplayerEntryDiscount& record)
{
    // A negative value is held at 0, so the entry cost cannot turn into a payment.
    discountEntryCost = record.discountValue < 0 ? 0 : record.discountValue;
    discountDateStart = record.dateStart;
    discountDateEnd = record.dateEnd;
}

// SondriAnnouncements --------------------------------------------------------------------------

std::int64_t SondriAnnouncements::LocalDay(std::int64_t utcTicks)
{
    // The current offset from UTC is applied to any time given, past ones too. With an offset of
    // two hours, 23:30 UTC on day 100 falls on local day 101.
    const std::int64_t offset = Platform::Clock::LocalNowTicks() - Platform::Clock::UtcNowTicks();
    return (utcTicks + offset - DateTime::UnixEpochTicks) / TimeSpan::TicksPerDay;
}

void SondriAnnouncements::OnRetrieveData(const SondriAnnouncementObject& record)
{
    const std::int64_t today = LocalDay(Platform::Clock::UtcNowTicks());
    // A record without an update time counts as updated today and so passes the age check.
    const std::int64_t updated = record.updatedAt ? LocalDay(record.updatedAt->Ticks()) : today;
    if (record.description.find_first_not_of(" \t\r\n") == std::string::npos) return;
    // With a cooldown of 3, a record updated on day 100 is accepted through day 104 and dropped
    // from day 105.
    if (today - updated > record.cooldownDays + 1) return;
    if (record.itemType != kHeadToHead) return;
    using Platform::StoredSettings;
    // An announcement is known by its type and text together, so a reworded one counts as new. On
    // a first run the stored type is 0, which differs from kHeadToHead, and nothing matches.
    if (StoredSettings::GetInt("AnnPrevType", 0) == record.itemType && StoredSettings::GetString("AnnPrevAnnouncement", "") == record.description) {
        // Seen before: again only once followed and past its cooldown. "AnnPrevDate" holds a
        // day since 1970; a day of the year from older builds is always far from today.
        const std::int64_t shown = StoredSettings::GetInt("AnnPrevDate", 0);
        // With a cooldown of 3, one shown on day 100 and followed may return on day 104, not on
        // day 103. The absolute difference also lets it return when the clock has been set far
        // back.
        if (!(std::llabs(shown - today) > record.cooldownDays && StoredSettings::GetInt("AnnPrevComp", 0) == 1)) return;
    }
    if (menuCalloutPanel) menuCalloutPanel->Activate(record.description);
    if (raceCalloutPanel) raceCalloutPanel->Activate(record.description);
    if (mpAnnDesc) mpAnnDesc->SetText(record.description);
    // Clickthrough does nothing until this is set.
    _activeAnnouncement = record;
    StoredSettings::SetInt("AnnPrevDate", static_cast<int>(today));
    StoredSettings::SetInt("AnnPrevType", record.itemType);
    // Each showing clears the followed mark, so the player has to follow the announcement anew
    // before it can return.
    StoredSettings::SetInt("AnnPrevComp", 0);
    StoredSettings::SetString("AnnPrevAnnouncement", record.description);
}

// Choosing multiplayer while a head-to-head announcement is active marks it as followed, which is
// what lets OnRetrieveData show it again later. Other modes leave the mark and the panels as they
// are.
void SondriAnnouncements::Clickthrough(GameMode targetMode)
{
    if (!_activeAnnouncement || !menuCalloutPanel || !raceCalloutPanel) return;
    if (targetMode != GameMode::MULTIPLAYER || _activeAnnouncement->itemType != kHeadToHead) return;
    Platform::StoredSettings::SetInt("AnnPrevComp", 1);
    menuCalloutPanel->Deactivate();
    raceCalloutPanel->Deactivate();
}

// The copy constructor takes the references over unchanged, so a clone would go on pointing at the
// source's panels and label without this.
void SondriAnnouncements::RemapReferences(const Platform::CloneMap& map)
{
    menuCalloutPanel = map.Remap(menuCalloutPanel);
    raceCalloutPanel = map.Remap(raceCalloutPanel);
    mpAnnDesc = map.Remap(mpAnnDesc);
}

// SondriAnalytics ------------------------------------------------------------------------------

SondriAnalytics::Links& SondriAnalytics::Hooks() { return Platform::PerEngineValue<SondriAnalytics, Links>(); }

namespace {
// Levels are read through the hooks at the moment of the event; a hook that is not installed
// reports 0.
int RepLevel() { return SondriAnalytics::Hooks().repLevel ? SondriAnalytics::Hooks().repLevel() : 0; }
int CarLevel() { return SondriAnalytics::Hooks().carLevel ? SondriAnalytics::Hooks().carLevel() : 0; }

// Shared by the started and completed events, so both carry the same fields. The fee of 0 agrees
// with SondriMultiplayer::EntryCost.
void Match(const char* event, const std::string& mode)
{
    Platform::Analytics::CustomEvent(event, {{"RepLevel", RepLevel()}, {"CarLevel", CarLevel()}, {"EntryFee", 0}, {"GameMode", mode}});
}
} // namespace

void SondriAnalytics::SendPlayerData()
{
    const auto& profile = ProfileSave::Live();
    // Without a live profile no event is sent, rather than one filled with zeros.
    if (!profile) return;
    Platform::Analytics::CustomEvent("PlayerData", {{"ActiveCarType", static_cast<std::int32_t>(profile->GetActiveCarID())},
                                                    {"CarLevel", CarLevel()},
                                                    {"RepLevel", RepLevel()},
                                                    {"CurrencyRegular", profile->GetPlayerMoney()},
                                                    {"CurrencyTickets", profile->GetPlayerRewardPoints()},
                                                    {"OwnedCars", profile->GetNumberOfPlayerCars()},
                                                    {"DoublerReputation", profile->ReputationDoubler},
                                                    {"DoublerCredits", profile->CreditDoubler}});
}

void SondriAnalytics::MultiplayerGameStarted(const std::string& mode) { Match("MultiplayerGameStarted", mode); }
void SondriAnalytics::MultiplayerGameCompleted(const std::string& mode) { Match("MultiplayerGameCompleted", mode); }
void SondriAnalytics::MultiplayerCustomCodeCopy() { Platform::Analytics::CustomEvent("MultiplayerCustomCodeCopy", {}); }

} // namespace Sondri
