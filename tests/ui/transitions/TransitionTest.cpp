/*
 * Checks how panel transitions hold and release input: the UI camera's input component, the back
 * button's block count and the shared count of blocking objects. A transition takes its blocks
 * when it is requested, and gives them back when it ends, when its panel is hidden or destroyed,
 * or when input is forced open. Fades reuse one component per panel, while clip transitions add
 * their own. The click blocker is a second, independent holder, and input opens again only when
 * neither side holds it.
 */
#include <cmath>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/ClipPlayer.h"
#include "ui/transitions/UITestWorld.h"
#include "ui/transitions/ClickBlocker.h"

namespace UITest {
namespace {

using Platform::SceneObject;
using Platform::UI::Panel;

// Short names for the two counters that the tests compare. They can differ: a click block raises
// the back button's count, while the transitions' own count covers blocks taken by transitions.
class Transition : public World {
protected:
    int BackBlocks() const { return AndroidBackButtonTracker::BlockCount(); }
    int Blocks() const { return UITransition::s_iObjectsBlockingInteractionCount; }
    // Runs frames until the transition is idle (at most a couple of seconds).
    int RunUntilFinished(UITransition* transition, float dt = kFrame)
    {
        // The cap of 200 frames is 4 s at the default step of 0.02 s. Reaching it is not a failure
        // in itself, so callers have to check the end state, as a stuck transition would otherwise
        // pass unnoticed.
        int frames = 0;
        while (!transition->IsFinished() && frames < 200) {
            Frame(dt);
            ++frames;
        }
        return frames;
    }
};

TEST_F(Transition, AFadeInShowsThePanelBlockingInputUntilItEndsThenReleasesOnce)
{
    auto panel = MakePanel("Shop");
    panel->SetActive(false);

    UITransition* fade = UITransition::FadeInPannel(panel.get(), 0.1f, false);
    ASSERT_NE(fade, nullptr);
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(panel->GetComponent<Panel>()->Alpha(), 0.0f);
    EXPECT_FALSE(InputOn());
    EXPECT_EQ(BackBlocks(), 1);
    EXPECT_EQ(Blocks(), 1);

    Frames(3);
    EXPECT_GT(panel->GetComponent<Panel>()->Alpha(), 0.0f);
    EXPECT_FALSE(InputOn()) << "still fading";

    RunUntilFinished(fade);
    EXPECT_EQ(panel->GetComponent<Panel>()->Alpha(), 1.0f);
    EXPECT_TRUE(InputOn());
    EXPECT_EQ(BackBlocks(), 0);
    EXPECT_EQ(Blocks(), 0);
    // The count is of transitions that exist, not of running ones: the finished component stays on
    // its panel, so it still counts.
    EXPECT_EQ(UITransition::s_iTransitionCount, 1);
}

TEST_F(Transition, AFinishedTransitionLeavesOtherBlocksInForce)
{
    auto clicks = SceneObject::Create("Clicks")->AddComponent<ClickBlocker>();
    auto panel = MakePanel("Shop");
    UITransition* fade = UITransition::FadeInPannel(panel.get(), 0.05f, true);
    RunUntilFinished(fade);
    // Taken after the first fade has ended, so the one back block seen here belongs to the click
    // blocker alone. The popup's fade then adds and removes its own on top of it.
    clicks->Block(); // a purchase waits on the backend
    ASSERT_EQ(BackBlocks(), 1);

    // A second panel fades in and out while the purchase waits.
    auto other = MakePanel("Popup");
    UITransition* popup = UITransition::FadeInPannel(other.get(), 0.05f, true);
    RunUntilFinished(popup);
    // Frames past the end of the popup's fade would show a finished transition that goes on
    // opening input each frame.
    Frames(30);
    EXPECT_FALSE(InputOn()) << "the click block still holds";
    EXPECT_EQ(BackBlocks(), 1);
    EXPECT_TRUE(fade->IsFinished());

    clicks->Unblock();
    EXPECT_TRUE(InputOn());
    EXPECT_EQ(BackBlocks(), 0);
}

TEST_F(Transition, FadingInAgainMidwayKeepsAlphaAndVelocity)
{
    auto panel = MakePanel("Shop", 0.0f);
    UITransition* first = UITransition::FadeInPannel(panel.get(), 0.3f, false);
    // Three frames are 0.06 s of a 0.3 s fade, enough for alpha and velocity to be above 0 and far
    // from the end.
    Frames(3);
    const float alpha = panel->GetComponent<Panel>()->Alpha();
    const float velocity = first->_fFadeVelocity;
    ASSERT_GT(alpha, 0.0f);
    ASSERT_GT(velocity, 0.0f);

    UITransition* second = UITransition::FadeInPannel(panel.get(), 0.3f, false);
    // The second request returns the same component and carries on from the current alpha, so the
    // panel doesn't jump. It still takes another block, so one transition can hold several and
    // must return them all when it ends.
    EXPECT_EQ(second, first);
    EXPECT_EQ(panel->GetComponent<Panel>()->Alpha(), alpha);
    EXPECT_EQ(second->_fFadeVelocity, velocity);
    EXPECT_EQ(Blocks(), 2);

    RunUntilFinished(second);
    EXPECT_EQ(Blocks(), 0) << "both blocks of the one transition come back";
    EXPECT_EQ(BackBlocks(), 0);
    EXPECT_EQ(panel->GetComponents<UITransition>().size(), 1u);
}

TEST_F(Transition, AFadeOutEndsInactiveKeepsItsTransitionAndCanFadeInAgain)
{
    auto panel = MakePanel("Shop");
    UITransition* fade = UITransition::FadeOutPannel(panel.get(), 0.1f, true, true);
    EXPECT_EQ(panel->GetComponent<Panel>()->Alpha(), 1.0f);
    EXPECT_EQ(Blocks(), 2) << "a fade-out blocks twice";
    // One fade-out takes two of each count, where a fade-in takes one. The release has to match
    // what was taken, or the counts would stay above 0 after the panel is gone from view.
    EXPECT_EQ(BackBlocks(), 2);

    RunUntilFinished(fade);
    EXPECT_FALSE(panel->ActiveSelf());
    // The panel went inactive with its transition still attached. The next fade-in finds that
    // component, switches the panel on again and blocks afresh.
    EXPECT_EQ(panel->GetComponent<UITransition>(), fade);
    EXPECT_EQ(Blocks(), 0);
    EXPECT_EQ(BackBlocks(), 0);
    EXPECT_TRUE(InputOn());

    EXPECT_EQ(UITransition::FadeInPannel(panel.get(), 0.1f, true), fade);
    EXPECT_TRUE(panel->ActiveSelf());
    RunUntilFinished(fade);
    EXPECT_EQ(panel->GetComponent<Panel>()->Alpha(), 1.0f);
    EXPECT_EQ(BackBlocks(), 0);
}

// One row of the pause test: whether the fade ignores the time scale, and whether it is then
// expected to end with the scale at 0.
struct TimeCase {
    bool ignoreTimescale;
    bool finishes;
};

TEST_F(Transition, WithTheGamePausedOnlyARealTimeFadeFinishes)
{
    const TimeCase cases[] = {{true, true}, {false, false}};
    for (const auto& c : cases) {
        Platform::Time::SetTimeScale(0.0f);
        auto panel = MakePanel(c.ignoreTimescale ? "RealTime" : "GameTime", 0.0f);
        UITransition* fade = UITransition::FadeInPannel(panel.get(), 0.1f, c.ignoreTimescale);
        // 60 frames are 1.2 s of real time for a 0.1 s fade, so a fade still unfinished here is
        // held by the time scale and not merely slow.
        Frames(60);
        EXPECT_EQ(fade->IsFinished(), c.finishes) << c.ignoreTimescale;
        // With time running again the held fade can end too. That brings the blocks back to 0
        // before the next row starts.
        Platform::Time::SetTimeScale(1.0f);
        RunUntilFinished(fade);
        EXPECT_EQ(Blocks(), 0);
    }
}

TEST_F(Transition, AClipTransitionEndsWhenItsClipStopsAndCanHideThePanel)
{
    auto panel = MakePanel("Popup");
    auto* player = panel->AddComponent<Platform::ClipPlayer>().get();
    // The test starts the clip itself, once the transition exists to watch it.
    player->playAutomatically = false;
    auto clip = std::make_shared<Platform::AnimationClip>();
    clip->name = "Close";
    clip->length = 0.2f;
    clip->wrapMode = Platform::WrapMode::Once;
    player->AddClip(clip);

    UITransition* close = UITransition::TransitionPanel(panel.get(), player, clip, true, true);
    // Input is blocked from the request on; the clip is played by the caller, as the transition
    // only follows it.
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(player->Play("Close"));
    EXPECT_FALSE(InputOn());
    // Five frames are 0.1 s, half of the 0.2 s clip. The ten after them reach 0.3 s, past its end,
    // where the panel hides.
    Frames(5);
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(Blocks(), 1);
    Frames(10);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(Blocks(), 0);
    EXPECT_EQ(BackBlocks(), 0);
    EXPECT_TRUE(InputOn());

    // Shown again by hand, a finished clip transition does not hide it a second time.
    panel->SetActive(true);
    Frames(5);
    EXPECT_TRUE(panel->ActiveSelf());

    // Each clip transition is its own component.
    UITransition::ShowTransittionPanel(panel.get(), clip, false);
    EXPECT_EQ(panel->GetComponents<UITransition>().size(), 2u);
}

TEST_F(Transition, MissingArgumentsAreRefusedWithTheirErrors)
{
    auto panel = MakePanel("Popup");
    auto* player = panel->AddComponent<Platform::ClipPlayer>().get();
    auto clip = std::make_shared<Platform::AnimationClip>();
    EXPECT_EQ(UITransition::TransitionPanel(nullptr, player, clip, true, true), nullptr);
    EXPECT_EQ(UITransition::TransitionPanel(panel.get(), nullptr, clip, true, true), nullptr);
    EXPECT_EQ(UITransition::TransitionPanel(panel.get(), player, nullptr, true, true), nullptr);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "Null pannel was passed to the ui pannel fader "));
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "null animaitons player was passed"));
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "null animation clip was passed"));
    EXPECT_EQ(UITransition::FadeInPannel(nullptr, 0.1f, true), nullptr);
    EXPECT_EQ(UITransition::FadeOutPannel(nullptr, 0.1f, true, true), nullptr);
    // A refused request must leave nothing behind: no component on the panel, no count raised and
    // input still open.
    EXPECT_EQ(panel->GetComponent<UITransition>(), nullptr);
    EXPECT_EQ(Blocks(), 0);
    EXPECT_TRUE(InputOn());
}

TEST_F(Transition, APanelHiddenOrDestroyedMidwayGivesItsBlocksBack)
{
    auto hidden = MakePanel("Hidden", 0.0f);
    UITransition::FadeInPannel(hidden.get(), 0.5f, true);
    auto destroyed = MakePanel("Destroyed");
    UITransition::FadeOutPannel(destroyed.get(), 0.5f, true, true);
    Frames(2);
    // One block from the fade-in and two from the fade-out make 3. Hiding the first panel leaves
    // 2, and destroying the second leaves 0.
    ASSERT_EQ(Blocks(), 3);

    hidden->SetActive(false);
    EXPECT_EQ(Blocks(), 2);
    SceneObject::Destroy(destroyed.get());
    // Hiding gives its block back within the call, but a plain destroy is checked after a frame.
    Frame();
    EXPECT_EQ(Blocks(), 0);
    EXPECT_EQ(BackBlocks(), 0);
    EXPECT_TRUE(InputOn());
}

TEST_F(Transition, ForcingInputBackOpenReleasesEveryTransitionsBlocks)
{
    auto panel = MakePanel("Shop", 0.0f);
    UITransition* fade = UITransition::FadeInPannel(panel.get(), 1.0f, true);
    // Called while the 1 s fade still holds its own block, so both kinds are in force when input
    // is forced open.
    UITransition::ForceDisableButtons();
    EXPECT_FALSE(InputOn());
    UITransition::ForceEnableButton();
    EXPECT_TRUE(InputOn());
    EXPECT_EQ(Blocks(), 0);
    EXPECT_EQ(BackBlocks(), 0);
    // The fade goes on after its blocks were taken away and ends within the 200-frame cap. If it
    // released them again at its end, the back button's count would no longer match the blocks
    // really held.
    RunUntilFinished(fade);
    EXPECT_EQ(BackBlocks(), 0) << "nothing is given back twice";
}

TEST_F(Transition, WithoutAUICameraTheCountsStillMove)
{
    // Removes the object tagged "UICamera", so a transition has no input component to switch. The
    // panel below is made without a parent for the same reason, and the checks read the counts
    // instead of the camera.
    SceneObject::DestroyImmediate(uiRoot.get());
    auto panel = SceneObject::Create("Loose");
    panel->AddComponent<Panel>();
    UITransition* fade = UITransition::FadeInPannel(panel.get(), 0.05f, true);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, "No Current ui camera"));
    EXPECT_EQ(Blocks(), 1);
    RunUntilFinished(fade);
    EXPECT_EQ(Blocks(), 0);
    EXPECT_EQ(BackBlocks(), 0);
}

TEST_F(Transition, TheLastTransitionGoingClearsTheCount)
{
    auto panel = MakePanel("Shop");
    UITransition* fade = UITransition::FadeInPannel(panel.get(), 0.05f, true);
    RunUntilFinished(fade);
    // The fade has already returned its own block, so these 3 belong to no living transition.
    // Subtracting a transition's own blocks would leave them at 3; it is the transition count
    // reaching 0 that clears them and opens input.
    UITransition::s_iObjectsBlockingInteractionCount = 3; // left over from elsewhere
    SceneObject::DestroyImmediate(panel.get());
    EXPECT_EQ(UITransition::s_iTransitionCount, 0);
    EXPECT_EQ(Blocks(), 0);
    EXPECT_TRUE(InputOn());
}

class Clicks : public Transition {};

// Two blocks need two unblocks: the count goes 1, 2, 1, 0, and input opens at 0. The back button
// is held once for the whole time, not once per block, so its count stays at 1 until the last
// unblock.
TEST_F(Clicks, BlocksCountAndHoldTheBackButtonOnceWhileBlocked)
{
    auto* clicks = SceneObject::Create("Clicks")->AddComponent<ClickBlocker>().get();
    clicks->Block();
    clicks->Block();
    EXPECT_TRUE(clicks->Blocked());
    EXPECT_EQ(clicks->BlockCount(), 2);
    EXPECT_FALSE(InputOn());
    EXPECT_EQ(BackBlocks(), 1);

    clicks->Unblock();
    EXPECT_FALSE(InputOn());
    EXPECT_EQ(BackBlocks(), 1);
    clicks->Unblock();
    EXPECT_TRUE(InputOn());
    EXPECT_EQ(BackBlocks(), 0);
    // One unblock too many is ignored. A count of -1 would cancel out the next real block.
    clicks->Unblock();
    EXPECT_EQ(clicks->BlockCount(), 0) << "never below 0";
    EXPECT_EQ(BackBlocks(), 0);
}

TEST_F(Clicks, AFinishingTransitionDoesNotOpenInputUnderAClickBlock)
{
    auto* clicks = SceneObject::Create("Clicks")->AddComponent<ClickBlocker>().get();
    auto panel = MakePanel("Shop", 0.0f);
    UITransition* fade = UITransition::FadeInPannel(panel.get(), 0.05f, true);
    // Blocked while the fade is still running, so two holders overlap. When the fade ends, the
    // back button's count drops to 1, the click blocker's share, and input stays off.
    clicks->Block();
    RunUntilFinished(fade);
    EXPECT_FALSE(InputOn());
    EXPECT_EQ(BackBlocks(), 1);
    clicks->Unblock();
    EXPECT_TRUE(InputOn());
}

TEST_F(Clicks, ABlockerThatGoesGivesBackItsBackButtonBlock)
{
    auto object = SceneObject::Create("Clicks");
    object->AddComponent<ClickBlocker>()->Block();
    ASSERT_EQ(BackBlocks(), 1);
    // Destroyed while still blocked, with no unblock before it. The component has to return its
    // hold as it goes, as nobody is left to do it.
    SceneObject::DestroyImmediate(object.get());
    EXPECT_EQ(BackBlocks(), 0);
    EXPECT_TRUE(InputOn());
}

} // namespace
} // namespace UITest
