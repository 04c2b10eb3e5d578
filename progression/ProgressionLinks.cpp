#include "progression/ProgressionLinks.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "profile/ProfileServices.h"
#include "progression/analytics/VelkorAnalytics.h"
#include "progression/levels/CarRepLevelManager.h"
#include "progression/levels/RepLevelManager.h"
#include "scoring/race/FreestyleOpponentManager.h"

namespace ProgressionLinks {

void Install() {
    VelkorAnalytics::InstallProfileHooks();
    auto& hooks = ProfileServices::Hooks();
    hooks.repLevelFromRep = [](float rep) -> std::optional<int> {
        auto* levels = RepLevelManager::Instance();
        if (!levels) return std::nullopt;
        return levels->GetLevelFromRep(rep);
    };
    hooks.carMaxRep = [](std::string_view chassis) -> std::optional<float> {
        auto* cars = CarRepLevelManager::Instance();
        const RepLevelMap* map = cars ? cars->GetRepMap(chassis) : nullptr;
        if (!map) return std::nullopt;
        return map->GetMaxRep();
    };
    FreestyleOpponentManager::repLevels = []() -> std::optional<FreestyleOpponentManager::RepLevels> {
        auto* levels = RepLevelManager::Instance();
        if (!levels || levels->GetMaxLevel() == 0) return std::nullopt;
        const float rep = RepLevelManager::GetCurrentRep();
        FreestyleOpponentManager::RepLevels out;
        out.currentLevel = levels->GetLevelFromRep(rep);
        out.levelCount = levels->GetMaxLevel();
        out.maxRep = levels->GetMaxRepLevel();
        out.levelProgress = levels->GetRepLevelProgress(rep);
        return out;
    };
}

void Remove() {
    VelkorAnalytics::RemoveProfileHooks();
    auto& hooks = ProfileServices::Hooks();
    hooks.repLevelFromRep = nullptr;
    hooks.carMaxRep = nullptr;
    FreestyleOpponentManager::repLevels = nullptr;
}

void InstallEngine() {
    if (!Platform::Engine::Current()) return;
    if (!RepLevelManager::Instance()) {
        auto object = Platform::SceneObject::Create("RepLevelManager");
        object->AddComponent<RepLevelManager>()->LoadFromResources();
    }
    if (!CarRepLevelManager::Instance()) {
        auto object = Platform::SceneObject::Create("CarRepLevelManager");
        object->AddComponent<CarRepLevelManager>()->LoadFromResources();
    }
}

} // namespace ProgressionLinks
