/*
 * Fetches the day's free test-drive car and counts the tries used on it. Init restores the last
 * stored car, day and tries, then starts a routine that waits for the deal source, asks for
 * today's deal and resets the count when car or day has changed. promoDriveAvaliable and
 * GetTestDriveCar work from the fetched deal, and UseUpATestRun stores each try. The in-memory
 * deal source and its JSON loader live here too.
 */
#include "catalogue/store/TestDriveManager.h"

#include <charconv>
#include <cstdio>

#include "catalogue/UnlockableItemTracker.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/StoredSettings.h"
#include "profile/CarProfile.h"
#include "profile/ProfileServices.h"

#include <nlohmann/json.hpp>

using Platform::Log;

namespace {

constexpr const char* kTag = "[TestDriveManager] ";
// Null until SetCurrent is called; the fetch routine keeps waiting while it is.
TestDriveDealSource* s_source = nullptr;

// The time of day is dropped, so two values on the same local day have equal ticks.
DateTime Today() { return ProfileServices::LocalNow().Date(); }

// Keeps empty pieces: an empty text gives one empty piece, which Init rejects because it needs
// three.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
        parts.push_back(text.substr(start, comma - start));
    parts.push_back(text.substr(start));
    return parts;
}

int ParseInt(const std::string& text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "12" gives 12, while "12x", an empty text or an overflowing
    // value gives 0.
    return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

} // namespace

TestDriveDealSource* TestDriveDealSource::Current() { return s_source; }
void TestDriveDealSource::SetCurrent(TestDriveDealSource* source) { s_source = source; }

std::shared_ptr<TestDriveDealQuery> MemoryTestDriveDeals::FindFirstOfDay(const DateTime& day, std::string& error) {
    if (failQueries) {
        error = "backend unavailable";
        return nullptr;
    }
    auto query = std::make_shared<TestDriveDealQuery>();
    query->done = true;
    // Listed deals win over the rotation, and the first of several on one day is taken.
    for (const auto& deal : deals)
        if (deal.dateOfTestRun.Date().Ticks() == day.Date().Ticks()) {
            query->deal = deal;
            return query;
        }
    if (!rotation.empty()) {
        const int64_t dayNumber = day.Ticks() / TimeSpan::TicksPerDay;
        // With 3 entries, day number 10 picks index 10 % 3 = 1 and day 11 picks index 2, so the
        // cars cycle daily.
        query->deal = rotation[static_cast<size_t>(dayNumber % static_cast<int64_t>(rotation.size()))];
        // The entry's own date is overwritten on the copy, because promoDriveAvaliable compares it
        // with today.
        query->deal->dateOfTestRun = day.Date();
    }
    return query;
}

std::unique_ptr<MemoryTestDriveDeals> MemoryTestDriveDeals::FromDataAsset(const std::string& path) {
    auto json = Platform::Resources::LoadJson(path);
    if (!json || !json->is_object() || !json->contains("rotation") || !(*json)["rotation"].is_array()) {
        Log::Error(std::string(kTag) + "no test-drive rotation in " + path);
        return nullptr;
    }
    auto source = std::make_unique<MemoryTestDriveDeals>();
    for (const auto& entry : (*json)["rotation"]) {
        // A missing key falls back to a JSON null, which fails the type test, so absent and
        // mistyped values are refused alike. A bad entry is skipped and the rest still load.
        if (!entry.is_object() || !entry.value("carName", nlohmann::json()).is_string() ||
            !entry.value("levelName", nlohmann::json()).is_string() ||
            !entry.value("numberOfRetries", nlohmann::json()).is_number_integer()) {
            Log::Error(std::string(kTag) + "test-drive entry refused in " + path + ": " + entry.dump());
            continue;
        }
        TestDriveDeal deal;
        deal.carName = entry["carName"].get<std::string>();
        deal.levelName = entry["levelName"].get<std::string>();
        // A negative count becomes 0, which means the deal is never offered.
        deal.numberOfRetries = std::max(0, entry["numberOfRetries"].get<int>());
        source->rotation.push_back(std::move(deal));
    }
    return source;
}

std::string TestDriveManager::IsoDay(const DateTime& day) {
    char text[16];
    // Four, two and two padded digits give the ten characters ParseIsoDay expects.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.Year(), day.Month(), day.Day());
    return text;
}

std::optional<DateTime> TestDriveManager::ParseIsoDay(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    int parts[3] = {};
    const std::pair<size_t, size_t> spans[3] = {{0, 4}, {5, 2}, {8, 2}};
    for (int i = 0; i < 3; ++i) {
        const char* begin = text.data() + spans[i].first;
        auto [end, ec] = std::from_chars(begin, begin + spans[i].second, parts[i]);
        // Each span must be consumed to its end: "1a" in the month stops after one character and
        // is refused.
        if (ec != std::errc() || end != begin + spans[i].second) return std::nullopt;
    }
    return DateTime::FromParts(parts[0], parts[1], parts[2]);
}

void TestDriveManager::Init() {
    const auto parts = Split(Platform::StoredSettings::GetString(kStoredKey, ""));
    if (parts.size() >= 3) {
        // The car name comes first; the day and the tries are always the last two pieces.
        previousCar = parts[0];
        // A car name may itself contain commas. With the pieces A, B, day, 2 the loop runs for i =
        // 1 only and rebuilds "A,B".
        for (size_t i = 1; i + 2 < parts.size(); ++i) previousCar += "," + parts[i];
        // An unreadable day becomes the minimum date, which cannot match today, so the fetch
        // starts a new count.
        previousRun = ParseIsoDay(parts[parts.size() - 2]).value_or(DateTime::MinValue());
        retriesUsed = ParseInt(parts.back());
    }
    // Must come after the stored record is read, since the routine compares the new deal with it.
    StartRoutine(FetchCarForTestDrive());
    Platform::SceneObject::KeepAcrossLoads(&Object());
}

Platform::Routine TestDriveManager::FetchCarForTestDrive() {
    const std::function<bool()> ready = [] { return s_source && s_source->IsInitialized(); };
    co_await Platform::Wait::Until(ready);
    std::string error;
    auto query = s_source->FindFirstOfDay(Today(), error);
    if (!query) {
        Log::Error(std::string(kTag) + "counld't retrieve test drive due to " + error);
        // Marks the fetch as finished, not as successful; failures set it too.
        m_fetchDone = true;
        co_return;
    }
    // Capturing the shared pointer by value keeps the query alive while the routine is suspended.
    const std::function<bool()> arrived = [query] { return query->done; };
    co_await Platform::Wait::Until(arrived);
    m_fetchDone = true;
    if (!query->error.empty()) {
        Log::Error(std::string(kTag) + query->error);
        co_return;
    }
    if (!query->deal || query->deal->carName.empty()) {
        Log::Error(std::string(kTag) + "failed to get result");
        // An empty name makes promoDriveAvaliable false and GetTestDriveCar null.
        carForTestDrive.clear();
        co_return;
    }
    carForTestDrive = query->deal->carName;
    levelToTestOn = query->deal->levelName;
    numberOfRetries = query->deal->numberOfRetries;
    dateOfTestRun = query->deal->dateOfTestRun;
    cloudUpdated = true;
    // The same car on the same day keeps the tries restored by Init, so restarting the game does
    // not hand them back. Store writes the deal fields, which is why they are assigned above
    // first.
    if (previousCar != carForTestDrive || previousRun.Date().Ticks() != Today().Ticks()) {
        Store(0);
        retriesUsed = 0;
    }
}

bool TestDriveManager::promoDriveAvaliable() const {
    if (carForTestDrive.empty()) return false;
    // With 3 tries allowed, used counts 0 to 2 pass and 3 does not.
    if (Today().Ticks() != dateOfTestRun.Date().Ticks() || retriesUsed >= numberOfRetries) return false;
    auto* tracker = UnlockableItemTracker::Active();
    auto item = tracker ? tracker->RetrieveCarUnlockByCarGivenName(carForTestDrive) : nullptr;
    // A car the catalogue does not know, or one already owned, is not offered.
    return item && !item->DoesPlayerOwnCar();
}

void TestDriveManager::UseUpATestRun() {
    ++retriesUsed;
    // Stored straight away, so the next Init reads the try as used.
    Store(retriesUsed);
}

void TestDriveManager::Store(int tries) const {
    Platform::StoredSettings::SetString(kStoredKey,
                                        carForTestDrive + "," + IsoDay(dateOfTestRun.Date()) + "," + std::to_string(tries));
}

std::shared_ptr<CarProfile> TestDriveManager::GetTestDriveCar() const {
    auto* tracker = UnlockableItemTracker::Active();
    auto item = tracker && !carForTestDrive.empty() ? tracker->RetrieveCarUnlockByCarGivenName(carForTestDrive) : nullptr;
    auto setup = item ? item->GetSetupCarProfileForItem() : nullptr;
    // Callers get a clone rather than the item's own setup profile, or null if any lookup fails.
    return setup ? setup->Clone() : nullptr;
}
