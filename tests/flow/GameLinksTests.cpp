#include <gtest/gtest.h>

#include <memory>

#include "flow/GameLinks.h"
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
