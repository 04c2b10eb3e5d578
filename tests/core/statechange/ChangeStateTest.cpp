/*
 * Checks when the ChangeState component changes the game state: on a tap, after a delay, on
 * activation, on the back button or on a direct call. Tests build an inactive button with Make(),
 * set its fields, activate it, feed touches through the StateChangeScene helpers and compare
 * Current() with the expected state name. Fields such as triggerOnEnable and TriggerOnAndroidBack
 * have to be set before the activation they apply to. Tests that loop over cases put back the
 * state and the time scale they changed and remove their button.
 */
#include "StateChangeScene.h"

#include "core/statechange/ChangeState.h"

using namespace Platform;
using namespace StateChangeTest;

namespace {

class ChangeStateTest : public StateChangeScene {
protected:
    ::ChangeState* Make(const std::string& target, float delay = 0.0f)
    {
        SceneObject* object = Button("ToShop");
        auto* c = object->AddComponent<::ChangeState>().get();
        // The object is still inactive here, so the component is not enabled with half its fields
        // set.
        c->_strTargetState = target;
        c->delay = delay;
        return c;
    }
};

TEST_F(ChangeStateTest, ReleaseOverTheButtonChanges)
{
    ASSERT_EQ(Current(), "SCMain");
    ::ChangeState* c = Make("SCShop");
    c->Object().SetActive(true);
    // The release lands 300 units right and 200 up of a 100 by 40 button, so it must not count as
    // a click.
    TapAndSlideOff(c->Object());
    EXPECT_EQ(Current(), "SCMain");
    Tap(c->Object());
    EXPECT_EQ(Current(), "SCShop");
    EXPECT_TRUE(c->_hasClickedYet);
}

TEST_F(ChangeStateTest, DelaysRunOnGameTime)
{
    struct Case {
        float delay, timeScale;
        int framesAfterRelease;
        bool changed;
    };
    const Case cases[] = {
        {-1.0f, 1.0f, 0, true},  // at once
        {0.5f, 1.0f, 3, false},  // 0.3 s of 0.5
        {0.5f, 1.0f, 6, true},
        {0.5f, 0.0f, 50, false}, // the game stays paused
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.delay) + " at scale " + std::to_string(c.timeScale));
        States::ChangeState("SCMain");
        ASSERT_EQ(Current(), "SCMain");
        ::ChangeState* change = Make("SCPaint", c.delay);
        change->Object().SetActive(true);
        const Vec3 p = change->GetTransform().Position();
        Input::BeginTouch(0, Vec2(p.x, p.y));
        Frame();
        // Set between press and release, so the whole wait runs at the case's scale. Six frames of
        // 0.1 s count 0.6 s at scale 1, past the 0.5 s delay, while 50 frames at scale 0 count
        // nothing.
        Time::SetTimeScale(c.timeScale);
        Input::EndTouch(0);
        Frame();
        Frame(c.framesAfterRelease);
        EXPECT_EQ(Current() == "SCPaint", c.changed);
        Time::SetTimeScale(1.0f);
        // The next case places its button at the same spot, so this one has to be gone or it could
        // take the tap too.
        SceneObject::DestroyImmediate(&change->Object());
    }
}

TEST_F(ChangeStateTest, DisablingDropsAPendingChange)
{
    ::ChangeState* c = Make("SCShop", 0.5f);
    c->Object().SetActive(true);
    Tap(c->Object());
    c->SetEnabled(false);
    // One second of frames, twice the delay, so a wait that survived the disabling would have
    // ended by now.
    Frame(10);
    EXPECT_EQ(Current(), "SCMain");
}

TEST_F(ChangeStateTest, LockHoldsUntilEnabledAgainWhenAsked)
{
    struct Case {
        bool lock;
        int changes;
    };
    for (const Case& c : {Case{true, 1}, Case{false, 3}}) {
        SCOPED_TRACE(c.lock);
        States::ChangeState("SCMain");
        ::ChangeState* change = Make("");
        change->goToLastState = false;
        change->DisableAfterClickUntilEnabledAgain = c.lock;
        change->Object().SetActive(true);
        int changes = 0;
        for (int i = 0; i < 3; ++i) {
            // Alternating targets make each accepted tap visible: from SCMain the taps lead to
            // SCShop, SCMain and SCShop, which is 3 changes. With the lock, the first tap moves to
            // SCShop and the other two leave it there, which is 1.
            change->_strTargetState = i % 2 == 0 ? "SCShop" : "SCMain";
            const std::string before = Current();
            Tap(change->Object());
            Pause();
            changes += Current() != before ? 1 : 0;
        }
        EXPECT_EQ(changes, c.changes);
        if (c.lock) {
            // Switching the object off and on counts as enabling again and clears _hasClickedYet,
            // so the next tap acts.
            change->Object().SetActive(false);
            change->Object().SetActive(true);
            EXPECT_FALSE(change->_hasClickedYet);
            change->_strTargetState = "SCPaint";
            Tap(change->Object());
            EXPECT_EQ(Current(), "SCPaint");
        }
        SceneObject::DestroyImmediate(&change->Object());
    }
}

TEST_F(ChangeStateTest, DoubleTapActsOnce)
{
    ::ChangeState* c = Make("SCShop");
    c->goToLastState = true;
    c->Object().SetActive(true);
    States::ChangeState("SCShop");
    States::ChangeState("SCPaint");
    ASSERT_EQ(Current(), "SCPaint");
    DoubleTap(c->Object());
    EXPECT_EQ(Current(), "SCShop") << "one step back, not two";
}

TEST_F(ChangeStateTest, ChangesEachTimeItsObjectIsActivated)
{
    ::ChangeState* c = Make("SCShop");
    c->triggerOnEnable = true;
    // No frame runs in this test, so the change has to happen inside SetActive() itself.
    c->Object().SetActive(true);
    EXPECT_EQ(Current(), "SCShop");
    States::ChangeState("SCMain");
    c->Object().SetActive(false);
    EXPECT_EQ(Current(), "SCMain");
    c->Object().SetActive(true);
    EXPECT_EQ(Current(), "SCShop");
}

TEST_F(ChangeStateTest, BackButtonTriggersOnceAndIgnoresTheLock)
{
    // Must exist before the component is activated, because its constructor installs the links
    // that the registration goes through.
    FakeBackStack back;
    ::ChangeState* c = Make("SCShop");
    c->TriggerOnAndroidBack = true;
    c->DisableAfterClickUntilEnabledAgain = true;
    c->Object().SetActive(true);
    EXPECT_TRUE(back.Has(c));
    // Sets the lock by hand, as if a click had come before; the back button is expected to act all
    // the same.
    c->_hasClickedYet = true;
    back.Press();
    EXPECT_EQ(Current(), "SCShop");
    EXPECT_FALSE(back.Has(c)) << "used up by its first press";
    c->Object().SetActive(false);
    c->Object().SetActive(true);
    EXPECT_TRUE(back.Has(c));
    c->Object().SetActive(false);
    EXPECT_FALSE(back.Has(c));
}

TEST_F(ChangeStateTest, TriggersFromSceneEvents)
{
    ::ChangeState* c = Make("SCShop");
    c->Object().SetActive(true);

    c->TriggerStateChange(named);
    EXPECT_EQ(Current(), "GarageIntroScreen") << "a state's own name, not its class";

    // The delayed form reads its target when the wait ends and sets no lock.
    c->TriggerStateChange(0.0f);
    c->_strTargetState = "SCPaint";
    EXPECT_FALSE(c->_hasClickedYet);
    EXPECT_EQ(Current(), "GarageIntroScreen");
    Frame();
    EXPECT_EQ(Current(), "SCPaint");

    // The state form with a delay takes the name at the call.
    c->TriggerStateChange(main, 0.25f);
    // Two frames make 0.2 s, short of the 0.25 s delay; the third makes 0.3 s and the change
    // happens.
    Frame(2);
    EXPECT_EQ(Current(), "SCPaint");
    Frame();
    EXPECT_EQ(Current(), "SCMain");

    c->goToLastState = true;
    c->TriggerStateChange();
    EXPECT_EQ(Current(), "SCPaint") << "back";
    // A null state leaves the current state as it is, even with goToLastState set.
    c->TriggerStateChange(nullptr);
    EXPECT_EQ(Current(), "SCPaint");
}

} // namespace
