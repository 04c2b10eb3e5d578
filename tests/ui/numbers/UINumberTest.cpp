/*
 * Drives a UINumber beside a label in a small scene and checks its count, text, smoothing time,
 * finish callback, feedback and tick sounds. The fixture builds the scene and runs one frame, so a
 * test starts with the component running and the text already written. Tests then call Add or Set,
 * step the engine in 0.02 s frames and read the component's fields and the label, so 10 frames
 * stand for 0.2 s. A derived fixture adds an audio source, and its tests compare the play count
 * before and after.
 */
#include "core/HelperMethods.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "ui/numbers/UILabelPunch.h"
#include "ui/numbers/UINumber.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {

class UINumberTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.02f;

    UINumberTest()
    {
        Time::SetTimeScale(1.0f);
        root = SceneObject::Create("UIRoot");
        root->AddComponent<UI::Panel>();
        object = SceneObject::Create("Money", root.get());
        label = object->AddComponent<UI::Label>().get();
        label->SetColor(Color(0.9f, 0.9f, 0.9f, 1.0f));
        number = object->AddComponent<UINumber>().get();
        number->prefix = "$";
        Frame(); // start, and the first frame's text
    }

    void Frame(int frames = 1) { engine.RunFrames(frames, kFrame); }
    // Frames until the number is at rest (or the limit); returns how many ran.
    int RunToRest(int limit = 500)
    {
        // The loop runs a frame before it asks, so the result is at least 1 and includes the frame
        // in which the number came to rest. At the default limit it gives up after 500 frames, 10
        // s.
        int frames = 0;
        do {
            Frame();
            ++frames;
        } while (number->IsUpdating() && frames < limit);
        return frames;
    }

    // Declared first so that it exists before the scene objects and is destroyed after them, as
    // members go in reverse order.
    Engine engine;
    std::shared_ptr<SceneObject> root, object;
    UI::Label* label = nullptr;
    UINumber* number = nullptr;
};

// The time is the added amount at 1000 a second, held between 0.2 and 0.5 s: 2000 gives 2 and is
// cut to 0.5, 100 gives 0.1 and is raised to 0.2, 350 stays at 0.35. No frame runs between the
// calls, so the second case shows that the amount added counts and not the distance left, which is
// 2100 by then.
TEST_F(UINumberTest, SmoothingTimeComesFromTheChangeWithinItsLimits)
{
    struct Case {
        float add, time;
    };
    for (const Case& c : {Case{2000.0f, 0.5f}, Case{100.0f, 0.2f}, Case{-50.0f, 0.2f}, Case{350.0f, 0.35f}}) {
        number->Add(c.add);
        EXPECT_FLOAT_EQ(number->numberUpdateTime, c.time) << c.add;
    }
    EXPECT_FLOAT_EQ(number->numberTarget, 2400.0f) << "both amounts add up";
    float time = number->numberUpdateTime;
    number->Add(0.0f);
    EXPECT_FLOAT_EQ(number->numberUpdateTime, time) << "adding nothing changes nothing";
}

TEST_F(UINumberTest, CountsUpToTheExactTargetAndFinishesOnce)
{
    EXPECT_EQ(label->Text(), "$0") << "the first frame writes the current number";
    int finished = 0;
    number->onFinish.Subscribe(&finished, [&] { ++finished; });
    number->Add(2000.0f);
    // Five frames are 0.1 s, well inside the 0.5 s smoothing, so the count must lie strictly
    // between start and target.
    Frame(5);
    EXPECT_TRUE(number->IsUpdating());
    EXPECT_GT(number->number, 0.0f);
    EXPECT_LT(number->number, 2000.0f);
    EXPECT_EQ(label->Text(), "$" + HelperMethods::FloatToCurrency(number->number)) << "the text follows the count";
    int frames = RunToRest();
    EXPECT_LT(frames, 200) << "a 0.5 s smoothing settles within a few seconds";
    EXPECT_EQ(label->Text(), "$2,000");
    EXPECT_FLOAT_EQ(number->number, 2000.0f);
    EXPECT_EQ(finished, 1);
    Frame(50);
    EXPECT_EQ(finished, 1);
}

TEST_F(UINumberTest, CountsInRealTimeWhateverTheGamesTimeScale)
{
    number->Add(100.0f); // 0.2 s at time scale 1
    const int normal = RunToRest();
    // Each run adds the same 100 from rest and so gets the same 0.2 s. At scale 0 a count driven
    // by game time would never move and would run into the frame limit.
    for (float scale : {0.0f, 0.25f, 4.0f}) {
        Time::SetTimeScale(scale);
        number->Add(100.0f);
        EXPECT_NEAR(RunToRest(), normal, 1) << "time scale " << scale;
        EXPECT_FLOAT_EQ(number->number, number->numberTarget) << "time scale " << scale;
    }
    // The scale is global state, so it is put back for whatever runs next.
    Time::SetTimeScale(1.0f);
}

TEST_F(UINumberTest, ALongerSmoothingTakesLonger)
{
    number->Add(100.0f); // 0.2 s
    int shortRun = RunToRest();
    number->Add(2000.0f); // 0.5 s
    int longRun = RunToRest();
    EXPECT_GT(longRun, shortRun);
}

TEST_F(UINumberTest, SettingLowerJumpsWithoutCallbackAndTheSameValueDoesNothing)
{
    number->Set(100.0f, true);
    RunToRest();
    int finished = 0;
    number->onFinish.Subscribe(&finished, [&] { ++finished; });
    // No frame runs before the text is read, so a lower value has to be written inside the call.
    number->Set(40.0f);
    EXPECT_EQ(label->Text(), "$40");
    Frame(20);
    EXPECT_EQ(finished, 0);

    number->Set(100.0f, true);
    // Neither 500 nor the text below could come from Set(100), so any write by that call would
    // show.
    number->numberTarget = 500.0f;
    label->SetText("untouched");
    number->Set(100.0f);
    EXPECT_FLOAT_EQ(number->numberTarget, 500.0f) << "the shown value already matches";
    EXPECT_EQ(label->Text(), "untouched");

    number->Set(100.0f, true);
    number->Set(700.0f);
    EXPECT_FLOAT_EQ(number->numberTarget, 700.0f);
    EXPECT_FLOAT_EQ(number->numberUpdateTime, 0.5f) << "600 at 1000 a second, capped";
    RunToRest();
    EXPECT_EQ(finished, 1) << "a rise counts and calls back";
}

struct FeedbackCase {
    float feedback;
    Color color;
    float scale;
};

// The expected colours run from the start colour to green over levels 0 to 0.8, then to red at 1:
// 0.4 is halfway up the first part, 0.9 halfway up the second. Scale is 1 plus 0.2 times the
// smoothed level; 0.4 gives 0.16 * 2.2 = 0.352 and so 1.0704.
TEST_F(UINumberTest, FeedbackColourAndScaleFollowTheLevel)
{
    number->feedbackColorStart = Color::White();
    number->enableFeebackAudio = false;
    const Color white = Color::White(), green(0, 1, 0, 1), red(1, 0, 0, 1);
    auto smooth = [](float s) { return s * s * (3.0f - 2.0f * s); };
    for (const FeedbackCase& c :
         {FeedbackCase{0.4f, Color::Lerp(white, green, 0.5f), 0.2f * smooth(0.4f) + 1.0f},
          FeedbackCase{0.9f, Color::Lerp(green, red, 0.5f), 0.2f * smooth(0.9f) + 1.0f}, FeedbackCase{1.0f, red, 1.2f}}) {
        // Level and target are set alike, so the frame applies this level without moving it.
        number->feedback = c.feedback;
        number->feedbackTarget = c.feedback;
        Frame();
        EXPECT_NEAR(label->GetColor().r, c.color.r, 1e-4f) << c.feedback;
        EXPECT_NEAR(label->GetColor().g, c.color.g, 1e-4f) << c.feedback;
        EXPECT_NEAR(label->GetColor().b, c.color.b, 1e-4f) << c.feedback;
        EXPECT_NEAR(label->GetTransform().LocalScale().x, c.scale, 1e-4f) << c.feedback;
        EXPECT_NEAR(number->feedbackScale, c.scale, 1e-4f);
    }
    number->feedbackTarget = 0.0f;
    for (int i = 0; i < 400 && number->feedbackUpdated; ++i) Frame();
    EXPECT_FALSE(number->feedbackUpdated);
    EXPECT_EQ(label->GetColor(), white) << "back to rest";
    EXPECT_FLOAT_EQ(label->GetTransform().LocalScale().x, 1.0f);
}

TEST_F(UINumberTest, TheStartColourIsTheLabelsOwn)
{
    EXPECT_EQ(number->feedbackColorStart, Color(0.9f, 0.9f, 0.9f, 1.0f));
}

TEST_F(UINumberTest, FeedbackRisesWhileCountingFastAndDecaysAfter)
{
    number->enableFeebackAudio = false;
    number->Add(100000.0f);
    Frame(30);
    EXPECT_GT(number->feedback, 0.8f) << "full speed gives full feedback, reached at its rise rate";
    EXPECT_GT(label->GetColor().g, 0.5f);
    RunToRest();
    float afterArrival = number->feedback;
    Frame(10);
    EXPECT_LT(number->feedback, afterArrival) << "decays at the slower rate";
}

class TickTest : public UINumberTest {
protected:
    TickTest()
    {
        source = object->AddComponent<AudioSource>().get();
        source->playOnAwake = false;
        source->clip = AudioClip::Create("Tick", 1.0f);
        number->feedbackAudio = Ref<AudioSource>(source);
        number->enableFeebackAudio = true;
    }
    AudioSource* source = nullptr;
};

TEST_F(TickTest, TicksNeedGrowthAndWaitForThePreviousTickUnlessTheyMayOverlap)
{
    struct Case {
        bool overlap;
        float add;
        bool several;
        bool any;
    };
    // Without overlap the 1 s tick still sounds when the 0.4 s window ends, so one tick is all
    // that fits. With overlap 5000 gives several, while a growth of 4 is too small for any.
    for (const Case& c : {Case{false, 5000.0f, false, true}, Case{true, 5000.0f, true, true}, Case{true, 4.0f, false, false}}) {
        number->Set(0.0f, true);
        // The score of the last tick and a tick still sounding could carry over and hold back the
        // next case, so both are cleared.
        number->feedbackAudioScoreLastPlayed = 0.0f;
        source->Stop();
        int before = source->PlayCount();
        number->feedbackAudioOverlap = c.overlap;
        number->Add(c.add);
        Frame(20); // 0.4 s, shorter than the 1 s tick
        int ticks = source->PlayCount() - before;
        EXPECT_EQ(ticks > 0, c.any) << c.overlap << " " << c.add;
        EXPECT_EQ(ticks > 1, c.several) << c.overlap << " " << c.add;
        RunToRest();
        Frame(100);
    }
}

TEST_F(TickTest, TicksAreSpacedByMoreThanTheTimeThreshold)
{
    number->feedbackAudioOverlap = true;
    number->Add(10000.0f);
    std::vector<double> tickTimes;
    for (int f = 0; f < 20; ++f) {
        int before = source->PlayCount();
        Frame();
        if (source->PlayCount() > before) tickTimes.push_back(Time::RealtimeSinceStartup());
        EXPECT_GE(source->pitch, 1.0f);
        EXPECT_LE(source->pitch, 2.0f);
        EXPECT_GE(source->volume, 0.05f);
        EXPECT_LE(source->volume, 0.2f);
    }
    // With fewer than two ticks the loop below would check nothing.
    ASSERT_GE(tickTimes.size(), 3u);
    for (std::size_t i = 1; i < tickTimes.size(); ++i) {
        double gap = tickTimes[i] - tickTimes[i - 1];
        // With 0.02 s frames a gap of 0.04 is too short, so the first frame past 0.05 comes at
        // 0.06.
        EXPECT_GT(gap, 0.05) << i;
        EXPECT_LT(gap, 0.07) << "the next tick comes with the first frame allowed";
    }
}

TEST_F(UINumberTest, DisablingFinishesAtOnceAndCallsBackAfterEnabling)
{
    int finished = 0;
    number->onFinish.Subscribe(&finished, [&] { ++finished; });
    number->Add(3000.0f);
    Frame(3);
    number->SetEnabled(false);
    EXPECT_FLOAT_EQ(number->number, 3000.0f);
    EXPECT_EQ(label->Text(), "$3,000");
    // The callback is held back while the component is off and is expected only after a frame with
    // it on again.
    EXPECT_EQ(finished, 0);
    number->SetEnabled(true);
    Frame();
    EXPECT_EQ(finished, 1);
}

TEST_F(UINumberTest, ResetClearsTheNumberAndItsListeners)
{
    int finished = 0;
    number->onFinish.Subscribe(&finished, [&] { ++finished; });
    number->Add(500.0f);
    Frame(3);
    number->Reset();
    EXPECT_EQ(label->Text(), "$0");
    EXPECT_FLOAT_EQ(number->numberTarget, 0.0f);
    // At least one frame runs here even if the number is already at rest, which gives a leftover
    // callback the chance to fire.
    RunToRest();
    EXPECT_EQ(finished, 0);
}

TEST_F(UINumberTest, WithoutALabelItSwitchesItselfOff)
{
    auto bare = SceneObject::Create("Bare", root.get());
    auto* silent = bare->AddComponent<UINumber>().get();
    LogCapture log;
    // The new component starts in this frame, so the log capture has to exist before it.
    Frame();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Bare"));
    EXPECT_FALSE(silent->enable);
    EXPECT_FALSE(silent->enableFeebackAudio);
    silent->Add(10.0f);
    Frame(5);
    EXPECT_FLOAT_EQ(silent->number, 0.0f);
}

TEST_F(UINumberTest, PunchShowsTheAddedAmountInTheLabelsColour)
{
    auto punchObject = SceneObject::Create("Punch", root.get());
    auto templateObject = SceneObject::Create("PunchLabel", punchObject.get());
    templateObject->AddComponent<UI::Label>();
    templateObject->SetActive(false);
    auto* punch = punchObject->AddComponent<UILabelPunch>().get();
    punch->templateObject = Ref<SceneObject>(templateObject.get());
    number->uILabelPunch = Ref<UILabelPunch>(punch);
    Frame();
    number->Add(1250.0f, true);
    ASSERT_EQ(punch->activeCount, 1);
    auto* shown = punch->pool[0]->GetComponent<UI::Label>();
    EXPECT_EQ(shown->Text(), "$1,250");
    EXPECT_EQ(shown->GetColor(), label->GetColor());
}

} // namespace
