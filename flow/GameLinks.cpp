#include "flow/GameLinks.h"

#include <memory>

#include "car/control/CarControl.h"
#include "car/control/CarInputMap.h"
#include "car/control/CarLinks.h"
#include "catalogue/PlayerManager.h"
#include "catalogue/GameContent.h"
#include "profile/save/SaveFlow.h"
#include "profile/save/VelkorSaveSystem.h"
#include "scoring/boosts/CarBoost.h"
#include "scoring/rewards/RewardManager.h"
#include "scoring/rewards/ScoringHooks.h"
#include "scoring/rewards/UIAlertReward.h"
#include "ui/alerts/UIAlertTemplates.h"
#include "ui/states/UIStateTreeLinks.h"
#include "ui/transitions/UIUniversalFade.h"

namespace {

// The save system as the fade sees it.
class FadeSaves final : public IFadeSaveSystem {
public:
    bool IsInitialized() const override { return VelkorSaveSystem::ExistsAndIsInitialized(); }
    void QuickSafeSave() override { VelkorSaveSystem::QuickSafeSave(); }
};

FadeSaves g_fadeSaves;

// The game's content, read once; the profile's catalogue and the unlock checks go through it.
std::unique_ptr<GameContent> g_content;

} // namespace

void InstallGameLinks()
{
    if (!g_content) g_content = GameContent::Load();
    if (g_content) g_content->Install();
    InstallUIStateTreeLinks();
    UIUniversalFade::SetSaveSystem(&g_fadeSaves);
    // The save code's fades are restarts: no quick save of the profile it is replacing.
    SaveFlow::Hooks().fadeToBlack = [](std::function<void()> done) { UIUniversalFade::FadeToBlack(std::move(done), true); };
    // The driving actions and the player's keyboard and pad maps, with their stored remaps.
    CarInputMap::Install();
    // The alert kinds, the move alert among them, and the per-player reward-manager object.
    RegisterUIAlertTemplates();
    RegisterMoveAlertTemplate();
    RegisterRewardManagerTemplate();
    // The scoring follows the players list: whose interface is shown, who plays here.
    ScoringHooks::uiFocusID = [] {
        auto focus = PlayerManager::UIFocus();
        return focus ? focus->ID : -1;
    };
    ScoringHooks::localRewardManager = []() -> RewardManager* {
        auto local = PlayerManager::LocalPlayer();
        return local ? local->Get<RewardManager>(PlayerRole::RewardManager) : nullptr;
    };
    // The car's swipes spend the power-up meter of the manager bound to that car.
    CarLinks::startPowerUp = [](CarControl& control, CarPowerUp kind) {
        if (RewardManager* manager = RewardManager::OfCar(control.m_car.Get()))
            manager->StartPowerUp(kind == CarPowerUp::SlowMotion ? PowerUp::SlowMotion : PowerUp::Nitro);
    };
    CarLinks::isBoosting = [](CarControl& control) {
        Ruvex::RUVEXCar* car = control.m_car.Get();
        CarBoost* boost = car ? car->Object().GetComponentInChildren<CarBoost>(true) : nullptr;
        return boost && boost->isBoosting;
    };
    // Car parts that follow the boosts (the nitro siren).
    CarLinks::subscribeBoosts = [](Platform::SceneObject& car, const void* key, std::function<void(bool, bool)> onBoost) {
        CarBoost* boost = car.GetComponentInChildren<CarBoost>(true);
        if (!boost) return false;
        boost->OnBoostStarted.Subscribe(key, [onBoost](BoostTypeEnum type) { onBoost(true, type == BoostTypeEnum::Nitro); });
        boost->OnBoostEnded.Subscribe(key, [onBoost](BoostTypeEnum type) { onBoost(false, type == BoostTypeEnum::Nitro); });
        return true;
    };
    CarLinks::unsubscribeBoosts = [](Platform::SceneObject& car, const void* key) {
        if (CarBoost* boost = car.GetComponentInChildren<CarBoost>(true)) {
            boost->OnBoostStarted.Unsubscribe(key);
            boost->OnBoostEnded.Unsubscribe(key);
        }
    };
}

void RemoveGameLinks()
{
    if (g_content) g_content->Uninstall();
    if (UIUniversalFade::SaveSystem() == &g_fadeSaves)
        UIUniversalFade::SetSaveSystem(nullptr);
    SaveFlow::Hooks().fadeToBlack = nullptr;
    ScoringHooks::Reset();
    CarLinks::startPowerUp = nullptr;
    CarLinks::isBoosting = nullptr;
    CarLinks::subscribeBoosts = nullptr;
    CarLinks::unsubscribeBoosts = nullptr;
}
