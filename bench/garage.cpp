// The garage display's per-frame question "did the shown profile change?", asked of the starter
// car with an engine preview laid over it: the full answer (copy the source with its previews,
// then the four change tests against the copy the car was built from) against the change key
// the display uses (a hash of what those tests read). Both run in one program on the shipped
// content; compare within one run (--benchmark_repetitions=5).
#include <benchmark/benchmark.h>

#include <memory>

#include "catalogue/GameContent.h"
#include "catalogue/PlayerManager.h"
#include "catalogue/garage/GarageCarTracker.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "profile/CarProfile.h"
#include "profile/ProfileSave.h"
#include "profile/ProfileServices.h"

namespace {

struct Garage {
    Garage() {
        Platform::Log::SetConsoleEnabled(false);
        engine = std::make_unique<Platform::Engine>();
        content = GameContent::Load();
        content->Install();
        profile = ProfileSave::CreateDefault();
        ProfileSave::SetLive(profile);
        tracker._cprSourceCarProfile = profile->GetCar(-1);
        tracker._bApplyTempEngineSettings = true;
        tracker._strTempEngineName = "03_Hatch_Engine_I4T";
        tracker._fTempEngineUpgradeLevel = 0.5f;
        tracker.UpdateSpawnedCar();
    }
    std::unique_ptr<Platform::Engine> engine;
    std::unique_ptr<GameContent> content;
    std::shared_ptr<ProfileSave> profile;
    GarageCarTracker tracker;
};

Garage& World() {
    static Garage garage;
    return garage;
}

// What each frame cost before the key: a copy and the four tests, all false here.
void CloneAndDiff(benchmark::State& state) {
    auto& g = World();
    for (auto _ : state) {
        auto m = g.tracker.GetModifiedCarProfile();
        const auto& s = g.tracker._crpSpawnedCarProfile;
        bool changed = GarageCarTracker::CheckForChangeInCarCarChassis(m, s) ||
                       GarageCarTracker::CheckForChangeInCarEngeine(m, s) || g.tracker.CheckForChangeInCarSkin(m, s) ||
                       g.tracker.CheckForChangesInCarWheels(m, s);
        benchmark::DoNotOptimize(changed);
    }
}
BENCHMARK(CloneAndDiff);

void ChangeKey(benchmark::State& state) {
    auto& g = World();
    for (auto _ : state) {
        bool changed = g.tracker.MayHaveChanged();
        benchmark::DoNotOptimize(changed);
    }
}
BENCHMARK(ChangeKey);

// The display's whole per-frame update of an unchanged car.
void UpdateUnchanged(benchmark::State& state) {
    auto& g = World();
    for (auto _ : state) g.tracker.UpdateSpawnedCar();
}
BENCHMARK(UpdateUnchanged);

} // namespace

BENCHMARK_MAIN();
