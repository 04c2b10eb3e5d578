/*
 * Ties the crowd and the arena's life to the game through callbacks. The scoring hooks look the
 * crowd manager up on each call instead of keeping a pointer, so they follow arena changes and
 * give false, nothing or 0 while no crowd exists. The engine part registers the templates first,
 * then subscribes to scene loads, and each load builds that scene's arena life.
 */
#include "arena/ArenaLinks.h"

#include "arena/ArenaLife.h"
#include "arena/crowd/CrowdManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scenes.h"
#include "scoring/rewards/ScoringHooks.h"

namespace {
struct EngineArenaLinks {
    bool installed = false;
};
// Only the address matters: it identifies the scene-load subscription below, and the value is
// never read.
int g_sceneKey = 0;
} // namespace

void ArenaLinks::InstallGameHooks()
{
    ScoringHooks::crowdExists = [] { return CrowdManager::instance() != nullptr; };
    ScoringHooks::addCrowdExcitement = [](float amount) {
        if (CrowdManager* crowd = CrowdManager::instance()) crowd->AddExcitement(amount);
    };
    ScoringHooks::addCrowdExcitementAt = [](const Platform::Vec3& position, float amount) {
        if (CrowdManager* crowd = CrowdManager::instance()) crowd->AddExcitement(amount, position);
    };
    ScoringHooks::crowdExcitementAverage = [] {
        CrowdManager* crowd = CrowdManager::instance();
        return crowd ? crowd->excitementAverage : 0.0f;
    };
}

void ArenaLinks::RemoveGameHooks()
{
    ScoringHooks::crowdExists = nullptr;
    ScoringHooks::addCrowdExcitement = nullptr;
    ScoringHooks::addCrowdExcitementAt = nullptr;
    ScoringHooks::crowdExcitementAverage = nullptr;
}

void ArenaLinks::InstallEngine()
{
    if (!Platform::Engine::Current()) return;
    ArenaLife::RegisterTemplates();
    auto& state = Platform::PerEngine<EngineArenaLinks>();
    state.installed = true;
    Platform::Scenes::Loaded().Subscribe(&g_sceneKey, [](const std::string& scene, Platform::LoadMode) { ArenaLife::BuildForScene(scene); });
}

bool ArenaLinks::EngineInstalled() { return Platform::PerEngine<EngineArenaLinks>().installed; }
