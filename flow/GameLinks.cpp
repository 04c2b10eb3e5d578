#include "flow/GameLinks.h"
#include "flow/OnlineStartup.h"
#include "flow/StartupFlow.h"

#include <cstdint>
#include <memory>
#include <string_view>

#include "arena/cameras/CameraManager.h"
#include "arena/cameras/GarageCamera.h"
#include "arena/cameras/RaceCameraRig.h"
#include "arena/ArenaLinks.h"
#include "car/control/CarControl.h"
#include "car/effects/WheelSmokeKit.h"
#include "car/hud/HudLinks.h"
#include "car/hud/UICarControlManager.h"
#include "car/hud/UIScoreEvent.h"
#include "car/hud/UIShifter.h"
#include "car/hud/UIPowerUpMeter.h"
#include "car/hud/UIDirectionHelper.h"
#include "arena/cameras/CameraBehaviourCar.h"
#include "arena/cameras/CameraManager.h"
#include "arena/crowd/CrowdManager.h"
#include "scoring/challenges/ChallengeManager.h"
#include "car/control/CarInputMap.h"
#include "car/control/CarLinks.h"
#include "catalogue/LevelFactory.h"
#include "catalogue/PlayerManager.h"
#include "catalogue/GameContent.h"
#include "catalogue/UnlockList.h"
#include "profile/save/SaveSourceHandler.h"
#include "profile/legacy/AccountLegacySavedGames.h"
#include "profile/legacy/LegacySaveImport.h"
#include "platform/services/GameServices.h"
#include "catalogue/bundles/AssetBundleManager.h"
#include "catalogue/bundles/AssetBundleTracker.h"
#include "catalogue/garage/GarageAlertManager.h"
#include "catalogue/garage/GarageCarManager.h"
#include "catalogue/store/TestDriveDealSource.h"
#include "car/parts/CarSetup.h"
#include "profile/WorkManager.h"
#include "progression/ProgressionLinks.h"
#include "core/debug/DebugOnlyTools.h"
#include "core/scene/UITaxiWarningPanel.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "profile/ProfileServices.h"
#include "platform/render/Camera.h"
#include "profile/CarProfile.h"
#include "profile/FreestyleStatTracker.h"
#include "profile/ProfileSave.h"
#include "car/parts/CarChassis.h"
#include "profile/save/SaveFlow.h"
#include "profile/save/VelkorSaveSystem.h"
#include "car/blowouts/BlowoutLinks.h"
#include "scoring/boosts/CarBoost.h"
#include "scoring/challenges/ChallengeBuilder.h"
#include "scoring/challenges/ChallengeLinks.h"
#include "scoring/monitor/CarMonitor.h"
#include "scoring/moves/CarMoveMonitor.h"
#include "scoring/moves/ColliderMonitor.h"
#include "scoring/moves/MoveSensors.h"
#include "scoring/race/FreestyleOpponentManager.h"
#include "scoring/race/TimeManager.h"
#include "scoring/rewards/RewardManager.h"
#include "scoring/rewards/ScoringHooks.h"
#include "scoring/rewards/UIAlertReward.h"
#include "ui/alerts/UIAlertTemplates.h"
#include "ui/numbers/UINumber.h"
#include "ui/states/UIStateTreeLinks.h"
#include "ui/transitions/UIUniversalFade.h"
#include "ui/transitions/WarningCloseAndTransittion.h"
#include "ui/widgets/StateChangeUILinks.h"

namespace {

// The older saves' saved game on this platform: the signed-in account's, opened by each client
// (engine) for itself.
class EngineAccountSavedGames final : public LegacySavedGames {
public:
    void Open(std::string_view name, std::function<void(bool)> onOpened, std::function<void(Conflict)> onConflict) override
    {
        Games().Open(name, std::move(onOpened), std::move(onConflict));
    }
    void Read(std::function<void(bool, Bytes)> onRead) override { Games().Read(std::move(onRead)); }
    void Commit(Bytes bytes, std::function<void(bool)> onCommitted) override
    {
        Games().Commit(std::move(bytes), std::move(onCommitted));
    }

private:
    struct OfEngine {
        AccountLegacySavedGames games;
        OfEngine()
        {
            games.userId = [] { return Platform::GameServices::IsSignedIn() ? Platform::GameServices::UserId() : std::string(); };
        }
    };
    static AccountLegacySavedGames& Games() { return Platform::PerEngine<OfEngine>().games; }
};
EngineAccountSavedGames g_accountSavedGames;

// The save system as the fade sees it.
class FadeSaves final : public IFadeSaveSystem {
public:
    bool IsInitialized() const override { return VelkorSaveSystem::ExistsAndIsInitialized(); }
    void QuickSafeSave() override { VelkorSaveSystem::QuickSafeSave(); }
};

// The active profile as the taxi warning sees it.
class TaxiProfile final : public ITaxiWarningProfile {
public:
    bool FindOwnedCarID(std::string_view carType, std::int32_t& uniqueID) const override
    {
        auto save = VelkorSaveSystem::ActiveSaveFile();
        auto car = save ? save->GetCarByType(carType) : nullptr;
        if (!car)
            return false;
        uniqueID = car->UniqueID;
        return true;
    }
    void SetActiveCarID(std::int32_t uniqueID) override
    {
        if (auto save = VelkorSaveSystem::ActiveSaveFile())
            save->SetActiveCarID(uniqueID);
    }
    void QuickSafeSave() override { VelkorSaveSystem::QuickSafeSave(); }
};

// The taxi warning's yes button is a warning button of the UI layer.
Platform::Event<>* WarningButtonClick(Platform::Component& button)
{
    auto* warning = dynamic_cast<WarningCloseAndTransittion*>(&button);
    return warning != nullptr ? &warning->OnButtonClick : nullptr;
}

FadeSaves g_fadeSaves;
FreestyleOpponentSource g_opponents;

// The race set-up's reputation per event star, from the local player's reward manager.
class LocalRewardTable final : public GameplayDataSources::IPlayerRewardTable {
public:
    std::optional<float> ReputationForEventStars(int star) const override
    {
        RewardManager* manager = RewardManager::Local();
        if (!manager || star < 0 || star > 2) return std::nullopt;
        return static_cast<float>(manager->reputationForEventStars[static_cast<std::size_t>(star)]);
    }
};
LocalRewardTable g_rewardTable;

void InstallRaceScreenLinks()
{
    HudLinks::inRaceState = [] {
        for (const char* state : {"InGameIntroState", "InGameCountdownState", "InGamePlayState", "InGameCooldownState", "InGameReplayState",
                                  "MultiPlayerState"})
            if (ScoringHooks::CurrentStateIs(state)) return true;
        return false;
    };
    HudLinks::raceTimerExists = [] { return TimeManager::Instance() != nullptr; };
    HudLinks::raceTimerTime = [] {
        TimeManager* timer = TimeManager::Instance();
        return timer ? timer->timerTime : 0.0f;
    };
    GameplayDataSources::SetFreestyleOpponents(&g_opponents);
    GameplayDataSources::SetPlayerRewardTable(&g_rewardTable);
    // The gauges and the pause panel read the car monitors of the followed and the local car.
    const auto condition = [](const std::shared_ptr<PlayerManager::Player>& player) -> std::optional<CarCondition> {
        CarMonitor* monitor = player ? player->Get<CarMonitor>(PlayerRole::CarMonitor) : nullptr;
        if (!monitor) return std::nullopt;
        CarCondition c;
        c.engineHeat = monitor->engineHeat;
        c.engineWarningHeat = monitor->engineWarningHeat;
        c.startingEngineHeat = monitor->startingEngineHeat;
        c.tyreHeat = monitor->tyreHeat;
        c.tyreWear = monitor->tyreWear;
        c.tyreWarningWear = monitor->tyreWarningWear;
        c.isTyreOnFire = monitor->isTyreOnFire();
        c.tyresBlown = monitor->tyresBlown;
        c.engineBlown = monitor->engineBlown;
        return c;
    };
    HudLinks::focusedCarCondition = [condition] { return condition(PlayerManager::UIFocus()); };
    HudLinks::localCarCondition = [condition] { return condition(PlayerManager::LocalPlayer()); };
    HudLinks::crowdExcitementThreshold = [](float& threshold) {
        auto focus = PlayerManager::UIFocus();
        CarMoveMonitor* moves = focus ? focus->Get<CarMoveMonitor>(PlayerRole::CarMoveMonitor) : nullptr;
        if (!moves) return false;
        threshold = moves->crowdExcitementThreshold;
        return true;
    };
    HudLinks::timeScaleShiftRunning = [] {
        TimeManager* timer = TimeManager::Instance();
        return timer && timer->timeScaleState != TimeScaleState::Null;
    };
    HudLinks::enableCameraTilt = [](bool on) {
        if (CameraManager* cameras = CameraManager::Instance()) cameras->EnableCameraTilt = on;
    };
    HudLinks::crowdExcitement = [](float& average) {
        CrowdManager* crowd = CrowdManager::instance();
        if (!crowd) return false;
        average = crowd->excitementAverage;
        return true;
    };
    HudLinks::challengeDirection = [](Platform::Vec3& forward) {
        ChallengeManager* challenge = ChallengeManager::Instance();
        Platform::SceneObject* helper = challenge ? challenge->HelperTransform.Get() : nullptr;
        if (!helper) return false;
        forward = helper->GetTransform().Forward();
        return true;
    };
    // The challenge arrow follows its challenge's events and the car cameras that ask for it.
    UIDirectionHelper::attach = [](UIDirectionHelper& arrow) {
        Platform::Ref<UIDirectionHelper> ref(&arrow);
        ChallengeManager::OnChallengeInitialize->Subscribe(&arrow, [ref] { if (ref) ref.Get()->Initialize(); });
        ChallengeManager::OnShowDirectionHelper->Subscribe(&arrow, [ref] { if (ref) ref.Get()->ShowDirectionHelper(); });
        ChallengeManager::OnHideDirectionHelper->Subscribe(&arrow, [ref] { if (ref) ref.Get()->HideDirectionHelper(); });
        if (CameraManager* cameras = CameraManager::Instance())
            cameras->OnCameraChange.Subscribe(&arrow, [ref](CameraBehaviour* behaviour) {
                if (auto* car = dynamic_cast<CameraBehaviourCar*>(behaviour); car && ref) ref.Get()->UpdateVisibility(car->UseAltDirectionHelper);
            });
    };
    UIDirectionHelper::detach = [](UIDirectionHelper& arrow) {
        ChallengeManager::OnChallengeInitialize->Unsubscribe(&arrow);
        ChallengeManager::OnShowDirectionHelper->Unsubscribe(&arrow);
        ChallengeManager::OnHideDirectionHelper->Unsubscribe(&arrow);
        if (CameraManager* cameras = CameraManager::Instance()) cameras->OnCameraChange.Unsubscribe(&arrow);
    };
}
TaxiProfile g_taxiProfile;

#if VEVOZER_DEBUG_TOOLS_ENABLED
// The live profile as the debug tools poke it. The reputation widgets are not built yet, so
// there is nothing on screen to refresh.
class DebugEconomy final : public IDebugEconomy {
public:
    float GetPlayerRep() const override { return Live() ? Live()->GetPlayerRep() : 0.0f; }
    void SetPlayerRep(float value) override
    {
        if (Live())
            Live()->SetPlayerRep(value);
    }
    float GetPlayerMoney() const override { return Live() ? Live()->GetPlayerMoney() : 0.0f; }
    void SetPlayerMoney(float value) override
    {
        if (Live())
            Live()->SetPlayerMoney(value);
    }
    float GetWinLossRatio() const override { return FreestyleStatTracker::GetWinLossRatio(); }
    float GetAverageScore() const override { return FreestyleStatTracker::GetAverageScore(); }
    void FillResults(float winLossRatio, float averageScore) override
    {
        FreestyleStatTracker::FillResults(winLossRatio, averageScore);
    }
    void AddMoney(float amount) override
    {
        if (Live())
            Live()->AddMoney(amount);
    }
    void AddPlayerRep(float amount, bool toActiveCar) override
    {
        if (Live())
            Live()->AddPlayerRep(amount, toActiveCar);
    }
    void AddCarRep(float amount) override
    {
        if (Live())
            Live()->AddCarRep(amount);
    }
    void UpdateReputationUI(bool, bool, bool) override {}

private:
    static const std::shared_ptr<ProfileSave>& Live() { return ProfileSave::Live(); }
};

DebugEconomy g_debugEconomy;
#endif

// The game's content, read once; the profile's catalogue and the unlock checks go through it.
std::unique_ptr<GameContent> g_content;
// The day's test-drive deals until the online backend serves them.
std::unique_ptr<MemoryTestDriveDeals> g_testDrives;

// The garage scene's shown car with its work-complete alerts, on one parking spot; the garage
// scene places a copy and sets its spots and blown-tyre panel.
void RegisterGarageTemplates()
{
    Platform::Resources::RegisterTemplate(kGarageDisplayTemplate, [](Platform::SceneObject& root) {
        auto spot = Platform::SceneObject::Create("ParkingSpot_0", &root);
        auto manager = root.AddComponent<GarageCarManager>();
        manager->_trnParkingSpots.emplace_back(spot.get());
        root.AddComponent<GarageAlertManager>();
    });
    // The downloadable bundles' bookkeeping; no flow of the game downloads bundles yet.
    Platform::Resources::RegisterTemplate(kAssetBundlesTemplate, [](Platform::SceneObject& root) {
        root.AddComponent<AssetBundleManager>();
        root.AddComponent<AssetBundleTracker>();
    });
}

} // namespace

void InstallEngineLinks()
{
    if (!Platform::Engine::Current()) return;
    if (g_content) g_content->RegisterWithEngine();
    // The alert kinds, the move alert among them, and the per-player reward-manager object.
    RegisterUIAlertTemplates();
    RegisterMoveAlertTemplate();
    RegisterRewardManagerTemplate();
    // The car monitor and the move detection every built car carries.
    RegisterCarMonitorTemplate();
    RegisterCarMoveMonitorTemplate();
    RegisterGarageTemplates();
    // Due garage work finishes into receipts every frame of every engine.
    WorkManager::ActiveWorkManager();
    // The catalogue's unlock event is heard (and logged) in every engine.
    ItemUnlockListener::EnsureForEngine();
    // Going to the background or closing the window saves at once.
    SaveSourceHandlerComponent::Current();
    // The race scene's cameras.
    RaceCameraRig::Register();
    // The arena's templates, and each arena's crowd, props and effects when its scene loads.
    ArenaLinks::InstallEngine();
    // The player's and the cars' reputation levels.
    ProgressionLinks::InstallEngine();
    // The tyre-smoke and grass emitters every dressed car is fitted with.
    WheelSmokeKit::RegisterTemplates();
    // The online managers, made once the game leaves the intro while a backend is set.
    InstallOnlineEngineLinks();
    // The start-up's scenes: the permission step and the state tree from the intro on.
    StartupScenes::Register();
}

void InstallGameLinks()
{
    if (!g_content) g_content = GameContent::Load();
    if (g_content) g_content->Install();
    // The game's engines are made after start-up: each gets its templates as it is built.
    InstallEngineLinks();
    Platform::Engine::AddStartHook(&g_content, [] { InstallEngineLinks(); });
    // The import of older saves reads the signed-in account's saved game.
    LegacySaveImport::PlatformLinks().savedGames = &g_accountSavedGames;
    // Challenge levels get their tasks built into their templates; the direction helper hides
    // under the car cameras that show their own.
    ChallengeBuilder::Install();
    ChallengeLinks::subscribeCameraChange = [](const void* key, ChallengeLinks::CameraChange handler) {
        if (CameraManager* cameras = CameraManager::Instance())
            cameras->OnCameraChange.Subscribe(key, [handler](CameraBehaviour* behaviour) {
                auto* car = dynamic_cast<CameraBehaviourCar*>(behaviour);
                handler(car != nullptr, car && car->UseAltDirectionHelper);
            });
    };
    ChallengeLinks::unsubscribeCameraChange = [](const void* key) {
        if (CameraManager* cameras = CameraManager::Instance()) cameras->OnCameraChange.Unsubscribe(key);
    };
    // Each registered car's reward manager is bound to that car.
    PlayerManager::rewardManagerMade = [](PlayerManager::Player& player, Platform::SceneObject& object) {
        if (auto* manager = object.GetComponent<RewardManager>()) manager->SetCar(player.car.Get());
    };
    // Every chassis carries its crash and close-call sensors, its blow-out managers and its
    // boosts (the nitro power-up), which fail when the body crashes.
    CarFactory::chassisParts = [](const ChassisAsset&, Platform::SceneObject& root) {
        AddMoveSensors(root);
        if (!root.GetComponentInChildren<CarBoost>(true))
            root.AddComponent<CarBoost>()->colliderMonitor = Platform::Ref<ColliderMonitor>(root.GetComponent<ColliderMonitor>());
    };
    // A blown engine ends the race through the timer, saves, and thrills the crowd.
    BlowoutLinks::stopRaceTimer = [](float delay) {
        if (TimeManager* timer = TimeManager::Instance()) timer->TimerStop(delay);
    };
    BlowoutLinks::addCrowdExcitement = [](float amount) {
        if (ScoringHooks::CrowdExists() && ScoringHooks::addCrowdExcitement) ScoringHooks::addCrowdExcitement(amount);
    };
    ProgressionLinks::Install();
    // Race results are recorded on the level being played.
    ProfileServices::Hooks().levelToLoad = [] { return LevelFactory::GetLastLevelName(); };
    // The garage's shown car takes its set-up modes through the car's own CarSetup.
    GarageCarTracker::applyCarSetup = [](Platform::SceneObject& car, CarSetupType type) {
        auto* setup = car.GetComponentInChildren<CarSetup>(true);
        if (setup) setup->SetupType(type);
        return setup != nullptr;
    };
    if (!g_testDrives) g_testDrives = MemoryTestDriveDeals::FromDataAsset("Online/TestDriveDeals");
    TestDriveDealSource::SetCurrent(g_testDrives.get());
    InstallUIStateTreeLinks();
    StateChangeUILinks::Install();
    UIUniversalFade::SetSaveSystem(&g_fadeSaves);
    // The save code's fades are restarts: no quick save of the profile it is replacing.
    SaveFlow::Hooks().fadeToBlack = [](std::function<void()> done) { UIUniversalFade::FadeToBlack(std::move(done), true); };
    // The driving actions and the player's keyboard and pad maps, with their stored remaps.
    CarInputMap::Install();
    // The scoring's crowd excitement goes to the loaded arena's crowd.
    ArenaLinks::InstallGameHooks();
    // The car's swipes spend the power-up meter of the manager bound to that car.
    CarLinks::startPowerUp = [](CarControl& control, PowerUp kind) {
        if (RewardManager* manager = RewardManager::OfCar(control.m_car.Get())) manager->StartPowerUp(kind);
    };
    // The pad's and keyboard's camera button cycles the race cameras (the manager holds a
    // tournament's first-person rule).
    // The engine sound follows the camera: each behaviour has its own volume factor.
    CarLinks::engineVolumeMultiplier = [](Platform::SceneObject&) {
        CameraManager* cameras = CameraManager::Instance();
        CameraBehaviour* current = cameras ? cameras->CurrentCameraBehaviour.Get() : nullptr;
        return current ? current->CarEngineVolumeMultiplier : 1.0f;
    };
    // The engine bay revs with a finger on the car in the garage.
    CarLinks::garageCarAccelerating = [] { return GarageCamera::CarIsAcelerating.get(); };
    CarLinks::nextDrivingCamera = [](CarControl&) {
        if (CameraManager* cameras = CameraManager::Instance()) cameras->GoToNextDrivingCamera();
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
    UITaxiWarningPanel::SetProfile(&g_taxiProfile);
    UITaxiWarningPanel::SetClickResolver(&WarningButtonClick);
    InstallRaceScreenLinks();
#if VEVOZER_DEBUG_TOOLS_ENABLED
    DebugToolLinks::SetEconomy(&g_debugEconomy);
#endif
}

void RemoveGameLinks()
{
    Platform::Engine::RemoveStartHook(&g_content);
    if (LegacySaveImport::PlatformLinks().savedGames == &g_accountSavedGames) LegacySaveImport::PlatformLinks().savedGames = nullptr;
    if (g_content) g_content->Uninstall();
    PlayerManager::rewardManagerMade = nullptr;
    LevelFactory::buildLevelContent = nullptr;
    ChallengeLinks::Reset();
    CarFactory::chassisParts = nullptr;
    BlowoutLinks::Reset();
    ProgressionLinks::Remove();
    ProfileServices::Hooks().levelToLoad = nullptr;
    GarageCarTracker::applyCarSetup = nullptr;
    if (TestDriveDealSource::Current() == g_testDrives.get()) TestDriveDealSource::SetCurrent(nullptr);
    if (UIUniversalFade::SaveSystem() == &g_fadeSaves)
        UIUniversalFade::SetSaveSystem(nullptr);
    SaveFlow::Hooks().fadeToBlack = nullptr;
    ScoringHooks::Reset();
    CarLinks::startPowerUp = nullptr;
    CarLinks::isBoosting = nullptr;
    CarLinks::nextDrivingCamera = nullptr;
    CarLinks::engineVolumeMultiplier = nullptr;
    CarLinks::garageCarAccelerating = nullptr;
    CarLinks::subscribeBoosts = nullptr;
    CarLinks::unsubscribeBoosts = nullptr;
    HudLinks::Reset();
    UIDirectionHelper::attach = nullptr;
    UIDirectionHelper::detach = nullptr;
    if (GameplayDataSources::FreestyleOpponents() == &g_opponents) GameplayDataSources::SetFreestyleOpponents(nullptr);
    if (GameplayDataSources::PlayerRewardTable() == &g_rewardTable) GameplayDataSources::SetPlayerRewardTable(nullptr);
    StateChangeUILinks::Remove();
    if (UITaxiWarningPanel::Profile() == &g_taxiProfile)
        UITaxiWarningPanel::SetProfile(nullptr);
    UITaxiWarningPanel::SetClickResolver({});
#if VEVOZER_DEBUG_TOOLS_ENABLED
    if (DebugToolLinks::Economy() == &g_debugEconomy)
        DebugToolLinks::SetEconomy(nullptr);
#endif
}
