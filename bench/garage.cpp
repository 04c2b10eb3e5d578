// The garage display's per-frame question "did the shown profile change?", asked of the starter
// car with an engine preview laid over it: the full answer (copy the source with its previews,
// then the four change tests against the copy the car was built from) against the change key
// the display uses (a hash of what those tests read). Both run in one program on the shipped
// content; compare within one run (--benchmark_repetitions=5). Also the catalogue's load with
// many skins, which must grow linearly with their count (it was quadratic: 8,000 in 177 s).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "catalogue/GameContent.h"
#include "catalogue/PlayerManager.h"
#include "catalogue/garage/GarageCarTracker.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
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

// The whole content load with the hatch selling N skins more, from a copy of the shipped files.
void LoadContentWithManySkins(benchmark::State& state) {
    World(); // the engine the other lines use
    namespace fs = std::filesystem;
    const std::string shipped = Platform::Resources::AssetsDirectory();
    const fs::path root = fs::temp_directory_path() / ("vevozer_bench_content_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    fs::copy(fs::path(shipped) / "Content", root / "Content", fs::copy_options::recursive);
    const fs::path hatchFile = root / "Content" / "Cars" / "03_Hatch.json";
    nlohmann::json hatch = nlohmann::json::parse(std::ifstream(hatchFile));
    const nlohmann::json model = hatch["skins"][0];
    for (int i = 0; i < state.range(0); ++i) {
        nlohmann::json skin = model;
        skin["name"] = "03_Hatch_Bench_" + std::to_string(i);
        skin["id"] = 100000 + i;
        skin["item"]["id"] = 200000 + i;
        hatch["skins"].push_back(std::move(skin));
    }
    std::ofstream(hatchFile) << hatch.dump();
    Platform::Resources::SetAssetsDirectory(root.string());
    std::size_t entries = 0;
    for (auto _ : state) {
        auto content = GameContent::Load();
        entries = content ? content->Catalogue.Items().size() : 0;
        benchmark::DoNotOptimize(content);
    }
    Platform::Resources::SetAssetsDirectory(shipped);
    fs::remove_all(root);
    state.counters["entries"] = static_cast<double>(entries);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(LoadContentWithManySkins)->Arg(1000)->Arg(8000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

BENCHMARK_MAIN();
