/*
 * Checks what a UI state does with its panel when it is entered, left, paused and resumed. Each
 * test builds a small state tree, starts it, changes state by name and runs frames until the fades
 * or clips are over. Panels are either placed in the scene or made from a template on entry, and
 * the two kinds end differently on exit. Running transitions hold input and back button blocks in
 * shared counters, so many tests also check that these return to their former values.
 */
#include "platform/animation/AnimationClip.h"
#include "platform/animation/ClipPlayer.h"
#include "ui/states/UIStateWorld.h"
#include "ui/transitions/ClickBlocker.h"

namespace UITest {
namespace {

using Platform::SceneObject;
using Platform::UI::Panel;

class PanelStates : public StateWorld {
protected:
    // Needs a state whose panel is set; tests that expect no panel look at Panel() itself.
    float Alpha(UIBaseState* state) { return state->Panel()->GetComponent<Panel>()->Alpha(); }
};

TEST_F(PanelStates, PanelsFadeInAndOutBlockingInputUntilEachFadeEnds)
{
    auto* menu = AddWithPanel<MenuScreen>("Menu");
    auto* shop = Add<ShopScreen>("Shop");
    shop->objUIPanelName = "Shop";
    // Makes the exit fade the panel out before it goes, so this test has an exit transition whose
    // block must be returned too.
    shop->_bHideOnExitFinish = true;
    // A purchase waits on the backend the whole time: its block must outlive every fade.
    auto* clicks = SceneObject::Create("Clicks")->AddComponent<ClickBlocker>().get();
    clicks->Block();

    Start(menu);
    EXPECT_TRUE(menu->Panel()->ActiveSelf());
    EXPECT_EQ(Alpha(menu), 0.0f);
    // One block belongs to the purchase and one to the enter fade. Blocks() counts transitions
    // alone, so it falls to 0 below while this count stays at 1.
    EXPECT_EQ(BackBlocks(), 2);
    Frames(20);
    EXPECT_EQ(Alpha(menu), 1.0f);
    EXPECT_EQ(Blocks(), 0);
    EXPECT_EQ(BackBlocks(), 1);

    States::ChangeState("ShopScreen");
    ASSERT_NE(shop->Panel(), nullptr);
    EXPECT_EQ(shop->Panel()->GetTransform().Parent(), &uiRoot->GetTransform());
    EXPECT_EQ(Blocks(), 1);
    EXPECT_EQ(BackBlocks(), 2);
    EXPECT_EQ(Alpha(menu), 1.0f) << "leaving without the hide flag leaves the panel";
    Frames(20);
    EXPECT_EQ(Alpha(shop), 1.0f);
    EXPECT_EQ(Blocks(), 0);
    EXPECT_EQ(BackBlocks(), 1);

    States::ChangeState("MenuScreen");
    Frames(40);
    EXPECT_EQ(shop->Panel(), nullptr) << "a loaded panel goes with the exit";
    EXPECT_EQ(ShopPanels(), 0);
    EXPECT_EQ(Blocks(), 0);
    EXPECT_EQ(BackBlocks(), 1) << "every fade gave back exactly what it took";
    EXPECT_FALSE(InputOn());

    clicks->Unblock();
    EXPECT_TRUE(InputOn());
    EXPECT_EQ(BackBlocks(), 0);
}

TEST_F(PanelStates, ABackPressDuringAFadeIsIgnored)
{
    auto* menu = AddWithPanel<MenuScreen>("Menu");
    int backs = 0;
    AndroidBackButtonTracker::Register(this, [&backs] { ++backs; });
    Start(menu);
    Platform::Input::PressKey(Platform::KeyCode::Escape);
    Frame();
    // The key is held over one frame and released over another, so that the press is seen. The
    // later count of exactly 1 also shows that this first press was dropped and not kept for after
    // the fade.
    Platform::Input::ReleaseKey(Platform::KeyCode::Escape);
    Frame();
    EXPECT_EQ(backs, 0);
    Frames(20);
    Platform::Input::PressKey(Platform::KeyCode::Escape);
    Frame();
    Platform::Input::ReleaseKey(Platform::KeyCode::Escape);
    Frame();
    EXPECT_EQ(backs, 1);
}

TEST_F(PanelStates, ACustomNamedStateIsFoundOnlyByThatName)
{
    auto* menu = AddWithPanel<MenuScreen>("Menu");
    auto* dialog = AddWithPanel<TipsScreen>("Dialog");
    dialog->_bUseCustomStateName = true;
    dialog->_strStateName = "Confirm";
    Start(menu);

    States::ChangeState("TipsScreen");
    Frame();
    EXPECT_EQ(States::current(), menu);
    States::ChangeState("Confirm");
    Frame();
    EXPECT_EQ(States::current(), dialog);
    EXPECT_EQ(dialog->GetStateName(), "Confirm");

    // An empty custom name does not fall back to the type's name as long as the custom flag is
    // set.
    dialog->_strStateName.clear();
    EXPECT_EQ(dialog->GetStateName(), "") << "custom even when empty";
}

TEST_F(PanelStates, PausingWithoutAClipOrHideFlagLeavesThePanelAndResumingCanSkipItsFade)
{
    auto* menu = AddWithPanel<MenuScreen>("Menu");
    // As a child of the menu, entering this state pauses the menu instead of leaving it, and going
    // back resumes it.
    auto* tips = AddWithPanel<TipsScreen>("Tips", &menu->Object());
    Start(menu);
    Frames(20);
    ASSERT_EQ(Alpha(menu), 1.0f);

    States::ChangeState("TipsScreen");
    Frames(20);
    EXPECT_EQ(States::current(), tips);
    EXPECT_TRUE(menu->Panel()->ActiveSelf());
    EXPECT_EQ(Alpha(menu), 1.0f);

    menu->_bDoOnResumeAnimation = false;
    States::ChangeState("MenuScreen");
    EXPECT_EQ(States::current(), menu);
    EXPECT_EQ(Blocks(), 0) << "no resume transition";

    // The hide flag for pausing is separate from the one for exit: with it the panel fades out and
    // is then switched off.
    menu->_bHideOnDisableFinish = true;
    States::ChangeState("TipsScreen");
    Frames(30);
    EXPECT_FALSE(menu->Panel()->ActiveSelf()) << "faded out when paused with the hide flag";

    // The resume fade runs in real time, also with the game paused.
    menu->_bDoOnResumeAnimation = true;
    Platform::Time::SetTimeScale(0.0f);
    States::ChangeState("MenuScreen");
    Frames(30);
    EXPECT_TRUE(menu->Panel()->ActiveSelf());
    EXPECT_EQ(Alpha(menu), 1.0f);
    EXPECT_EQ(Blocks(), 0);
}

TEST_F(PanelStates, WithTheGamePausedTheEnterFadeFinishesOnlyInRealTime)
{
    auto* start = AddWithPanel<TipsScreen>("Start");
    auto* game = AddWithPanel<MenuScreen>("Game");
    // Both menus have the same type, so each needs a custom name for ChangeState() to tell them
    // apart.
    game->_bUseCustomStateName = true;
    game->_strStateName = "GameTimeMenu";
    auto* real = AddWithPanel<MenuScreen>("Real");
    real->_bUseCustomStateName = true;
    real->_strStateName = "RealTimeMenu";
    real->_ignoreTimescaleForTransitions = true;
    Start(start);
    Platform::Time::SetTimeScale(0.0f);

    States::ChangeState("GameTimeMenu");
    Frames(30);
    EXPECT_LT(Alpha(game), 1.0f);
    States::ChangeState("RealTimeMenu");
    Frames(30);
    EXPECT_EQ(Alpha(real), 1.0f);

    // The first menu was left without a hide flag, so its enter fade is still waiting at a time
    // scale of 0. It holds its block until game time moves again, which is why Blocks() is checked
    // last.
    Platform::Time::SetTimeScale(1.0f);
    Frames(30);
    EXPECT_EQ(Alpha(game), 1.0f) << "the game-time fade goes on once time runs";
    EXPECT_EQ(Blocks(), 0);
}

TEST_F(PanelStates, EnteringTwiceMakesTwoPanelsInTurnNeverTwoAtOnce)
{
    auto* menu = AddWithPanel<MenuScreen>("Menu");
    auto* shop = Add<ShopScreen>("Shop");
    shop->objUIPanelName = "Shop";
    Start(menu);
    SceneObject* first = nullptr;
    for (int round = 0; round < 2; ++round) {
        States::ChangeState("ShopScreen");
        EXPECT_EQ(ShopPanels(), 1) << round;
        // In the first round this compares with null and so shows that a panel was made; in the
        // second it compares with the panel of the round before.
        EXPECT_NE(shop->Panel(), first);
        first = shop->Panel();
        Frames(10);
        States::ChangeState("MenuScreen");
        EXPECT_EQ(shop->Panel(), nullptr);
        // The state drops its pointer at once on exit, but the object is gone from the UI root
        // after the next frame.
        Frame();
        EXPECT_EQ(ShopPanels(), 0) << round;
    }
}

TEST_F(PanelStates, AMissingTemplateOrUIRootLeavesThePanelUnsetAndStillRunsTheBaseHook)
{
    BaseState::enableLogs = true;
    auto* menu = AddWithPanel<MenuScreen>("Menu");
    auto* shop = Add<ShopScreen>("Shop");
    // Panels/Shop is the template the fixture registers, so this name finds none and the state is
    // entered without a panel.
    shop->objUIPanelName = "Garage";
    Start(menu);

    States::ChangeState("ShopScreen");
    EXPECT_EQ(States::current(), shop);
    EXPECT_EQ(shop->Panel(), nullptr);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "Panels/Garage"));
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, "State ShopScreen target pannel lost in scene "));
    EXPECT_TRUE(log.Contains("State < ShopScreen > : Enter"));

    States::ChangeState("MenuScreen");
    shop->objUIPanelName = "Shop";
    // The UI root is looked up by its tag, so removing the tag makes the template, which does
    // exist now, fail for want of a parent.
    uiRoot->SetTag("Untagged");
    log.Clear();
    States::ChangeState("ShopScreen");
    EXPECT_EQ(shop->Panel(), nullptr);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "No object tagged UICamera"));
}

class ClipStates : public PanelStates {
protected:
    ClipStates()
    {
        menu = AddWithPanel<MenuScreen>("Menu");
        player = menu->Panel()->AddComponent<Platform::ClipPlayer>().get();
        // Off, so that a playing clip shows that the state started it.
        player->playAutomatically = false;
        enter = std::make_shared<Platform::AnimationClip>();
        enter->name = "MenuIn";
        enter->length = 0.3f;
        enter->wrapMode = Platform::WrapMode::Once;
        player->AddClip(enter);
        // The state has its clip but no player yet. A test that wants the clip to play sets
        // _anmUIPannelAnimator as well; without it the state fades.
        menu->_amcOnEnterAnimation = enter;
    }
    MenuScreen* menu = nullptr;
    Platform::ClipPlayer* player = nullptr;
    std::shared_ptr<Platform::AnimationClip> enter;
};

TEST_F(ClipStates, AnEnterClipPlaysAndBlocksOnlyWhenAsked)
{
    menu->_anmUIPannelAnimator = player;
    // A clip blocks input because of this flag, whereas the fades in the tests above block without
    // it being set.
    menu->_bBlockClickWhileTransitioning = true;
    menu->_bHideOnEnterFinish = false;
    Start(menu);
    EXPECT_TRUE(player->IsPlaying("MenuIn"));
    EXPECT_EQ(Alpha(menu), 1.0f) << "no fade";
    EXPECT_FALSE(InputOn());
    Frames(20);
    EXPECT_TRUE(InputOn());
    EXPECT_EQ(BackBlocks(), 0);
    EXPECT_TRUE(menu->PlayOnEnterAnimation());
}

TEST_F(ClipStates, AnEnterClipWithoutAPlayerFallsBackToTheFade)
{
    Start(menu);
    EXPECT_FALSE(player->IsPlaying("MenuIn"));
    EXPECT_EQ(Alpha(menu), 0.0f) << "the fade starts from nothing";
    EXPECT_FALSE(menu->PlayOnEnterAnimation());
    Frames(20);
    EXPECT_EQ(Alpha(menu), 1.0f);
}

} // namespace
} // namespace UITest
