// The timed-work manager's per-frame pass with 1,000 items on ten cars and the player, none of
// them due: the frame every garage visit pays. The "allocations" counter is the number of
// operator new calls per pass (the program counts them; it must stay 0).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "catalogue/GameContent.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "profile/CarProfile.h"
#include "profile/ProfileSave.h"
#include "profile/WorkItems.h"
#include "profile/WorkManager.h"

namespace {

std::atomic<std::size_t> g_allocations{0};

void* Allocate(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}

// Made once: Google Benchmark calls the function several times, and the content is loaded once
// per program.
struct Garage {
    Garage() {
        Platform::Log::SetConsoleEnabled(false);
        engine = std::make_unique<Platform::Engine>();
        content = GameContent::Load();
        content->Install();
        Platform::Clock::SetFixedNow(Platform::Clock::SystemUtcNowTicks());
        profile = ProfileSave::CreateDefault();
        for (int c = 0; c < 8; ++c) profile->AddCarToPlayer(CarProfile::CreateDefault());
        ProfileSave::SetLive(profile);
        for (int i = 0; i < 1000; ++i) {
            auto item = std::make_shared<EnginePurchaseWorkItem>();
            item->_adcWorkAction = std::make_shared<ActionDescription>(ActionDescription::ActionType::UPGRADE);
            item->SetWorkTimeFromNow(30.0f + static_cast<float>(i));
            if (i % 11 == 10) profile->AddWorkItemToPlayer(item);
            else if (static_cast<std::size_t>(i % 11) < profile->_crpCarProfile.size())
                profile->_crpCarProfile[static_cast<std::size_t>(i % 11)]->AddWorkItem(item);
        }
        manager = WorkManager::ActiveWorkManager();
        engine->RunFrame(0.016f);
    }
    std::unique_ptr<Platform::Engine> engine;
    std::unique_ptr<GameContent> content;
    std::shared_ptr<ProfileSave> profile;
    WorkManager* manager = nullptr;
};

void BM_WorkPassNothingDue(benchmark::State& state) {
    static Garage garage;
    if (garage.profile->_crpCarProfile.size() != 10) {
        state.SkipWithError("the profile did not get ten cars");
        return;
    }
    const std::size_t before = g_allocations.load();
    for (auto _ : state) garage.manager->OnUpdate();
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WorkPassNothingDue);

} // namespace

// Inlined into the library's own new-expressions, malloc and free pair up as they should.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

BENCHMARK_MAIN();
