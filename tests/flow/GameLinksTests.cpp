#include <gtest/gtest.h>

#include <memory>

#include "flow/GameLinks.h"
#include "platform/engine/Engine.h"
#include "platform/engine/StoredSettings.h"
#include "platform/input/ControllerInput.h"
#include "platform/input/Input.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/ui/Panel.h"
#include "profile/save/SaveWorld.h"
#include "ui/transitions/UIUniversalFade.h"

namespace {

using Platform::SceneObject;

// A device with a booted save system and a screen fade, joined by the game's links.
class GameLinks : public ::testing::Test {
protected:
    GameLinks()
    {
        EXPECT_TRUE(world.Boot());
        auto black = SceneObject::Create("Black");
        black->AddComponent<Platform::UI::Panel>();
        auto controller = std::make_shared<Platform::AnimatorController>();
        controller->parameters.push_back({"Reveal", Platform::AnimatorParameterType::Bool, 0.0f});
        controller->states.push_back({});
        controller->states.back().name = "Hidden";
        black->AddComponent<Platform::Animator>()->SetController(controller);
        black->AddComponent<UIUniversalFade>();
        InstallGameLinks();
        VelkorSaveSystem::OnQuickSave.Subscribe(this, [this] { ++quickSaves; });
    }
    ~GameLinks() override
    {
        RemoveGameLinks();
        SaveFlow::Reset();
    }

    SaveTest::SaveWorld world;
    int quickSaves = 0;
    int done = 0;
};

TEST_F(GameLinks, AFadeToBlackQuickSavesTheRealProfile)
{
    VelkorSaveSystem::ActiveSaveFile()->AddMoney(250.0f);
    UIUniversalFade::FadeToBlack([this] { ++done; });
    ASSERT_TRUE(world.RunUntil([this] { return done == 1; }));
    EXPECT_EQ(quickSaves, 1);
    auto saved = world.SavedLocally();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->GetPlayerMoney(), VelkorSaveSystem::ActiveSaveFile()->GetPlayerMoney());
}

TEST_F(GameLinks, TheSaveCodesFadeIsARestartWithoutAQuickSave)
{
    SaveFlow::FadeToBlack([this] { ++done; });
    ASSERT_TRUE(world.RunUntil([this] { return done == 1; }));
    EXPECT_EQ(quickSaves, 0);
}

} // namespace

namespace {

// The game's start-up binds the car's driving actions, keeping a remap the player stored.
TEST(GameLinksStartUp, DrivingActionsAreBoundWithTheStoredRemaps)
{
    Platform::Engine engine;
    Platform::ControllerInput::Reset();
    Platform::StoredSettings::DeleteAll();
    {
        Platform::ControllerInput::SetActions({{0, "Steer", "", Platform::InputActionType::Axis},
                                               {1, "Accelerate", "", Platform::InputActionType::Axis}});
        auto& stored = Platform::ControllerInput::GetMap(0, Platform::ControllerType::Keyboard, 0);
        stored.bindings = {{1, "K", false, static_cast<int>(Platform::KeyCode::K)}};
        Platform::ControllerInput::SaveMaps();
        Platform::ControllerInput::Reset();
    }
    InstallGameLinks();
    for (const char* action : {"Steer", "Accelerate", "Brake", "HandBrake", "ChangeCamera", "Nitro", "SlowMo", "GearUp", "GearDown"})
        EXPECT_NE(Platform::ControllerInput::FindAction(action), nullptr) << action;
    Platform::Input::PressKey(Platform::KeyCode::K);
    engine.RunFrame(0.02f);
    EXPECT_FLOAT_EQ(Platform::ControllerInput::GetAxis(0, "Accelerate"), 1.0f);
    RemoveGameLinks();
    Platform::ControllerInput::Reset();
    Platform::Input::Reset();
    Platform::StoredSettings::DeleteAll();
}

} // namespace
