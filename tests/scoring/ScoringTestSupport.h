#pragma once

#include "core/states/BaseState.h"
#include "catalogue/PlayerManager.h"
#include "core/states/StateTestSupport.h"
#include "flow/race/RaceStates.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/EventCamera.h"
#include "platform/ui/Localization.h"
#include "platform/ui/Panel.h"
#include "scoring/race/TimeManager.h"
#include "scoring/rewards/RewardManager.h"
#include "scoring/rewards/RewardScoring.h"
#include "scoring/rewards/RewardStatistics.h"
#include "scoring/rewards/Rewards.h"
#include "scoring/rewards/ScoringHooks.h"
#include "scoring/rewards/UIAlertReward.h"
#include "ui/alerts/UIAlertAnchor.h"
#include "ui/alerts/UIAlertManager.h"
#include "ui/alerts/UIAlertTemplates.h"
#include "vehicle/scene/RUVEXCar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// The race states the scoring asks about are the game flow's own; the flow has no intro
// state class, so the test makes one under the name the race screen asks for.
class InGameIntroState : public BaseState {
    VEVOZER_STATE(InGameIntroState)
public:
    InGameIntroState() = default;
    InGameIntroState(const InGameIntroState&) = default;
};

// One car's scoring: a bare kit car in the players list with its reward-manager object.
struct ScoredCar {
    std::shared_ptr<Platform::SceneObject> carObject, managerObject;
    Ruvex::RUVEXCar* car = nullptr;
    RewardManager* manager = nullptr;
    RewardScoring* scoring = nullptr;
    RewardStatistics* stats = nullptr;

    ScoredCar(const std::string& name, int playerID)
    {
        Platform::LogCapture quiet; // a car without wheels or body says so
        carObject = Platform::SceneObject::Create(name);
        car = carObject->AddComponent<Ruvex::RUVEXCar>().get();
        auto player = PlayerManager::AddPlayer(carObject.get());
        EXPECT_TRUE(player && player->ID == playerID) << "cars join the players list in the order of their ids";
        managerObject = Platform::SceneObject::Create(name + "RewardManager");
        stats = managerObject->AddComponent<RewardStatistics>().get();
        scoring = managerObject->AddComponent<RewardScoring>().get();
        manager = managerObject->AddComponent<RewardManager>().get();
        manager->SetCar(car);
        if (player) player->rewardManager = Platform::Ref<Platform::Component>(manager);
    }
};

// An engine at a fixed 1/60 s frame with the race states (play current), the alert manager
// and its move-reward anchor; the players list's focus and local player start at player 0.
class ScoringScene : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    ScoringScene()
    {
        Platform::Time::SetTimeScale(1.0f);
        ScoringHooks::Reset();
        Platform::UI::Localization::Reset();
        Platform::UI::EventCamera::ResetState();
        RegisterUIAlertTemplates();
        RegisterMoveAlertTemplate();
        play = tree.Add<InGamePlayState>("Play");
        cooldown = tree.Add<InGameCooldownState>("Cooldown");
        intro = tree.Add<InGameIntroState>("Intro");
        tree.Start(play);
        alertObject = Platform::SceneObject::Create("AlertManager");
        alerts = alertObject->AddComponent<UIAlertManager>().get();
        uiRoot = Platform::SceneObject::Create("UIRoot");
        uiRoot->AddComponent<Platform::UI::Panel>();
        auto anchorObject = Platform::SceneObject::Create("MoveRewardAlertsAnchor", uiRoot.get());
        anchorObject->SetActive(false);
        anchor = anchorObject->AddComponent<UIAlertAnchor>().get();
        anchor->name = "MoveRewardAlerts";
        anchorObject->SetActive(true);
    }
    ~ScoringScene() override
    {
        ScoringHooks::Reset();
        Platform::Time::SetTimeScale(1.0f);
    }

    void Frame(int frames = 1, float dt = kFrame) { engine.RunFrames(frames, dt); }
    void RunFor(float seconds, float dt = kFrame) { engine.RunFor(seconds, dt); }

    Platform::Engine engine;
    StateTest::TreeBuilder tree;
    BaseState* play = nullptr;
    BaseState* cooldown = nullptr;
    BaseState* intro = nullptr;
    std::shared_ptr<Platform::SceneObject> alertObject, uiRoot;
    UIAlertManager* alerts = nullptr;
    UIAlertAnchor* anchor = nullptr;
};

inline std::shared_ptr<RewardSingle> Single(RewardType type, float score, int reputation = 0, int rating = 0)
{
    return std::make_shared<RewardSingle>(type, ToString(type), score, reputation, rating);
}
