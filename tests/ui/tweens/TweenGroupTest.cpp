/*
 * Tests a group that plays several alpha tweens together and reports one completion. The fixture
 * keeps the group's object inactive while tweens are added, and activating it is what makes the
 * group take them over. From then on the group switches the tweens on to play, waits for the
 * slowest and completes at the end of that frame. Cancelling, disabling or starting a new play
 * drops the pending completion. Frames last 0.1 s, so a duration in tenths is also a number of
 * frames.
 */
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Widget.h"
#include "platform/ui/WidgetTweens.h"
#include "ui/tweens/UITweenGroup.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {

class TweenGroupTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.1f;

    // The engine is a member, so it exists before this body sets the time and creates objects. The
    // group's object is switched off before the component is added, which keeps the group from
    // starting with an empty list.
    TweenGroupTest()
    {
        Time::SetTimeScale(1.0f);
        root = SceneObject::Create("UIRoot");
        root->AddComponent<UI::Panel>();
        groupObject = SceneObject::Create("Group", root.get());
        groupObject->SetActive(false);
        group = groupObject->AddComponent<UITweenGroup>().get();
    }

    // An alpha tween 1 -> 0 over `duration`, as a screen would set it up, added to the group.
    UI::AlphaTween* AddTween(float duration)
    {
        // The tweens sit under the root and not under the group, so they are active even before
        // the group is. The index gives each object its own name.
        auto object = SceneObject::Create("W" + std::to_string(group->Tweeners.size()), root.get());
        object->AddComponent<UI::Widget>();
        auto* tween = object->AddComponent<UI::AlphaTween>().get();
        tween->from = 1.0f;
        tween->to = 0.0f;
        tween->duration = duration;
        group->Tweeners.emplace_back(tween);
        return tween;
    }

    void Start() { groupObject->SetActive(true); }
    void Frame(int frames = 1) { engine.RunFrames(frames, kFrame); }

    Engine engine;
    std::shared_ptr<SceneObject> root;
    std::shared_ptr<SceneObject> groupObject;
    UITweenGroup* group = nullptr;
};

TEST_F(TweenGroupTest, TweensAreSwitchedOffWhenTheGroupIsCreated)
{
    UI::AlphaTween* tween = AddTween(0.5f);
    // Still on before the group starts, so the check after it shows that the group did the
    // switching off.
    EXPECT_TRUE(tween->Enabled());
    Start();
    EXPECT_FALSE(tween->Enabled());
}

TEST_F(TweenGroupTest, CompletesOnceAtTheEndOfTheFrameTheLastTweenFinished)
{
    UI::AlphaTween* tweens[] = {AddTween(0.2f), AddTween(0.5f), AddTween(1.0f)};
    Start();
    // Both frame numbers start at -1; the completion count is asserted before they are compared,
    // so two unset values can't pass as equal.
    std::int64_t lastFinished = -1;
    tweens[2]->onFinished.Subscribe(&lastFinished, [&] { lastFinished = Time::FrameCount(); });
    int completions = 0;
    std::int64_t completedAt = -1;
    bool allOffAtCompletion = false;
    group->PlayAllForward([&] {
        ++completions;
        completedAt = Time::FrameCount();
        allOffAtCompletion = !tweens[0]->Enabled() && !tweens[1]->Enabled() && !tweens[2]->Enabled();
    });
    EXPECT_TRUE(group->_isBusy);
    // The tweens last 2, 5 and 10 frames. Through frame 9 the longest is still running, so nothing
    // may complete, although the other two have ended.
    for (int f = 0; f < 9; ++f) {
        Frame();
        EXPECT_EQ(completions, 0) << "frame " << f;
    }
    Frame();
    ASSERT_EQ(completions, 1);
    // The completion comes in the very frame in which the last tween finished, not one later.
    EXPECT_EQ(completedAt, lastFinished);
    EXPECT_TRUE(allOffAtCompletion);
    EXPECT_FALSE(group->_isBusy);
    Frame(10);
    EXPECT_EQ(completions, 1);
    for (UI::AlphaTween* t : tweens) EXPECT_FLOAT_EQ(t->Value(), 0.0f);
}

TEST_F(TweenGroupTest, AnEmptyGroupCompletesAtTheEndOfTheFirstFrame)
{
    Start();
    int completions = 0;
    group->PlayAllForward([&] { ++completions; });
    // Even with nothing to play, the completion doesn't run inside the call. Callers can rely on
    // it coming later.
    EXPECT_EQ(completions, 0);
    Frame();
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenGroupTest, PlaysRestartFromTheStartOfTheirDirection)
{
    UI::AlphaTween* tween = AddTween(0.5f);
    Start();
    // Puts the value where neither direction starts, so that a play continuing from the current
    // value would show.
    tween->SetValue(0.3f);
    group->PlayAllForward();
    EXPECT_FLOAT_EQ(tween->Value(), 1.0f) << "forward starts at `from`";
    Frame(5);
    EXPECT_FLOAT_EQ(tween->Value(), 0.0f);
    group->PlayAllBackwards();
    EXPECT_FLOAT_EQ(tween->Value(), 0.0f) << "backwards starts at `to`";
    // Two frames are 0.2 s of 0.5 s, so on the way from 0 back to 1 the value is 0.4.
    Frame(2);
    EXPECT_NEAR(tween->Value(), 0.4f, 1e-4f);
    Frame(3);
    EXPECT_FLOAT_EQ(tween->Value(), 1.0f);
}

TEST_F(TweenGroupTest, ForwardThenBackwardsEndsAtTheStartAndRefusesWhileBusy)
{
    UI::AlphaTween* tween = AddTween(0.3f);
    Start();
    int completions = 0;
    group->PlayForwardThenBackwards([&] { ++completions; });
    // The tween takes 3 frames each way, 6 in all. The second request comes after 2 and is refused
    // with an error, and its completion is thrown away.
    Frame(2);
    LogCapture log;
    int refused = 0;
    group->PlayForwardThenBackwards([&] { ++refused; });
    EXPECT_TRUE(log.Contains(LogLevel::Error, "UITweenGroup: Busy playing already. Can't play right now."));
    // The third frame ends the forward half at 0. The completion belongs to the end of the way
    // back, so it hasn't run yet.
    Frame(1);
    EXPECT_FLOAT_EQ(tween->Value(), 0.0f) << "the running play went on";
    EXPECT_EQ(completions, 0);
    Frame(3);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(tween->Value(), 1.0f);
    Frame(5);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(refused, 0);
}

TEST_F(TweenGroupTest, PlayingAgainDropsTheOldCompletion)
{
    AddTween(0.3f);
    Start();
    int first = 0, second = 0;
    group->PlayAllForward([&] { ++first; });
    Frame(2);
    // Unlike forward-then-backwards, this play isn't refused while the group is busy: it starts
    // over and replaces the old completion.
    group->PlayAllForward([&] { ++second; });
    Frame(10);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(TweenGroupTest, CancelStopsAndRewindsWithoutCompleting)
{
    UI::AlphaTween* tween = AddTween(0.5f);
    Start();
    int completions = 0;
    group->PlayAllForward([&] { ++completions; });
    // After 2 of 5 frames the value is about 0.6, so the 1 expected below comes from rewinding and
    // not from stopping where it was.
    Frame(2);
    group->Cancel();
    EXPECT_FALSE(group->_isBusy);
    EXPECT_FALSE(tween->Enabled());
    EXPECT_FLOAT_EQ(tween->Value(), 1.0f);
    Frame(10);
    EXPECT_EQ(completions, 0);
    EXPECT_FLOAT_EQ(tween->Value(), 1.0f);
}

TEST_F(TweenGroupTest, DisablingTheGroupEndsThePlay)
{
    AddTween(0.3f);
    Start();
    int completions = 0;
    group->PlayAllForward([&] { ++completions; });
    Frame();
    // Disables the group component alone; its object and the tweens' objects stay active. The play
    // must end with it, or the group would stay busy and refuse later requests.
    group->SetEnabled(false);
    EXPECT_FALSE(group->_isBusy);
    Frame(10);
    EXPECT_EQ(completions, 0);
}

} // namespace
