#include "profile/ProfileServices.h"

#include <chrono>

namespace {

const ProfileCatalogue& EmptyCatalogue() {
    static const ProfileCatalogue empty;
    return empty;
}

const ProfileCatalogue*& CataloguePointer() {
    static const ProfileCatalogue* catalogue = nullptr;
    return catalogue;
}

int64_t SystemUtcTicks() {
    using namespace std::chrono;
    const auto since = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    return DateTime::UnixEpochTicks + since * 10;
}

} // namespace

ProfileHooks& ProfileServices::Hooks() {
    static ProfileHooks hooks;
    return hooks;
}

const ProfileCatalogue& ProfileServices::Catalogue() {
    const ProfileCatalogue* catalogue = CataloguePointer();
    return catalogue ? *catalogue : EmptyCatalogue();
}

void ProfileServices::SetCatalogue(const ProfileCatalogue* catalogue) { CataloguePointer() = catalogue; }

void ProfileServices::Reset() {
    Hooks() = ProfileHooks{};
    CataloguePointer() = nullptr;
}

DateTime ProfileServices::TrustedNow() {
    const auto& hook = Hooks().trustedUtcNowTicks;
    const int64_t ticks = hook ? hook() : SystemUtcTicks();
    return DateTime::FromTicks(ticks, DateTimeKind::Utc).value_or(DateTime::MinValue());
}

DateTime ProfileServices::LocalNow() {
    const auto& hook = Hooks().localNowTicks;
    if (!hook) return TrustedNow().ToLocalTime();
    return DateTime::FromTicks(hook(), DateTimeKind::Local).value_or(DateTime::MinValue());
}

std::string ProfileServices::ApplicationVersion() {
    const auto& hook = Hooks().applicationVersion;
    return hook ? hook() : std::string();
}
