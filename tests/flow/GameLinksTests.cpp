/*
 * Checks that installing the game's links lets the separate layers reach each other: screen fades
 * and saving, reward scoring, cars, the race screen and the catalogue. Most tests use a fixture
 * that boots a save world, adds a screen fade and installs the links; the two start-up tests make
 * a bare engine and install the links themselves. A test usually acts on one layer, runs frames
 * where the effect takes time, and then reads the other layer's state. The links are global, so
 * whoever installs them also removes them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "flow/GameLinks.h"
#include "ScreenFade.h"
#include "platform/engine/Engine.h"
#include "platform/engine/StoredSettings.h"
#include "platform/input/ControllerInput.h"
#include "platform/input/Input.h"
#include "catalogue/Factories.h"
#include "catalogue/UnlockableItemTracker.h"
#include "scoring/rewards/RewardManager.h"
#include "scoring/rewards/RewardScoring.h"
#include "scoring/rewards/ScoringHooks.h"
#include "profile/CarProfile.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/ui/Panel.h"
#include "platform/engine/Resources.h"
#include "profile/save/SaveWorld.h"
#include "car/control/CarControl.h"
#include "car/control/CarLinks.h"
#include "catalogue/PlayerManager.h"
#include "catalogue/UnlockList.h"
#include "profile/save/SaveSourceHandler.h"
#include "catalogue/UnlockableItemTracker.h"
#include "catalogue/Factories.h"
#include "platform/engine/Log.h"
#include "scoring/race/TimeManager.h"
#include "scoring/rewards/RewardManager.h"
#include "scoring/rewards/RewardScoring.h"
#include "scoring/rewards/RewardStatistics.h"
#include "scoring/rewards/ScoringHooks.h"
#include "scoring/rewards/UIAlertReward.h"
#include "ui/alerts/UIAlertAnchor.h"
#include "ui/alerts/UIAlertManager.h"
#include "ui/transitions/UIUniversalFade.h"

namespace {

using Platform::SceneObject;

// A device with a booted save system and a screen fade, joined by the game's links.
class GameLinks : public ::testing::Test {
protected:
    GameLinks()
    {
        // Fatal assertions cannot be used in a constructor, so a failed boot is only recorded here
        // and the test body still runs.
        EXPECT_TRUE(world.Boot());
        FlowTest::AddScreenFade();
        InstallGameLinks();
        // The fixture's address is the subscription key. The count lets a test tell a fade that
        // saved from one that did not.
        VelkorSaveSystem::OnQuickSave->Subscribe(this, [this] { ++quickSaves; });
    }
    ~GameLinks() override
    {
        // A destructor's body runs before its members are destroyed, so the links are taken out
        // while the world and its engine still exist.
        RemoveGameLinks();
        SaveFlow::Reset();
    }

    SaveTest::SaveWorld world;
    int quickSaves = 0;
    int done = 0;
};

TEST_F(GameLinks, AFadeToBlackQuickSavesTheRealProfile)
{
    // The added money gives the comparison below something to find: a file written before this
    // change would hold a different amount.
    VelkorSaveSystem::ActiveSaveFile()->AddMoney(250.0f);
    UIUniversalFade::FadeToBlack([this] { ++done; });
    ASSERT_TRUE(world.RunUntil([this] { return done == 1; }));
    EXPECT_EQ(quickSaves, 1);
    auto saved = world.SavedLocally();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->GetPlayerMoney(), VelkorSaveSystem::ActiveSaveFile()->GetPlayerMoney());
}

// Counterpart of the test above: a fade entered through SaveFlow completes in the same way but
// must leave the quick-save count at 0, because a restart replaces the profile.
TEST_F(GameLinks, TheSaveCodesFadeIsARestartWithoutAQuickSave)
{
    SaveFlow::FadeToBlack([this] { ++done; });
    ASSERT_TRUE(world.RunUntil([this] { return done == 1; }));
    EXPECT_EQ(quickSaves, 0);
}

// Follows one reward from AddReward through the alerts to the score. Banking depends on the alert
// being shown, so the alert manager, its template and a named anchor have to be in place before
// the reward is added.
TEST_F(GameLinks, ThePlayersRewardManagerBanksTheMovesItsAlertsShow)
{
    ASSERT_TRUE(Platform::Resources::HasTemplate("UI/UIAlert/UIAlertMoveReward"));
    auto alertObject = SceneObject::Create("Alerts");
    auto* alerts = alertObject->AddComponent<UIAlertManager>().get();
    ASSERT_TRUE(alerts->uIAlertMoveRewardBuffer); // preloaded with the game's template
    auto anchorObject = SceneObject::Create("Anchor");
    // The object stays inactive until the anchor has its name, so activation meets an anchor
    // already called MoveRewardAlerts.
    anchorObject->SetActive(false);
    anchorObject->AddComponent<UIAlertAnchor>()->name = "MoveRewardAlerts";
    anchorObject->SetActive(true);
    // What the players list makes for each registered player.
    auto made = SceneObject::Instantiate(*Platform::Resources::LoadTemplate("DisposableManagers/RewardManager"));
    ASSERT_TRUE(made);
    made->SetActive(true);
    auto* manager = made->GetComponent<RewardManager>();
    ASSERT_NE(manager, nullptr);
    // The copy's references must lead to its own components, not to those of the template it was
    // instantiated from.
    EXPECT_EQ(manager->stats.Get(), made->GetComponent<RewardStatistics>());
    ASSERT_EQ(manager->scoring.Get(), made->GetComponent<RewardScoring>());
    // The players list's player whose interface is shown.
    auto player = PlayerManager::AddPlayer(nullptr);
    ASSERT_TRUE(player);
    // The manager's player and the focused player must be the same one; a manager whose player
    // lacks the focus gets no alert and banks nothing.
    manager->SetPlayerID(player->ID);
    PlayerManager::SetUIFocus(*player);
    manager->AddReward(std::make_shared<RewardSingle>(RewardType::CloseCall, "Close Call", 150.0f, 0, 1));
    // The result of the wait is not asserted: if the reward is never banked, the score check below
    // fails with 0 instead of 150.
    world.RunUntil([&] { return manager->score > 0.0f; });
    EXPECT_EQ(manager->score, 150.0f);
    EXPECT_EQ(manager->reputation, 1);
}

// Two cars with a manager each tell a lookup by car from one that takes the first manager it
// meets. The power-up is asked for on the second car, so the first manager must stay at Null.
TEST_F(GameLinks, ACarsSwipeSpendsThePowerUpOfTheManagerBoundToIt)
{
    Platform::LogCapture quiet; // bare cars say what they lack
    auto timer = SceneObject::Create("Timer");
    timer->AddComponent<TimeManager>();
    RewardManager* managers[2] = {};
    CarControl* controls[2] = {};
    std::shared_ptr<SceneObject> cars[2], made[2];
    for (int i = 0; i < 2; ++i) {
        cars[i] = SceneObject::Create("Car");
        auto* car = cars[i]->AddComponent<Ruvex::RUVEXCar>().get();
        controls[i] = cars[i]->AddComponent<CarControl>().get();
        controls[i]->m_car = car;
        made[i] = SceneObject::Instantiate(*Platform::Resources::LoadTemplate("DisposableManagers/RewardManager"));
        made[i]->SetActive(true);
        managers[i] = made[i]->GetComponent<RewardManager>();
        // The control's m_car and the manager's car are the same object, and that is the only tie
        // between the two in this test.
        managers[i]->SetCar(car);
        // Both managers get the same charge, so the first one stays idle because it was not
        // addressed, not because it could not pay.
        managers[i]->powerUpLevel = 1.0f;
    }
    ASSERT_TRUE(CarLinks::startPowerUp);
    CarLinks::startPowerUp(*controls[1], PowerUp::SlowMotion);
    EXPECT_EQ(managers[1]->powerUpState, PowerUp::SlowMotion);
    EXPECT_EQ(managers[0]->powerUpState, PowerUp::Null);
    ASSERT_TRUE(CarLinks::isBoosting);
    // This car was given no boost component, and the link must still answer, with false.
    EXPECT_FALSE(CarLinks::isBoosting(*controls[0]));
}

} // namespace

namespace {

// The game's start-up binds the car's driving actions, keeping a remap the player stored.
TEST(GameLinksStartUp, DrivingActionsAreBoundWithTheStoredRemaps)
{
    Platform::Engine engine;
    // Controller maps and stored settings outlive a test, so leftovers could pass for the player's
    // remap. Both are cleared here and again at the end.
    Platform::ControllerInput::Reset();
    Platform::StoredSettings::DeleteAll();
    {
        // Plays an earlier run: it defines two actions, binds one to K, saves the maps and resets
        // the input, so that the stored copy is what remains of the remap.
        Platform::ControllerInput::SetActions({{0, "Steer", "", Platform::InputActionType::Axis},
                                               {1, "Accelerate", "", Platform::InputActionType::Axis}});
        auto& stored = Platform::ControllerInput::GetMap(0, Platform::ControllerType::Keyboard, 0);
        // The binding names its action by number: the leading 1 is the id given to Accelerate
        // above.
        stored.bindings = {{1, "K", false, static_cast<int>(Platform::KeyCode::K)}};
        Platform::ControllerInput::SaveMaps();
        Platform::ControllerInput::Reset();
    }
    InstallGameLinks();
    // The earlier run defined only Steer and Accelerate, and the reset dropped them, so finding
    // all nine names shows that the installation defined them.
    for (const char* action : {"Steer", "Accelerate", "Brake", "HandBrake", "ChangeCamera", "Nitro", "SlowMo", "GearUp", "GearDown"})
        EXPECT_NE(Platform::ControllerInput::FindAction(action), nullptr) << action;
    // The press takes effect in the frame that follows. Accelerate reaches 1 only if the stored K
    // binding was applied to the newly defined action.
    Platform::Input::PressKey(Platform::KeyCode::K);
    engine.RunFrame(0.02f);
    EXPECT_FLOAT_EQ(Platform::ControllerInput::GetAxis(0, "Accelerate"), 1.0f);
    RemoveGameLinks();
    Platform::ControllerInput::Reset();
    Platform::Input::Reset();
    Platform::StoredSettings::DeleteAll();
}

TEST_F(GameLinks, ACarFromTheFactoryIsAPlayerWithItsOwnRewardManager)
{
    PlayerManager::Reset();
    // The factory returns the player's record, not the bare vehicle: car->car is the vehicle and
    // car->ID is the player's id.
    auto car = CarFactory::Instance()->GetCar(VelkorSaveSystem::ActiveSaveFile()->ActiveCarProfile());
    ASSERT_TRUE(car);
    auto* manager = car->Get<RewardManager>(PlayerRole::RewardManager);
    ASSERT_TRUE(manager) << "made at the scene root for the player";
    EXPECT_EQ(RewardManager::OfCar(car->car.Get()), manager);
    EXPECT_EQ(manager->Object().GetComponent<RewardScoring>()->myplayer, car->ID);
    EXPECT_EQ(manager->Object().GetTransform().Parent(), nullptr);
    // This test never calls SetUIFocus, yet the focus id below must be this player's, so becoming
    // the local player has to bring the focus along.
    PlayerManager::SetLocalPlayer(&car->car.Get()->Object());
    EXPECT_EQ(RewardManager::Local(), manager);
    EXPECT_EQ(RewardManager::UIFocusID(), car->ID);
    PlayerManager::Reset();
}

TEST_F(GameLinks, AProfileReadFromBytesGetsItsFreePartsFromTheGamesCatalogue)
{
    ASSERT_TRUE(UnlockableItemTracker::Active()) << "the content is the catalogue";
    auto profile = ProfileSave::CreateDefault();
    auto& starter = *profile->_crpCarProfile[1];
    ASSERT_EQ(starter._strCarChassisName(), "03_Hatch");
    // With both lists emptied before encoding, a skin or rim found after decoding can only have
    // been put back by the read.
    starter.SkinProfiles.clear();
    starter.AlloyProfiles.clear();
    auto read = SaveTest::Decode(SaveTest::Encode(*profile));
    ASSERT_TRUE(read);
    auto& car = *read->_crpCarProfile[1];
    EXPECT_TRUE(car.HasSkin("03_Hatch_01_Stock")) << "the fitted skin";
    EXPECT_TRUE(car.GetAlloyProfile("Alloy_07")) << "the fitted rim";
    EXPECT_FALSE(car.HasSkin("03_Hatch_02_Stripes")) << "priced";
}

} // namespace

#include "car/parts/CarPlacement.h"
#include "scoring/boosts/CarBoost.h"

namespace {

// The nitro siren follows the car's boosts through the installed links: a push boost alone
// never shows it, a nitro boost does until it ends.
TEST(GameLinksStartUp, NitroSirenRunsWithTheNitroBoostOnly)
{
    Platform::Engine engine;
    InstallGameLinks();
    auto car = Platform::SceneObject::Create("Car");
    auto* boost = car->AddComponent<CarBoost>().get();
    // The siren is never handed the boost; being a child of the car is its only tie to it.
    auto siren = Platform::SceneObject::Create("Siren", car.get());
    siren->AddComponent<EnableSirenWithNOS>();
    EXPECT_FALSE(siren->ActiveSelf()) << "hidden outside the garage";
    boost->OnBoostStarted.Raise(BoostTypeEnum::Push);
    EXPECT_FALSE(siren->ActiveSelf());
    boost->OnBoostStarted.Raise(BoostTypeEnum::Nitro);
    EXPECT_TRUE(siren->ActiveSelf());
    // The push boost ends while the nitro still runs. A handler that ignored the boost type would
    // hide the siren here.
    boost->OnBoostEnded.Raise(BoostTypeEnum::Push);
    EXPECT_TRUE(siren->ActiveSelf());
    boost->OnBoostEnded.Raise(BoostTypeEnum::Nitro);
    EXPECT_FALSE(siren->ActiveSelf());
    // The siren is gone at once, with no frame in between, so the next raise checks that its
    // subscription went with it.
    Platform::SceneObject::DestroyImmediate(siren.get());
    boost->OnBoostStarted.Raise(BoostTypeEnum::Nitro); // unsubscribed: nothing to reach
    RemoveGameLinks();
}

TEST_F(GameLinks, ARegisteredPlayersMovesBankIntoItsOwnManagerWhileItHasTheFocus)
{
    Platform::LogCapture quiet; // bare cars say what they lack
    PlayerManager::Reset();
    auto alertObject = SceneObject::Create("Alerts");
    alertObject->AddComponent<UIAlertManager>();
    auto anchorObject = SceneObject::Create("Anchor");
    anchorObject->SetActive(false);
    anchorObject->AddComponent<UIAlertAnchor>()->name = "MoveRewardAlerts";
    anchorObject->SetActive(true);
    std::shared_ptr<PlayerManager::Player> players[2];
    std::shared_ptr<SceneObject> cars[2];
    for (int i = 0; i < 2; ++i) {
        cars[i] = SceneObject::Create("Car");
        cars[i]->AddComponent<Ruvex::RUVEXCar>();
        // Given a car, AddPlayer also makes the player's reward manager; the earlier test passes
        // null and binds a manager by hand.
        players[i] = PlayerManager::AddPlayer(cars[i].get());
        ASSERT_TRUE(players[i]);
    }
    auto* first = players[0]->Get<RewardManager>(PlayerRole::RewardManager);
    auto* second = players[1]->Get<RewardManager>(PlayerRole::RewardManager);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->PlayerID(), players[1]->ID);
    EXPECT_EQ(second->scoring->myplayer, players[1]->ID);
    PlayerManager::SetLocalPlayerRecord(*players[0]);
    EXPECT_EQ(RewardManager::Local(), first);
    // The local player and the focused player differ on purpose: banking must follow the focus.
    // The amounts differ too, 60 and 70, so a reward that lands in the wrong manager shows in the
    // number.
    PlayerManager::SetUIFocus(*players[1]);
    second->AddReward(std::make_shared<RewardSingle>(RewardType::Donut, "Donut", 60.0f, 0, 0));
    first->AddReward(std::make_shared<RewardSingle>(RewardType::Donut, "Donut", 70.0f, 0, 0));
    world.RunUntil([&] { return second->score > 0.0f; });
    // The condition never holds, so this just runs on for a while, giving a late banking by the
    // first manager the chance to show before its zero is checked.
    for (int i = 0; i < 30; ++i) world.RunUntil([] { return false; }, 1);
    EXPECT_EQ(second->score, 60.0f);
    EXPECT_EQ(first->score, 0.0f); // no alert for the unfocused player: nothing banked
    PlayerManager::Reset();
}

} // namespace

#include "core/gameplay/GameplayData.h"
#include "scoring/race/FreestyleOpponentManager.h"

namespace {

// A freestyle event takes its targets from the opponents through the game's links.
TEST_F(GameLinks, AFreestyleEventTakesItsTargetsFromTheOpponents)
{
    FreestyleOpponentManager* opponents = SceneObject::Create("Opponents")->AddComponent<FreestyleOpponentManager>().get();
    // No frame runs in this test body, so the opponents' settings and scores are prepared by hand
    // before SetScoreTargets asks for them.
    ASSERT_TRUE(opponents->LoadSettings());
    opponents->UpdateScoresAndOpponents();
    GameplayData* data = SceneObject::Create("Data")->AddComponent<GameplayData>().get();
    data->SetScoreTargets();
    // The size check is fatal because the next line reads index 2, which needs three entries.
    ASSERT_EQ(data->ScorePerformanceTargets.size(), 3u);
    EXPECT_FALSE(data->ScorePerformanceTargets[2].targetName.empty());
}

} // namespace

#include "arena/cameras/CameraManager.h"
#include "arena/crowd/CrowdManager.h"
#include "car/hud/HudLinks.h"
#include "car/hud/UIDirectionHelper.h"
#include "platform/ui/Sprite.h"
#include "scoring/challenges/ChallengeManager.h"

namespace {

// The race screen's arrow, crowd meter and tilt switch reach the challenge, the crowd and the
// cameras through the game's links.
TEST_F(GameLinks, TheRaceScreenReachesTheChallengeTheCrowdAndTheCameras)
{
    auto arrowObject = SceneObject::Create("Arrow");
    arrowObject->AddComponent<Platform::UI::Sprite>();
    UIDirectionHelper* arrow = arrowObject->AddComponent<UIDirectionHelper>().get();
    // The frame lets the new arrow start before the events that drive it are raised.
    world.Frame();
    ChallengeManager::OnShowDirectionHelper->Raise();
    EXPECT_TRUE(arrow->showing);
    ChallengeManager::OnHideDirectionHelper->Raise();
    EXPECT_FALSE(arrow->showing);

    auto crowdObject = SceneObject::Create("Crowd");
    CrowdManager* crowd = crowdObject->AddComponent<CrowdManager>().get();
    // Set directly, with no frame run before the link is asked, so the link must report this very
    // value: the out parameter goes from 0 to 0.4.
    crowd->excitementAverage = 0.4f;
    float average = 0.0f;
    ASSERT_TRUE(HudLinks::crowdExcitement);
    EXPECT_TRUE(HudLinks::crowdExcitement(average));
    EXPECT_FLOAT_EQ(average, 0.4f);

    CameraManager* cameras = SceneObject::Create("Cameras")->AddComponent<CameraManager>().get();
    ASSERT_TRUE(HudLinks::enableCameraTilt);
    HudLinks::enableCameraTilt(true);
    EXPECT_TRUE(cameras->EnableCameraTilt);
    arrowObject.reset();
}

} // namespace

namespace {

// Start-up gives each engine the catalogue's unlock listener, subscribed from its first frame,
// and fills the content's resource trees.
TEST_F(GameLinks, EachEngineHearsTheCataloguesUnlocks)
{
    auto* listener = SceneObject::FindObjectOfType<ItemUnlockListener>(true);
    ASSERT_NE(listener, nullptr);
    world.Frame();
    UnlockableItemTracker* catalogue = UnlockableItemTracker::Active();
    ASSERT_NE(catalogue, nullptr);
    EXPECT_TRUE(catalogue->_evtUnlockEvent.IsSubscribed(listener));
    EXPECT_NE(CarFactory::Instance()->GetResource("15_Taxi"), nullptr);
}

} // namespace

namespace {

// Start-up gives the engine its save source: closing the window in the middle of play saves
// the progress made since the last save.
TEST_F(GameLinks, AQuitInPlaySavesTheProgress)
{
    auto* handler = SceneObject::FindObjectOfType<LocalSaveSourceHandler>(true);
    ASSERT_NE(handler, nullptr) << "made by start-up";
    EXPECT_EQ(SaveSourceHandlerComponent::Current(), handler);
    world.Frames(3);
    // The test itself saves nothing after this change, so finding 98765 in the file means that
    // quitting wrote it.
    VelkorSaveSystem::ActiveSaveFile()->SetPlayerMoney(98765);
    world.engine->Quit();
    auto saved = world.SavedLocally();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->GetPlayerMoney(), 98765);
}

} // namespace
