/*
 * Answers the profile's questions about time, version and catalogue data from one process-wide set
 * of hooks and one catalogue pointer, both function-local statics made on first use. A set hook
 * wins over the platform's own answer, and hooks are looked up on every call, so replacing one
 * takes effect at once.
 */
#include "profile/ProfileServices.h"

#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"

namespace {

const ProfileCatalogue& EmptyCatalogue() {
    static const ProfileCatalogue empty;
    return empty;
}

// Returns the pointer by reference so that SetCatalogue and Reset can assign through it. The
// catalogue is not owned and must outlive its registration.
const ProfileCatalogue*& CataloguePointer() {
    static const ProfileCatalogue* catalogue = nullptr;
    return catalogue;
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

// Ticks that DateTime cannot represent become MinValue instead of an error.
DateTime ProfileServices::TrustedNow() {
    const auto& hook = Hooks().trustedUtcNowTicks;
    const int64_t ticks = hook ? hook() : Platform::Clock::TrustedUtcNowTicks();
    return DateTime::FromTicks(ticks, DateTimeKind::Utc).value_or(DateTime::MinValue());
}

DateTime ProfileServices::LocalNow() {
    const auto& hook = Hooks().localNowTicks;
    const int64_t ticks = hook ? hook() : Platform::Clock::LocalNowTicks();
    return DateTime::FromTicks(ticks, DateTimeKind::Local).value_or(DateTime::MinValue());
}

std::string ProfileServices::ApplicationVersion() {
    const auto& hook = Hooks().applicationVersion;
    return hook ? hook() : Platform::Application::Version();
}
