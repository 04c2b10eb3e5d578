/*
 * Runs label and widget effects at 0.1 s a frame: punch labels from a pool, praise captions,
 * shaking, faded text and a label that follows another's end. The fixtures build what an effect
 * needs under a root panel and run a frame; the tests then call the component's methods and read
 * its public state as frames pass. Several effects are also built without something they depend
 * on, to check that they warn with their object's name and show nothing, or leave the label as it
 * was.
 */
#include "platform/animation/AnimationClip.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Label.h"
#include "platform/ui/Localization.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Widget.h"
#include "ui/colours/UIColorManager.h"
#include "ui/numbers/UILabelPositiveFeedback.h"
#include "ui/numbers/UILabelPunch.h"
#include "ui/numbers/UIOffsetLabel.h"
#include "ui/numbers/UISetTextAlpha.h"
#include "ui/numbers/UIWidgetShake.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace Platform;

namespace {

class LabelEffects : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.1f;

    LabelEffects()
    {
        // Time scale and the text table are static, so both are put back to a known state whatever
        // an earlier test did.
        Time::SetTimeScale(1.0f);
        UI::Localization::Reset();
        root = SceneObject::Create("UIRoot");
        root->AddComponent<UI::Panel>();
    }

    void Frame(int frames = 1) { engine.RunFrames(frames, kFrame); }

    Engine engine;
    std::shared_ptr<SceneObject> root;
};

class PunchPool : public LabelEffects {
protected:
    PunchPool()
    {
        auto object = SceneObject::Create("Punch", root.get());
        auto label = SceneObject::Create("PunchLabel", object.get());
        label->AddComponent<UI::Label>();
        auto* player = label->AddComponent<ClipPlayer>().get();
        // The clip must run only when a punch starts it; playing by itself would upset the frame
        // counts in the tests.
        player->playAutomatically = false;
        auto clip = std::make_shared<AnimationClip>();
        clip->name = "Punch";
        clip->length = 0.45f; // five frames of playing
        clip->wrapMode = WrapMode::Once;
        player->clip = clip;
        // The template is hidden before the pool is made from it, so the labels begin out of sight
        // and the template itself never shows.
        label->SetActive(false);
        punch = object->AddComponent<UILabelPunch>().get();
        punch->templateObject = Ref<SceneObject>(label.get());
        Frame();
    }

    // Counts from the objects' own active state, as a check on activeCount that does not rely on
    // the component's bookkeeping. An emptied reference counts as not visible.
    int Visible() const
    {
        return static_cast<int>(std::count_if(punch->pool.begin(), punch->pool.end(),
                                              [](const Ref<SceneObject>& o) { return o && o->ActiveSelf(); }));
    }

    UILabelPunch* punch = nullptr;
};

TEST_F(PunchPool, ASixthPunchWaitsForAFreeLabel)
{
    ASSERT_EQ(punch->pool.size(), 5u);
    // Punches "+0" to "+4" take the five labels and "+5" goes to the queue.
    for (int i = 0; i < 6; ++i) punch->Punch("+" + std::to_string(i), Color(1, 1, 0, 1));
    EXPECT_EQ(punch->activeCount, 5);
    EXPECT_EQ(Visible(), 5);
    EXPECT_EQ(punch->queue.size(), 1u);
    EXPECT_EQ(punch->pool[0]->GetComponent<UI::Label>()->GetColor(), Color(1, 1, 0, 1));
    int framesUntilShown = 0;
    // The five clips started together, so they end together in the fifth frame (0.45 s at 0.1 s a
    // frame). That is why only one label is active once "+5" shows. The limit of 20 frames keeps a
    // queue that never drains from hanging the test.
    while (!punch->queue.empty() && framesUntilShown < 20) {
        Frame();
        ++framesUntilShown;
    }
    EXPECT_TRUE(punch->queue.empty());
    EXPECT_GE(framesUntilShown, 5) << "only after an animation has ended";
    EXPECT_EQ(punch->activeCount, 1);
    EXPECT_EQ(punch->pool[0]->GetComponent<UI::Label>()->Text(), "+5") << "the pool wraps round";
    Frame(10);
    EXPECT_EQ(punch->activeCount, 0);
    EXPECT_EQ(Visible(), 0);
}

TEST_F(PunchPool, AGrowingPoolShowsTheSixthAtOnce)
{
    punch->dynamicPoolSize = true;
    // The sixth punch finds all five labels busy, and the pool grows to ten in one step instead of
    // queueing it.
    for (int i = 0; i < 6; ++i) punch->Punch("+1");
    EXPECT_EQ(punch->poolSize, 10);
    EXPECT_EQ(punch->pool.size(), 10u);
    EXPECT_EQ(punch->activeCount, 6);
    EXPECT_TRUE(punch->queue.empty());
}

TEST_F(PunchPool, ResetHidesEveryLabelAndNewPunchesShowAtOnce)
{
    // Seven punches fill the five labels and leave two in the queue, which the reset does not
    // touch.
    for (int i = 0; i < 7; ++i) punch->Punch("+1");
    Frame();
    punch->ResetUILabelPunch();
    EXPECT_EQ(punch->activeCount, 0);
    EXPECT_EQ(Visible(), 0);
    for (const auto& o : punch->pool) {
        EXPECT_EQ(o->GetComponent<UI::Label>()->Text(), "");
        EXPECT_FLOAT_EQ(o->GetComponent<UI::Label>()->Alpha(), 0.0f);
    }
    EXPECT_EQ(punch->queue.size(), 2u) << "queued texts are kept";
    // With labels free again, a new punch shows at once, ahead of the two older texts still
    // queued. The next frame takes one of those, giving two active and one waiting.
    punch->Punch("+9");
    EXPECT_EQ(punch->activeCount, 1);
    Frame();
    EXPECT_EQ(punch->activeCount, 2);
    EXPECT_EQ(punch->queue.size(), 1u) << "the queue drains one a frame";
}

TEST_F(LabelEffects, PunchWithoutATemplateWarnsAndShowsNothing)
{
    auto object = SceneObject::Create("EmptyPunch", root.get());
    auto* punch = object->AddComponent<UILabelPunch>().get();
    LogCapture log;
    Frame();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "EmptyPunch"));
    EXPECT_FALSE(punch->Enabled());
    // A disabled component can still be called, so Punch itself has to cope with having no labels.
    punch->Punch("+5");
    EXPECT_EQ(punch->activeCount, 0);
}

TEST_F(LabelEffects, PositiveFeedbackShowsEveryCaptionOncePerRound)
{
    std::string csv = "KEY,English\n";
    // Keys carry a two-digit number, Positive_Feedback_01 to Positive_Feedback_15, so numbers
    // below 10 need the extra zero.
    for (int i = 1; i <= 15; ++i) csv += "Positive_Feedback_" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ",Praise " + std::to_string(i) + "\n";
    UI::Localization::LoadCsv(csv);
    auto object = SceneObject::Create("Praise", root.get());
    auto* label = object->AddComponent<UI::Label>().get();
    object->AddComponent<UILabelPositiveFeedback>();
    for (int round = 0; round < 2; ++round) {
        std::set<std::string> seen;
        for (int i = 0; i < 15; ++i) {
            // Adding the component to an active object has already shown the first caption, so the
            // very first pass only reads it. Later passes switch the object off and on to get the
            // next one.
            if (round > 0 || i > 0) {
                object->SetActive(false);
                object->SetActive(true);
            }
            seen.insert(label->Text());
        }
        // Fifteen different texts in fifteen showings means none repeats before all have been
        // used; the second round shows that this holds after the set starts over.
        EXPECT_EQ(seen.size(), 15u) << "round " << round;
        EXPECT_EQ(seen.count(""), 0u);
    }
}

TEST_F(LabelEffects, PositiveFeedbackWithoutCaptionsWarnsAndLeavesTheLabel)
{
    auto object = SceneObject::Create("Praise", root.get());
    object->SetActive(false);
    auto* label = object->AddComponent<UI::Label>().get();
    label->SetText("keep");
    auto* feedback = object->AddComponent<UILabelPositiveFeedback>().get();
    // Set while the object is inactive, so the component already sees a count of 0 when it is
    // first enabled.
    feedback->FeedbackCount = 0;
    LogCapture log;
    object->SetActive(true);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Praise"));
    EXPECT_EQ(label->Text(), "keep");
    EXPECT_EQ(feedback->KeyFor(7), "Positive_Feedback_07");
}

class ShakeTest : public LabelEffects {
protected:
    ShakeTest()
    {
        object = SceneObject::Create("Warning", root.get());
        // A start away from the origin tells a return to the start position from a return to zero.
        object->GetTransform().SetLocalPosition(Vec3(10, 20, 0));
        object->AddComponent<UI::Widget>();
        shake = object->AddComponent<UIWidgetShake>().get();
        shake->_magnitude = 50.0f;
        shake->_velocity = 20.0f;
        // A curve that stays at 1 keeps the shake from fading with time, so the distance checks do
        // not depend on when they are made.
        shake->_animationCurve = Curve::Constant(0.0f, 1.0f, 1.0f);
        Frame();
    }
    Vec3 Position() const { return object->GetTransform().LocalPosition(); }

    std::shared_ptr<SceneObject> object;
    UIWidgetShake* shake = nullptr;
};

TEST_F(ShakeTest, ShakesForItsDurationThenReturnsInHalfASecond)
{
    shake->Shake(1.0f);
    EXPECT_TRUE(shake->_isShaking);
    float largest = 0.0f;
    // Ten frames make up the 1 s shake. The largest distance is kept because a single frame may
    // happen to lie close to the start.
    for (int f = 0; f < 10; ++f) {
        Frame();
        largest = std::max(largest, Vec3::Distance(Position(), Vec3(10, 20, 0)));
    }
    EXPECT_GT(largest, 1.0f);
    EXPECT_FALSE(shake->_isShaking);
    EXPECT_TRUE(shake->_isResetingPosition);
    // 0.6 s, just past the half second that the return takes.
    Frame(6);
    EXPECT_FALSE(shake->_isResetingPosition);
    EXPECT_NEAR(Vec3::Distance(Position(), Vec3(10, 20, 0)), 0.0f, 1e-4f);
}

TEST_F(ShakeTest, ShakingAgainRestartsFromTheStartPosition)
{
    shake->Shake(1.0f);
    Frame(3);
    ASSERT_GT(Vec3::Distance(Position(), Vec3(10, 20, 0)), 0.0f);
    shake->Shake(2.0f);
    EXPECT_EQ(Position(), Vec3(10, 20, 0)) << "the reset puts it back at once";
    EXPECT_TRUE(shake->_isShaking);
    EXPECT_FLOAT_EQ(shake->_duration, 2.0f);
    // 1.5 s is past the first shake's 1 s but within the second's 2 s, so a leftover end time from
    // the first would show here.
    Frame(15);
    EXPECT_TRUE(shake->_isShaking) << "the new shake runs its own length";
}

TEST_F(LabelEffects, ShakeWithoutAWidgetWarnsAndSwitchesOff)
{
    auto bare = SceneObject::Create("Bare", root.get());
    LogCapture log;
    auto* shake = bare->AddComponent<UIWidgetShake>().get();
    Frame();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Bare"));
    EXPECT_FALSE(shake->Enabled());
    shake->Shake(1.0f);
    EXPECT_FALSE(shake->_isShaking);
}

TEST_F(LabelEffects, FadedTextNeedsTheColourLibrary)
{
    // The local shared_ptr ends with the lambda; the returned label stays valid because the
    // object's parent, root, keeps it alive.
    auto make = [&](const char* name) {
        auto object = SceneObject::Create(name, root.get());
        object->SetActive(false);
        auto* label = object->AddComponent<UI::Label>().get();
        label->SetText("before");
        object->AddComponent<UISetTextAlpha>()->text = "Locked";
        object->SetActive(true);
        return label;
    };
    EXPECT_EQ(make("NoLibrary")->Text(), "before");
    auto colours = SceneObject::Create("Colours");
    // Inactive until colorLibrary is set, so the manager has its library when it comes up.
    colours->SetActive(false);
    auto library = std::make_shared<UIColorLibrary>();
    library->defaultFadedAlphaHex = "7f";
    colours->AddComponent<UIColorManager>()->colorLibrary = library;
    colours->SetActive(true);
    UI::Label* faded = make("WithLibrary");
    EXPECT_EQ(faded->Text(), "[7f]Locked[-]");
}

TEST_F(LabelEffects, OffsetLabelFollowsTheOtherLabelsEnd)
{
    auto a = SceneObject::Create("Name", root.get());
    auto* name = a->AddComponent<UI::Label>().get();
    // The label's size follows its text in this mode, so the printed width is that of the whole
    // name.
    name->SetOverflow(UI::Overflow::ResizeFreely);
    name->SetText("Driver");
    auto b = SceneObject::Create("Badge", root.get());
    auto* badge = b->AddComponent<UI::Label>().get();
    auto* offset = b->AddComponent<UIOffsetLabel>().get();
    offset->uILabel = Ref<UI::Label>(badge);
    offset->otherUILabel = Ref<UI::Label>(name);
    Frame();
    // The badge starts 15 units after the printed width, cut to a whole number; the test sets no
    // distance, so the 15 is the component's own default.
    EXPECT_EQ(badge->leftAnchor.absolute, 15 + static_cast<int>(name->PrintedSize().x));
    // Without this, a name that printed nothing would still satisfy the check above with a plain
    // 15.
    EXPECT_GT(name->PrintedSize().x, 0.0f);
}

} // namespace
