/*
 * Fills the function slots through which the profile, opponent, analytics and menu code reach the
 * level managers and the achievements service. Install and Remove set and clear slots, while
 * InstallEngine creates the objects that the slots look up on the current engine. The lookups run
 * at call time, so Install may come before InstallEngine; until a manager exists its hook answers
 * none, zero or false. The race prize hook differs: it holds a value read during Install.
 */
#include "progression/ProgressionLinks.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "online/SondriOnlineData.h"
#include "profile/ProfileServices.h"
#include "progression/achievements/VelkorAchievements.h"
#include "progression/analytics/AdvertInitializer.h"
#include "progression/analytics/VelkorAnalytics.h"
#include "progression/levels/CarRepLevelManager.h"
#include "progression/levels/RepLevelManager.h"
#include "progression/streak/DailyRewardManager.h"
#include "progression/streak/UIDailyReward.h"
#include "scoring/race/FreestyleOpponentManager.h"
#include "ui/widgets/UIGameLinks.h"

namespace ProgressionLinks {

namespace {

// "Prizes/RandomRacePrizeConfig"; none (logged) when missing or not whole numbers in order.
std::optional<ProfileHooks::RacePrizeConfig> LoadRacePrizeConfig() {
    auto data = Platform::Resources::LoadJson("Prizes/RandomRacePrizeConfig");
    // A count written as 3.0 fails here because the JSON library holds it as a floating-point
    // number; the decay rate below takes either form.
    const auto whole = [&](const char* key) { return data && data->is_object() && (*data)[key].is_number_integer(); };
    if (!whole("MinRacesBetweenVouchers") || !whole("MaxRacesBetweenVouchers") || !(*data)["RaceNumDecayPerHour"].is_number()) {
        Platform::Log::Error("[ProgressionLinks] race prize config missing or damaged; no race prizes");
        return std::nullopt;
    }
    ProfileHooks::RacePrizeConfig config;
    config.MinRacesBetweenVouchers = (*data)["MinRacesBetweenVouchers"].get<int>();
    config.MaxRacesBetweenVouchers = (*data)["MaxRacesBetweenVouchers"].get<int>();
    config.RaceNumDecayPerHour = (*data)["RaceNumDecayPerHour"].get<float>();
    // Equal bounds pass, so 3 and 3 is a valid range, while 5 and 3 is refused.
    if (config.MinRacesBetweenVouchers < 0 || config.MaxRacesBetweenVouchers < config.MinRacesBetweenVouchers) {
        Platform::Log::Error("[ProgressionLinks] race prize config range is not 0 <= min <= max; no race prizes");
        return std::nullopt;
    }
    return config;
}

} // namespace


void Install() {
    VelkorAnalytics::InstallProfileHooks();
    auto& hooks = ProfileServices::Hooks();
    // None means that no manager exists, which a caller can tell apart from a real level 0.
    hooks.repLevelFromRep = [](float rep) -> std::optional<int> {
        auto* levels = RepLevelManager::Instance();
        if (!levels) return std::nullopt;
        return levels->GetLevelFromRep(rep);
    };
    hooks.carMaxRep = [](std::string_view chassis) -> std::optional<float> {
        auto* cars = CarRepLevelManager::Instance();
        // A missing manager and a chassis without a map both end as a null map, so one test covers
        // the two cases.
        const RepLevelMap* map = cars ? cars->GetRepMap(chassis) : nullptr;
        if (!map) return std::nullopt;
        return map->GetMaxRep();
    };
    // Read once: a project asset that does not change during the run.
    const std::optional<ProfileHooks::RacePrizeConfig> prizeConfig = LoadRacePrizeConfig();
    // The hook keeps its own copy. A failed load is kept as well: the hook answers none until
    // Install runs again.
    hooks.racePrizeConfig = [prizeConfig] { return prizeConfig; };
    FreestyleOpponentManager::repLevels = []() -> std::optional<FreestyleOpponentManager::RepLevels> {
        auto* levels = RepLevelManager::Instance();
        // A manager without levels counts as no manager, so a reader never receives a level count
        // of 0.
        if (!levels || levels->GetMaxLevel() == 0) return std::nullopt;
        // Read once, so that the level and the progress within it come from the same reputation
        // value.
        const float rep = RepLevelManager::GetCurrentRep();
        FreestyleOpponentManager::RepLevels out;
        out.currentLevel = levels->GetLevelFromRep(rep);
        out.levelCount = levels->GetMaxLevel();
        out.maxRep = levels->GetMaxRepLevel();
        out.levelProgress = levels->GetRepLevelProgress(rep);
        return out;
    };
    // The achievements button asks the engine's service; none registered reads as signed out.
    UIGameLinks::isSocialSignedIn = [] { return VelkorAchievements::Get() && VelkorAchievements::IsSocialSignedIn(); };
    UIGameLinks::showAchievements = [] {
        // Looked up at each press, since the service belongs to an engine and may have changed or
        // gone since Install.
        if (VelkorAchievements* achievements = VelkorAchievements::Get()) achievements->ShowNativeAchievemenstUI();
    };
}

// Leaves the slots empty, so code that calls a hook has to test it first. The objects made by
// InstallEngine are not touched.
void Remove() {
    ProfileServices::Hooks().racePrizeConfig = nullptr;
    VelkorAnalytics::RemoveProfileHooks();
    auto& hooks = ProfileServices::Hooks();
    hooks.repLevelFromRep = nullptr;
    hooks.carMaxRep = nullptr;
    FreestyleOpponentManager::repLevels = nullptr;
    UIGameLinks::isSocialSignedIn = nullptr;
    UIGameLinks::showAchievements = nullptr;
}

// Needs a current engine and does nothing without one. Each object is created only if its lookup
// finds none, so a repeated call on the same engine adds no duplicates.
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
    // The daily reward streak and its widget (the missions view shows the template).
    Sondri::SondriAnalytics::Hooks().repLevel = [] { return RepLevelManager::Instance() ? RepLevelManager::Instance()->GetCurrentRepLevel() : 0; };
    // Tests the manager at each call because the hook can outlive the engine it was set for; 0
    // stands for no manager.
    Sondri::SondriAnalytics::Hooks().carLevel = [] { return CarRepLevelManager::Instance() ? CarRepLevelManager::Instance()->GetCarRepLevel() : 0; };
    if (!DailyRewardManager::Instance()) Platform::SceneObject::Create("DailyRewardManager")->AddComponent<DailyRewardManager>();
    UIDailyReward::RegisterTemplate();
    // The platform's achievements, a registry service for the run.
    if (!VelkorAchievements::Get()) {
        auto object = Platform::SceneObject::Create("VelkorAchievements");
        Platform::SceneObject::KeepAcrossLoads(object.get());
        auto achievements = object->AddComponent<VelkorAchievements>();
        // The new component starts with an empty id list. Without this step a sign-in would build
        // an empty achievement table and no progress would be sent.
        achievements->LoadPlatformIDs();
    }
    // The advertising identifier for the analytics' user, asked once per run.
    if (!Platform::SceneObject::FindObjectOfType<AdvertInitializer>(true)) {
        auto object = Platform::SceneObject::Create("AdvertInitializer");
        // Keeping the object lets the search above find it after a scene change; otherwise a later
        // call would create another and repeat the request.
        Platform::SceneObject::KeepAcrossLoads(object.get());
        object->AddComponent<AdvertInitializer>();
    }
}

} // namespace ProgressionLinks
