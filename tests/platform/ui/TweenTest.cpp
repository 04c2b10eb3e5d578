/*
 * Steps tweens through time in frames of 0.1 s and reads the driven value back from the widget,
 * panel or transform. Begin starts a tween from the value the object has at that moment and
 * switches it on; method, style, delay and time source are then assigned before the next Frame so
 * that they hold for the whole run. The end of a run shows in onFinished, in Enabled and in
 * messages sent to an object.
 */
#include "UiScene.h"

#include "platform/math/Quat.h"
#include "platform/ui/Easing.h"
#include "platform/ui/FactorTween.h"
#include "platform/ui/TransformTweens.h"
#include "platform/ui/WidgetTweens.h"

#include <cmath>

using namespace Platform;
using namespace Platform::UI;

namespace {

class TweenTest : public UiScene {
protected:
    // Built after the UiScene constructor has run, since AddWidget needs its root. The expected
    // values below count from this state: at the origin, 100 × 50, white and opaque.
    Widget* widget = AddWidget("W", 0, 0, 100, 50, 0, nullptr, false);
};

struct ValueCase {
    TweenMethod method;
    bool steeper;
    TweenStyle style;
    int frames; // of 0.1 s
    // Eased progress, 0 at the start and 1 at the end. The tween runs from 1 down to 0, so the
    // alpha to expect is 1 less this factor.
    float expectedFactor;
};

class TweenValues : public TweenTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(TweenValues, AlphaAtAChosenTimeFollowsMethodAndStyle)
{
    const ValueCase& c = GetParam();
    AlphaTween* t = AlphaTween::Begin(widget->Object(), 1.0f, 0.0f); // 1 → 0 over 1 s
    t->method = c.method;
    t->steeperCurves = c.steeper;
    t->style = c.style;
    Frame(c.frames);
    EXPECT_NEAR(widget->Alpha(), 1.0f - c.expectedFactor, 1e-4f);
}

// The expected values come from Ease itself, so the cases check how a tween feeds and picks its
// curve, not the shape of the curve.
float In(float f) { return Ease(TweenMethod::EaseIn, f); }
float InOut(float f) { return Ease(TweenMethod::EaseInOut, f); }

// After 1 s the styles part. At 1.3 s Loop is back at 0.3, while PingPong is on its way down at 2
// - 1.3 = 0.7; at 2.3 s it climbs again at 0.3. The fold comes before the easing, so the last row
// eases 0.6, not 1.4. Steeper curves apply the ease twice.
INSTANTIATE_TEST_SUITE_P(
    MethodsAndStyles, TweenValues,
    ::testing::Values(ValueCase{TweenMethod::Linear, false, TweenStyle::Once, 3, 0.3f},
                      ValueCase{TweenMethod::EaseIn, false, TweenStyle::Once, 3, In(0.3f)},
                      ValueCase{TweenMethod::EaseOut, false, TweenStyle::Once, 3, Ease(TweenMethod::EaseOut, 0.3f)},
                      ValueCase{TweenMethod::EaseInOut, false, TweenStyle::Once, 3, InOut(0.3f)},
                      ValueCase{TweenMethod::EaseInOut, true, TweenStyle::Once, 3, InOut(InOut(0.3f))},
                      ValueCase{TweenMethod::BounceOut, false, TweenStyle::Once, 5, Ease(TweenMethod::BounceOut, 0.5f)},
                      ValueCase{TweenMethod::Linear, false, TweenStyle::Once, 15, 1.0f},
                      ValueCase{TweenMethod::Linear, false, TweenStyle::Loop, 13, 0.3f},
                      ValueCase{TweenMethod::Linear, false, TweenStyle::PingPong, 13, 0.7f},
                      ValueCase{TweenMethod::Linear, false, TweenStyle::PingPong, 23, 0.3f},
                      ValueCase{TweenMethod::EaseIn, false, TweenStyle::PingPong, 14, In(0.6f)}));

TEST_F(TweenTest, FinishedListenersFireOnceInTheFrameTheEndIsReached)
{
    AlphaTween* t = AlphaTween::Begin(widget->Object(), 0.5f, 0.0f);
    int finished = 0;
    int frameSeen = -1;
    Tween* current = nullptr;
    t->onFinished.Subscribe(&finished, [&] {
        ++finished;
        frameSeen = static_cast<int>(Time::FrameCount());
        // Read inside the listener, where Tween::Current names the tween that is reporting its
        // end.
        current = Tween::Current();
    });
    Frame(4);
    EXPECT_EQ(finished, 0);
    Frame(1); // 0.5 s
    EXPECT_EQ(finished, 1);
    // The count starts from 0 for this test, and the fifth frame of 0.1 s is the one that reaches
    // 0.5 s.
    EXPECT_EQ(frameSeen, 5);
    EXPECT_EQ(current, t);
    EXPECT_FALSE(t->Enabled()) << "a finished tween switches itself off";
    Frame(10);
    EXPECT_EQ(finished, 1);
    EXPECT_FLOAT_EQ(widget->Alpha(), 0.0f);
}

TEST_F(TweenTest, LoopAndPingPongNeverFinish)
{
    for (TweenStyle style : {TweenStyle::Loop, TweenStyle::PingPong}) {
        AlphaTween* t = AlphaTween::Begin(widget->Object(), 0.2f, 0.0f);
        t->style = style;
        int finished = 0;
        t->onFinished.Subscribe(&finished, [&] { ++finished; });
        Frame(20);
        EXPECT_EQ(finished, 0);
        EXPECT_TRUE(t->Enabled());
        // Drops the lambda before the counter it refers to goes out of scope with this round of
        // the loop.
        t->onFinished.Clear();
    }
}

TEST_F(TweenTest, DelayHoldsTheStartAndCountsFromTheBegin)
{
    PositionTween* t = PositionTween::Begin(widget->Object(), 1.0f, Vec3(100, 0, 0));
    t->delay = 0.25f;
    Frame(2); // 0.2 s: still waiting
    EXPECT_FLOAT_EQ(widget->GetTransform().LocalPosition().x, 0.0f);
    Frame(1); // 0.3 s: 0.05 s in
    EXPECT_NEAR(widget->GetTransform().LocalPosition().x, 5.0f, 1e-3f);
    Frame(10); // 1.3 s: 1.05 s in, done
    EXPECT_FLOAT_EQ(widget->GetTransform().LocalPosition().x, 100.0f);
}

TEST_F(TweenTest, RunsOnUnscaledTimeByDefaultAndOnGameTimeWhenAsked)
{
    Time::SetTimeScale(0.0f);
    AlphaTween* paused = AlphaTween::Begin(widget->Object(), 1.0f, 0.0f);
    Frame(5);
    EXPECT_NEAR(widget->Alpha(), 0.5f, 1e-4f) << "pause panels fade while the game is stopped";
    Widget* other = AddWidget("Game", 0, 0, 10, 10, 0, nullptr, false);
    ScaleTween* scaled = ScaleTween::Begin(other->Object(), 1.0f, Vec3(2, 2, 2));
    scaled->ignoreTimeScale = false;
    Frame(5);
    EXPECT_FLOAT_EQ(other->GetTransform().LocalScale().x, 1.0f);
    Time::SetTimeScale(0.5f);
    Frame(1); // scale applies from this frame: 0.05 s of game time
    Frame(1);
    // Two frames at half speed make 0.1 s of game time, a tenth of the way from 1 to 2.
    EXPECT_NEAR(other->GetTransform().LocalScale().x, 1.1f, 1e-3f);
    (void)paused;
}

TEST_F(TweenTest, BeginReusesTheTweenAndRestartsFromTheCurrentValue)
{
    AlphaTween* first = AlphaTween::Begin(widget->Object(), 1.0f, 0.0f);
    first->method = TweenMethod::EaseIn;
    first->delay = 3.0f;
    Frame(35); // 0.5 s after the delay
    float reached = 1.0f - In(0.5f);
    EXPECT_NEAR(widget->Alpha(), reached, 1e-3f);
    // Begin also puts method and delay back to their defaults. If the 3 s delay were kept, the
    // alpha would not move in the five frames that follow.
    AlphaTween* again = AlphaTween::Begin(widget->Object(), 1.0f, 1.0f);
    EXPECT_EQ(again, first);
    EXPECT_EQ(widget->Object().GetComponents<AlphaTween>().size(), 1u);
    EXPECT_EQ(again->method, TweenMethod::Linear);
    EXPECT_FLOAT_EQ(again->delay, 0.0f);
    Frame(5);
    EXPECT_NEAR(widget->Alpha(), reached + (1.0f - reached) * 0.5f, 1e-3f) << "from where it was to 1, halfway, linear";
}

TEST_F(TweenTest, ZeroDurationJumpsToTheEndAndStaysOff)
{
    AlphaTween* t = AlphaTween::Begin(widget->Object(), 0.0f, 0.25f);
    // No frame has run, so Begin itself must have applied the end value.
    EXPECT_FLOAT_EQ(widget->Alpha(), 0.25f);
    EXPECT_FALSE(t->Enabled());
}

TEST_F(TweenTest, PlayForwardResetPlayForwardRestartsAFinishedTween)
{
    AlphaTween* t = AlphaTween::Begin(widget->Object(), 0.3f, 0.0f);
    int finished = 0;
    t->onFinished.Subscribe(&finished, [&] { ++finished; });
    Frame(5);
    EXPECT_EQ(finished, 1);
    t->PlayForward();
    t->ResetToBeginning();
    // ResetToBeginning writes the start value at once, without waiting for a frame.
    EXPECT_FLOAT_EQ(widget->Alpha(), 1.0f);
    t->PlayForward();
    Frame(1);
    // One frame is a third of the 0.3 s run, so the alpha drops from 1 to 2/3. The reverse run
    // below climbs from 0 by the same third.
    EXPECT_NEAR(widget->Alpha(), 2.0f / 3.0f, 1e-3f);
    Frame(3);
    EXPECT_EQ(finished, 2);
    // Reverse runs back to the start value and finishes there.
    t->PlayReverse();
    Frame(1);
    EXPECT_NEAR(widget->Alpha(), 1.0f / 3.0f, 1e-3f);
    Frame(3);
    EXPECT_FLOAT_EQ(widget->Alpha(), 1.0f);
    EXPECT_EQ(finished, 3);
    EXPECT_EQ(t->Direction(), TweenDirection::Reverse);
}

TEST_F(TweenTest, ListenerMayRestartTheTween)
{
    AlphaTween* t = AlphaTween::Begin(widget->Object(), 0.2f, 0.0f);
    int finished = 0;
    t->onFinished.Subscribe(&finished, [&] {
        // Only the first finish turns the tween round. The reverse run calls the same listener at
        // its end, which brings the count to 2.
        if (++finished == 1) t->PlayReverse();
    });
    Frame(2);
    EXPECT_EQ(finished, 1);
    // A finished tween switches itself off, and that must not undo a restart made by its own
    // listener.
    EXPECT_TRUE(t->Enabled());
    Frame(2);
    EXPECT_EQ(finished, 2);
    EXPECT_FLOAT_EQ(widget->Alpha(), 1.0f);
}

TEST_F(TweenTest, EachKindDrivesItsValue)
{
    SceneObject& o = widget->Object();
    PositionTween::Begin(o, 1.0f, Vec3(10, 20, 30));
    ScaleTween::Begin(o, 1.0f, Vec3(3, 3, 3));
    RotationTween::Begin(o, 1.0f, Vec3(0, 0, 90));
    ColorTween::Begin(o, 1.0f, Color(0, 0, 1, 1));
    WidthTween::Begin(*widget, 1.0f, 300);
    HeightTween::Begin(*widget, 1.0f, 150);
    std::vector<float> factors;
    FactorTween::Begin(o, 1.0f, 10.0f, 20.0f, [&](float v, bool) { factors.push_back(v); });
    // Half of each 1 s run, so every value is the midpoint of its start and end: x from 0 to 10
    // gives 5, scale from 1 to 3 gives 2, width from 100 to 300 gives 200, and white to blue gives
    // (0.5, 0.5, 1).
    Frame(5);
    Transform& tr = o.GetTransform();
    EXPECT_EQ(tr.LocalPosition(), Vec3(5, 10, 15));
    EXPECT_EQ(tr.LocalScale(), Vec3(2, 2, 2));
    EXPECT_NEAR(tr.LocalEulerAngles().z, 45.0f, 1e-3f);
    EXPECT_EQ(widget->GetColor(), Color(0.5f, 0.5f, 1.0f, 1.0f));
    EXPECT_EQ(widget->Width(), 200);
    EXPECT_EQ(widget->Height(), 100);
    // The callback ran once for each of the five frames, with no extra call from Begin.
    ASSERT_EQ(factors.size(), 5u);
    EXPECT_NEAR(factors.back(), 15.0f, 1e-4f);
}

TEST_F(TweenTest, PanelAlphaTweensToo)
{
    // The root object carries a Panel and no Widget, so here the tween has to drive the panel's
    // alpha.
    AlphaTween::Begin(panel->Object(), 1.0f, 0.0f);
    Frame(5);
    EXPECT_NEAR(panel->Alpha(), 0.5f, 1e-4f);
    EXPECT_NEAR(widget->FinalAlpha(), 0.5f, 1e-4f) << "widgets under the panel fade with it";
}

TEST_F(TweenTest, FinishedMessagesFollowATemplateCopy)
{
    class Sink : public Component {
    public:
        PLATFORM_CLONEABLE(Sink)
        Sink() = default;
        // Copies only the base part, so count starts at 0 in a clone whatever its source had
        // counted.
        Sink(const Sink& o) : Component(o) {}
        int count = 0;
        bool OnMessage(std::string_view name, std::string_view) override
        {
            if (name == "OnTweenDone") ++count;
            return true;
        }
    };
    auto original = SceneObject::Create("Original");
    Sink* sink = original->AddComponent<Sink>().get();
    AlphaTween* t = original->AddComponent<AlphaTween>().get();
    original->AddComponent<Widget>();
    t->duration = 0.1f;
    t->to = 0.0f;
    // The target is the tween's own object. Instantiate has to point the copied reference at the
    // copy; if it kept the original, that sink would count 2 and the copy's 0.
    t->finishedMessages.push_back({Ref<SceneObject>(original.get()), "OnTweenDone", {}});
    auto copy = SceneObject::Instantiate(*original);
    Frame(2);
    EXPECT_EQ(sink->count, 1);
    EXPECT_EQ(copy->GetComponent<Sink>()->count, 1) << "the copy's tween told the copy, not the original";
}

} // namespace
