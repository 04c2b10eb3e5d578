#include <gtest/gtest.h>

#include <memory>

#include "catalogue/ProfileCatalogueBridge.h"
#include "core/debug/DebugOnlyTools.h"
#include "core/scene/UITaxiWarningPanel.h"
#include "core/statechange/ChangeState.h"
#include "core/statechange/StateChangeLinks.h"
#include "core/states/StateTreeLinks.h"
#include "flow/GameStartup.h"
#include "ScreenFade.h"
#include "profile/CarProfile.h"
#include "profile/ProfileServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scenes.h"
#include "profile/save/SaveWorld.h"
#include "scoring/rewards/RewardManager.h"
#include "ui/back/AndroidBackButtonTracker.h"
#include "ui/transitions/UIUniversalFade.h"
#include "ui/transitions/WarningCloseAndTransittion.h"

namespace {

using Platform::SceneObject;

// Starts the game as app/ does, on a device with a booted save system, and checks that every
// link between the layers is live: each is reached the way the game reaches it.
TEST(GameStartup, StartingTheGameInstallsEveryLink)
{
    SaveTest::SaveWorld world;
    StartGame();
    ASSERT_TRUE(world.Boot());
    FlowTest::AddScreenFade();

    // The state tree's calls reach the UI.
    EXPECT_NE(StateTreeLinks::ScreenFade(), nullptr);
    EXPECT_NE(StateTreeLinks::AtlasPreparer(), nullptr);
    EXPECT_NE(StateTreeLinks::CameraFreezer(), nullptr);

    // A state change on the back button is heard by the back-button stack.
    auto onBack = SceneObject::Create("OnBack");
    onBack->SetActive(false);
    auto* change = onBack->AddComponent<ChangeState>().get();
    change->_strTargetState = "Anything";
    change->TriggerOnAndroidBack = true;
    const int listeners = AndroidBackButtonTracker::ListenerCount();
    onBack->SetActive(true);
    EXPECT_EQ(AndroidBackButtonTracker::ListenerCount(), listeners + 1);
    onBack->SetActive(false);

    // A state change's fade to black runs the screen fade and quick-saves the profile first.
    int quickSaves = 0;
    VelkorSaveSystem::OnQuickSave->Subscribe(&quickSaves, [&quickSaves] { ++quickSaves; });
    bool faded = false;
    StateChangeLinks::FadeToBlack([&faded] { faded = true; }, false);
    EXPECT_FALSE(faded) << "the completion waits for the fade";
    EXPECT_TRUE(UIUniversalFade::FadeInProgress);
    ASSERT_TRUE(world.RunUntil([&faded] { return faded; }));
    EXPECT_EQ(quickSaves, 1);

    // The save code's restart fade goes through the same screen fade.
    bool restartFaded = false;
    SaveFlow::FadeToBlack([&restartFaded] { restartFaded = true; });
    EXPECT_FALSE(restartFaded);
    ASSERT_TRUE(world.RunUntil([&restartFaded] { return restartFaded; }));
    EXPECT_EQ(quickSaves, 1) << "a restart does not save the profile it replaces";

    // The profile asks the game's content through the catalogue bridge.
    EXPECT_NE(dynamic_cast<const ProfileCatalogueBridge*>(&ProfileServices::Catalogue()), nullptr);

    // The taxi warning's yes button, a warning button of the UI, makes the owned taxi active.
    auto save = VelkorSaveSystem::ActiveSaveFile();
    ASSERT_NE(save, nullptr);
    auto taxi = save->GetCarByType(UITaxiWarningPanel::kTaxiCarType);
    ASSERT_NE(taxi, nullptr) << "a new profile owns the taxi, named through the game's content";
    ASSERT_NE(save->GetActiveCarID(), taxi->UniqueID);
    auto panelObject = SceneObject::Create("TaxiWarning");
    panelObject->SetActive(false);
    auto* yes = SceneObject::Create("Yes", panelObject.get())->AddComponent<WarningCloseAndTransittion>().get();
    yes->_uipWarningWindow = panelObject.get();
    panelObject->AddComponent<UITaxiWarningPanel>()->yesButton = yes;
    panelObject->SetActive(true);
    yes->OnClick();
    EXPECT_EQ(save->GetActiveCarID(), taxi->UniqueID);
    EXPECT_TRUE(world.RunUntil([&quickSaves] { return quickSaves == 2; })) << "and saves";

#if VEVOZER_DEBUG_TOOLS_ENABLED
    // The debug tools poke the live profile.
    ASSERT_NE(DebugToolLinks::Economy(), nullptr);
    const float money = ProfileSave::Live()->GetPlayerMoney();
    DebugToolLinks::Economy()->AddMoney(10.0f);
    EXPECT_FLOAT_EQ(ProfileSave::Live()->GetPlayerMoney(), money + 10.0f);
#endif

    StopGame();
    EXPECT_EQ(UITaxiWarningPanel::Profile(), nullptr);
    EXPECT_EQ(UIUniversalFade::SaveSystem(), nullptr);
    EXPECT_FALSE(StateChangeLinks::fadeToBlack);
    VelkorSaveSystem::OnQuickSave->Unsubscribe(&quickSaves);
}

} // namespace

namespace {

// The game starts before any engine exists (app/ runs StartGame first): every engine made
// afterwards, one after another or side by side, has the game's templates of its own.
TEST(GameStartup, EnginesMadeAfterStartUpHaveTheGamesTemplates)
{
    ASSERT_EQ(Platform::Engine::Current(), nullptr);
    StartGame();
    const char* templates[] = {"DisposableManagers/RewardManager", "UI/UIAlert/UIAlertMoveReward",
                               "UI/UIAlert/UIAlertBasic", "Cars/03_Hatch", "Levels/ShippingYard_Freestyle_01"};
    auto expectTemplates = [&](const char* which) {
        for (const char* path : templates)
            EXPECT_TRUE(Platform::Resources::HasTemplate(path)) << which << ": " << path;
        EXPECT_TRUE(Platform::Scenes::IsRegistered("ShippingYard")) << which << ": the arena's scene";
        auto prototype = Platform::Resources::LoadTemplate("DisposableManagers/RewardManager");
        ASSERT_NE(prototype, nullptr) << which;
        EXPECT_NE(prototype->GetComponent<RewardManager>(), nullptr) << which;
    };
    {
        Platform::Engine first;
        expectTemplates("first engine");
    }
    {
        Platform::Engine second;
        Platform::Engine third;
        expectTemplates("third engine");
        Platform::Engine::Scope back(second);
        expectTemplates("second engine");
    }
    StopGame();
    Platform::Engine after;
    EXPECT_FALSE(Platform::Resources::HasTemplate("DisposableManagers/RewardManager")) << "stopping the game stops it";
}

} // namespace
