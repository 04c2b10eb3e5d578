#pragma once

#include <memory>

#include "FakeCatalogue.h"
#include "core/DateTime.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"
#include "profile/ProfileSave.h"
#include "profile/ProfileServices.h"

// Puts the profile's services in a known state for one test and restores them afterwards:
// the standard fake catalogue, a trusted clock standing still at `start`, no live profile,
// no event subscribers, a fixed application version.
class ProfileTestEnvironment {
public:
    static inline const DateTime kStart = *DateTime::FromParts(2024, 3, 1, 12, 0, 0, 0, DateTimeKind::Utc);

    explicit ProfileTestEnvironment(std::unique_ptr<FakeCatalogue> catalogue = FakeCatalogue::Standard())
        : m_catalogue(std::move(catalogue)) {
        Platform::Log::SetConsoleEnabled(false);
        ProfileServices::Reset();
        ProfileServices::SetCatalogue(m_catalogue.get());
        ProfileServices::Hooks().applicationVersion = [] { return std::string("2.4.0"); };
        Platform::Clock::SetFixedNow(kStart.Ticks());
        ClearEvents();
        ProfileSave::SetLive(nullptr);
    }

    ~ProfileTestEnvironment() {
        ProfileSave::SetLive(nullptr);
        ClearEvents();
        ProfileServices::Reset();
        Platform::Clock::Reset();
    }

    ProfileTestEnvironment(const ProfileTestEnvironment&) = delete;
    ProfileTestEnvironment& operator=(const ProfileTestEnvironment&) = delete;

    FakeCatalogue& Catalogue() { return *m_catalogue; }

    static void AdvanceMinutes(double minutes) {
        Platform::Clock::Advance(static_cast<int64_t>(minutes * TimeSpan::TicksPerMinute));
    }
    static DateTime Now() { return ProfileServices::TrustedNow(); }

    // A default profile made live.
    std::shared_ptr<ProfileSave> LiveDefault() {
        auto profile = ProfileSave::CreateDefault();
        ProfileSave::SetLive(profile);
        return profile;
    }

private:
    static void ClearEvents() {
        ProfileSave::OnMoneyChange->Clear();
        ProfileSave::OnRewardPointsChange->Clear();
        ProfileSave::OnCarCountChange->Clear();
        ProfileSave::OnRepChange->Clear();
        ProfileSaveEvents::_evtOnActiveCarChange->Clear();
    }

    std::unique_ptr<FakeCatalogue> m_catalogue;
};
