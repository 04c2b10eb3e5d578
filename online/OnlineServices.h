#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "core/Singleton.h"
#include "online/BackendClient.h"
#include "online/ParseRecords.h"
#include "platform/engine/Routine.h"

// The backend-corrected clock: tournament rounds are timed with it.
class ServerTime : public Singleton<ServerTime> {
public:
    PLATFORM_CLONEABLE(ServerTime)
    ServerTime() = default;
    ServerTime(const ServerTime& other) : Singleton<ServerTime>(other) {}
    TimeSpan Offset = TimeSpan::Zero();

    void OnCreate() override;
    void OnStart() override;
    void OnPause(bool paused) override;
    void OnDestroy() override;

    // Device UTC now plus Offset.
    static DateTime Now();
    void SyncTime();

    int syncCount = 0; // replies applied (tests and diagnostics)

private:
    Platform::Routine Sync();
};

// Store discounts from the backend, applied to the catalogue's priced items.
class DiscountFetcher : public Singleton<DiscountFetcher> {
public:
    PLATFORM_CLONEABLE(DiscountFetcher)
    DiscountFetcher() = default;
    DiscountFetcher(const DiscountFetcher& other) : Singleton<DiscountFetcher>(other) {}
    std::vector<Discount> Discounts;
    bool Refresh = false;

    // The store screen's part: whether it exists (the list is applied once it does) and the
    // colour update of its labels. Without a store screen in the game the catalogue itself is
    // the store: the list is applied as soon as the catalogue is there.
    static std::function<bool()>& StoreStateExists();
    static std::function<void()>& UpdateLabelColors();

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnPause(bool paused) override;
    void OnDestroy() override;

    void UpdateStore();
    // A server percentage as the store may use it: 0..100.
    static int ClampPercentage(int percentage);

    int fetchCount = 0; // replies applied (tests and diagnostics)

private:
    Platform::Routine FetchDiscounts();
};

// Starts the engine's gaming services at start-up; the intro waits for IsInitialized at most
// kStartUpWait seconds and then goes on without them.
class GamingServicesStarter : public Platform::Component {
public:
    PLATFORM_CLONEABLE(GamingServicesStarter)
    GamingServicesStarter() = default;
    GamingServicesStarter(const GamingServicesStarter&) = default;
    static constexpr float kStartUpWait = 10.0f;
    // The environment is the build's: production in release builds, development otherwise.
    static const char* Environment();
    static bool& IsInitialized();
    // The engine's initialisation: true on success; set by tests and by the platform layer.
    static std::function<bool(const std::string& environment, std::string& error)>& Initialize();

    void OnStart() override;
};

namespace Tavik::Util {
// Whether the internet (the backend, here) answers: an HTTPS (or the game's own server) GET
// with a time-out on the worker thread; the callback runs on the main loop. No frame waits.
class InternetChecker {
public:
    static void CheckForInternetConnection(std::function<void(bool)> callback);
    // The answer of the last check (true until one fails).
    static bool LastResult();
};
} // namespace Tavik::Util
