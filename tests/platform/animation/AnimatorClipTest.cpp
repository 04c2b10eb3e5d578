// An animator whose states play clips: the frames it writes, and what may change them between
// frames (parameters, triggers, exit times, time scale, enabling, components and copies).
#include "platform/animation/AnimatedProperty.h"
#include "platform/animation/Animator.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Platform;
namespace fs = std::filesystem;

namespace {

// Walk: frames 0..10 and pace 0..1 over a second, looping. Hop: frames 20..30 over half a
// second, once. Wave: frame 100, looping, with a "Beat" event at 0.25 s and a child's height.
const char* kClips[][2] = {
    {"Walk", R"({"length": 1, "wrapMode": "Loop",
                 "curves": [{"property": "Frame", "keys": [[0, 0, 10, 10], [1, 10, 10, 10]]},
                            {"property": "Pace", "keys": [[0, 0, 1, 1], [1, 1, 1, 1]]}]})"},
    {"Hop", R"({"length": 0.5, "wrapMode": "Once",
                "curves": [{"property": "Frame", "keys": [[0, 20, 20, 20], [0.5, 30, 20, 20]]}]})"},
    {"Wave", R"({"length": 1, "wrapMode": "Loop", "events": [{"time": 0.25, "function": "Beat"}],
                 "curves": [{"property": "Frame", "keys": [[0, 100, 0, 0]]},
                            {"path": "Hand", "property": "LocalPosition.y", "keys": [[0, 0, 2, 2], [1, 2, 2, 2]]}]})"},
};

const char* kController = R"({
  "parameters": [{"name": "Excitement", "type": "float"}, {"name": "Go", "type": "trigger"}, {"name": "Tired", "type": "bool"}],
  "states": [{"name": "walk", "clip": "AnimatorClipTest/Walk", "loop": true},
             {"name": "hop", "clip": "AnimatorClipTest/Hop"},
             {"name": "wave", "clip": "AnimatorClipTest/Wave", "loop": true}],
  "default": "walk",
  "transitions": [
    {"from": "Any", "to": "hop", "conditions": [{"parameter": "Go", "mode": "if"}]},
    {"from": "walk", "to": "wave", "conditions": [{"parameter": "Excitement", "mode": "greater", "threshold": 0.5}]},
    {"from": "wave", "to": "walk", "conditions": [{"parameter": "Excitement", "mode": "less", "threshold": 0.4}]},
    {"from": "hop", "to": "walk", "exitTime": 1},
    {"from": "walk", "to": "hop", "exitTime": 0.5, "conditions": [{"parameter": "Tired", "mode": "if"}]}
  ]})";

// Takes "Frame" (counting the writes) and "Pace".
class FrameTaker : public Component, public AnimatedProperty {
public:
    PLATFORM_CLONEABLE(FrameTaker)
    FrameTaker() = default;
    FrameTaker(const FrameTaker&) = default;
    float frame = -1.0f;
    float pace = -1.0f;
    int writes = 0;
    bool refuse = false; // knows nothing
    bool SetAnimatedFloat(std::string_view property, float value) override
    {
        if (refuse) return false;
        if (property == "Pace") {
            pace = value;
            return true;
        }
        if (property != "Frame") return false;
        frame = value;
        ++writes;
        return true;
    }
};

// Answers "Beat" by calming the animator, or by playing "hop", as handlers may.
class BeatRaiser : public Component {
public:
    Animator* animator = nullptr;
    bool hop = false;
    int beats = 0;
    bool OnMessage(std::string_view name, std::string_view) override
    {
        if (name != "Beat") return false;
        ++beats;
        if (animator && hop) animator->Play("hop");
        else if (animator) animator->SetFloat("Excitement", 0.0f);
        return true;
    }
};

class AnimatorClips : public ::testing::Test {
protected:
    AnimatorClips()
    {
        dir = fs::temp_directory_path() / ("vevozer-animclips-" + std::to_string(::getpid()));
        fs::create_directories(dir / "AnimatorClipTest");
        for (const auto& clip : kClips) std::ofstream(dir / "AnimatorClipTest" / (std::string(clip[0]) + ".json")) << clip[1];
        previous = Resources::AssetsDirectory();
        Resources::SetAssetsDirectory(dir.string());
        Time::SetTimeScale(1.0f);
        object = SceneObject::Create("Member");
        SceneObject::Create("Hand", object.get());
        taker = object->AddComponent<FrameTaker>().get();
        animator = object->AddComponent<Animator>().get();
        animator->SetController(AnimatorController::FromJson(nlohmann::json::parse(kController)));
    }
    ~AnimatorClips() override
    {
        Time::SetTimeScale(1.0f);
        Resources::SetAssetsDirectory(previous);
        fs::remove_all(dir);
    }
    // Runs whole frames of 0.1 s.
    void Frames(int n) { engine.RunFrames(n, 0.1f); }

    fs::path dir;
    std::string previous;
    Engine engine;
    std::shared_ptr<SceneObject> object;
    FrameTaker* taker = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorClips, ALoopingStateWritesItsCurveEveryFrameAndWraps)
{
    Frames(3);
    EXPECT_NEAR(taker->frame, 3.0f, 1e-4f);
    EXPECT_EQ(taker->writes, 3);
    Frames(9); // 1.2 s: wrapped to 0.2
    EXPECT_NEAR(taker->frame, 2.0f, 1e-3f);
    EXPECT_NEAR(animator->NormalizedTime(), 0.2f, 1e-4f);
    EXPECT_EQ(taker->writes, 12);
    EXPECT_EQ(animator->StateChanges(), 1);
    animator->Play("walk");
    engine.RunFrames(3, 0.25f);
    EXPECT_NEAR(taker->frame, 7.5f, 1e-4f);
    engine.RunFrame(0.25f); // lands on the end exactly: wrapped to the start
    EXPECT_NEAR(taker->frame, 0.0f, 1e-4f);
    EXPECT_NEAR(animator->NormalizedTime(), 0.0f, 1e-6f);
}

// Each parameter change is read on the next frame, whether or not an earlier change mattered.
TEST_F(AnimatorClips, ParametersSetMidLoopAreReadOnTheNextFrame)
{
    struct Step {
        float excitement;
        const char* state;
    } steps[] = {{0.3f, "walk"}, {0.5f, "walk"}, {0.51f, "wave"}, {0.45f, "wave"}, {0.39f, "walk"}, {0.9f, "wave"}};
    Frames(2);
    for (const Step& s : steps) {
        animator->SetFloat("Excitement", s.excitement);
        Frames(1);
        EXPECT_EQ(animator->CurrentStateName(), s.state) << s.excitement;
        Frames(3); // nothing changes while the parameter stays
        EXPECT_EQ(animator->CurrentStateName(), s.state) << s.excitement;
    }
    EXPECT_EQ(animator->StateChanges(), 4);
}

// An exit-time transition waits only while its conditions hold; once they hold again past the
// exit time it is taken at once. Any-state transitions go before the state's own.
TEST_F(AnimatorClips, ExitTimesWaitOnlyWhileTheConditionsHold)
{
    Frames(1);
    animator->SetBool("Tired", true);
    Frames(2); // 0.3 of 1 s
    EXPECT_EQ(animator->CurrentStateName(), "walk");
    animator->SetBool("Tired", false);
    Frames(4); // past 0.5
    EXPECT_EQ(animator->CurrentStateName(), "walk") << "no longer tired";
    animator->SetBool("Tired", true);
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "hop");
    Frames(5);
    ASSERT_EQ(animator->CurrentStateName(), "walk");
    animator->SetBool("Tired", false);
    animator->SetFloat("Excitement", 0.9f);
    animator->SetTrigger("Go");
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "hop") << "from any state first";
}

// The trigger enters the once-state; its exit time takes it back when the clip has played
// whole, on that frame and not before; the used trigger does not enter it again.
TEST_F(AnimatorClips, ATriggeredClipPlaysToItsEndAndLeavesByItsExitTime)
{
    Frames(2);
    animator->SetTrigger("Go");
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "hop");
    int entered = animator->StateChanges();
    Frames(4); // 0.4 of 0.5 s
    EXPECT_EQ(animator->CurrentStateName(), "hop");
    EXPECT_NEAR(taker->frame, 28.0f, 1e-3f);
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "walk");
    EXPECT_NEAR(taker->frame, 30.0f, 1e-3f) << "the last frame of the clip was written";
    Frames(5);
    EXPECT_EQ(animator->CurrentStateName(), "walk");
    EXPECT_EQ(animator->StateChanges(), entered + 1);
    EXPECT_NEAR(taker->frame, 5.0f, 1e-3f) << "walk started over";
}

// A trigger set while in the state it leads to waits there, and is taken once the state is left.
TEST_F(AnimatorClips, ATriggerSetDuringItsOwnStateIsTakenAfterTheExit)
{
    animator->SetTrigger("Go");
    Frames(1);
    ASSERT_EQ(animator->CurrentStateName(), "hop");
    Frames(2);
    animator->SetTrigger("Go");
    Frames(2); // 0.4 s
    EXPECT_EQ(animator->CurrentStateName(), "hop");
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "walk");
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "hop");
    EXPECT_EQ(animator->StateChanges(), 4);
    animator->Play("hop");
    animator->ResetTrigger("Go");
    Frames(5);
    EXPECT_EQ(animator->CurrentStateName(), "walk");
    Frames(3);
    EXPECT_EQ(animator->CurrentStateName(), "walk") << "the reset trigger is not taken";
}

// A parameter declared twice keeps the type of its first declaration and the default of its
// last, as it always did.
TEST_F(AnimatorClips, AParameterDeclaredTwiceTakesItsFirstTypeAndLastDefault)
{
    auto twice = AnimatorController::FromJson(nlohmann::json::parse(R"({
      "parameters": [{"name": "Level", "type": "float", "default": 0.25}, {"name": "Level", "type": "int", "default": 3}],
      "states": [{"name": "a"}, {"name": "b"}],
      "transitions": [{"from": "a", "to": "b", "conditions": [{"parameter": "Level", "mode": "greater", "threshold": 2}]},
                      {"from": "b", "to": "a", "conditions": [{"parameter": "Unknown", "mode": "ifNot"}]}]})"));
    animator->SetController(twice);
    EXPECT_FLOAT_EQ(animator->GetFloat("Level"), 3.0f);
    LogCapture log;
    animator->SetInteger("Level", 1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "b");
    const int changes = animator->StateChanges();
    Frames(2);
    EXPECT_EQ(animator->StateChanges(), changes) << "a condition on no parameter never holds";
}

TEST_F(AnimatorClips, TimeScaleZeroHoldsTheScaledAnimatorButNotTheUnscaledOne)
{
    auto other = SceneObject::Create("Unscaled");
    auto* otherTaker = other->AddComponent<FrameTaker>().get();
    auto* unscaled = other->AddComponent<Animator>().get();
    unscaled->unscaledTime = true;
    unscaled->SetController(animator->Controller());
    Frames(2);
    Time::SetTimeScale(0.0f);
    Frames(3);
    EXPECT_NEAR(taker->frame, 2.0f, 1e-4f);
    EXPECT_EQ(taker->writes, 5) << "a held animator still writes its value";
    EXPECT_NEAR(otherTaker->frame, 5.0f, 1e-4f);
    animator->SetFloat("Excitement", 1.0f);
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "wave") << "transitions are read at time scale 0";
    Time::SetTimeScale(0.5f);
    animator->Play("walk");
    animator->SetFloat("Excitement", 0.0f);
    Frames(3);
    EXPECT_NEAR(taker->frame, 1.5f, 1e-4f);
    EXPECT_NEAR(otherTaker->frame, 9.0f, 1e-3f);
}

TEST_F(AnimatorClips, ADisabledAnimatorStandsStillAndGoesOnWhereItWas)
{
    Frames(3);
    animator->SetEnabled(false);
    animator->SetFloat("Excitement", 1.0f);
    Frames(4);
    EXPECT_EQ(taker->writes, 3);
    EXPECT_EQ(animator->CurrentStateName(), "walk");
    animator->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "wave") << "the change made while disabled is read";
    EXPECT_EQ(taker->writes, 4);
    EXPECT_NEAR(taker->frame, 4.0f, 1e-4f) << "the walk's frame written before the switch";
}

// The component that takes a value is remembered only while the object's components stay.
TEST_F(AnimatorClips, TheTakerFollowsTheObjectsComponents)
{
    Frames(1);
    auto* second = object->AddComponent<FrameTaker>().get();
    Frames(1);
    EXPECT_EQ(taker->writes, 2);
    EXPECT_EQ(second->writes, 0) << "the first component that knows the value takes it";
    SceneObject::DestroyImmediate(taker); // as many components as before, another last one
    auto* third = object->AddComponent<FrameTaker>().get();
    Frames(1);
    EXPECT_EQ(second->writes, 1);
    EXPECT_NEAR(second->frame, 3.0f, 1e-4f);
    EXPECT_NEAR(second->pace, 0.3f, 1e-4f) << "every curve finds the new taker";
    SceneObject::DestroyImmediate(second); // one fewer, the same last one
    Frames(1);
    EXPECT_EQ(third->writes, 1);
    EXPECT_NEAR(third->frame, 4.0f, 1e-4f);
    EXPECT_NEAR(third->pace, 0.4f, 1e-4f);
}

// A component that stops knowing a value is passed over for the next one that knows it.
TEST_F(AnimatorClips, AComponentThatStopsTakingAValueIsPassedOver)
{
    auto* second = object->AddComponent<FrameTaker>().get();
    Frames(1);
    taker->refuse = true;
    Frames(1);
    EXPECT_EQ(taker->writes, 1);
    EXPECT_EQ(second->writes, 1);
    EXPECT_NEAR(second->frame, 2.0f, 1e-4f);
}

// A state played by an event handler starts on the next frame: its clip is not written in the
// frame of the event.
TEST_F(AnimatorClips, AStatePlayedByAHandlerStartsOnTheNextFrame)
{
    auto* raiser = object->AddComponent<BeatRaiser>().get();
    raiser->animator = animator;
    raiser->hop = true;
    animator->SetFloat("Excitement", 1.0f);
    Frames(3);
    ASSERT_EQ(animator->CurrentStateName(), "wave");
    Frames(1);
    EXPECT_EQ(raiser->beats, 1);
    EXPECT_EQ(animator->CurrentStateName(), "hop");
    EXPECT_NEAR(taker->frame, 100.0f, 1e-4f) << "wave's frame stays for this frame";
    Frames(1);
    EXPECT_NEAR(taker->frame, 22.0f, 1e-4f);
}

// A copy writes to its own components and starts its clip over; the original goes on.
TEST_F(AnimatorClips, ACopyAnimatesItsOwnObject)
{
    Frames(3);
    auto copy = SceneObject::Instantiate(*object);
    auto* copyTaker = copy->GetComponent<FrameTaker>();
    ASSERT_NE(copyTaker, nullptr);
    copyTaker->writes = 0;
    Frames(2);
    EXPECT_EQ(taker->writes, 5);
    EXPECT_NEAR(taker->frame, 5.0f, 1e-4f);
    EXPECT_EQ(copyTaker->writes, 2);
    EXPECT_NEAR(copyTaker->frame, 2.0f, 1e-4f);
    EXPECT_EQ(copy->GetComponent<Animator>()->CurrentStateName(), "walk");
}

TEST_F(AnimatorClips, ADestroyedObjectIsNoLongerWritten)
{
    // Both outlive the object's destruction, so the test can still read them.
    std::shared_ptr<Component> keep = animator->shared_from_this();
    std::shared_ptr<Component> keepTaker = taker->shared_from_this();
    Frames(2);
    SceneObject::Destroy(object.get());
    Frames(1);
    int writes = taker->writes;
    const float at = animator->NormalizedTime();
    Frames(3);
    EXPECT_EQ(taker->writes, writes);
    animator->Advance(0.1f);
    EXPECT_EQ(taker->writes, writes) << "a step of a destroyed object's animator writes nothing";
    EXPECT_EQ(animator->NormalizedTime(), at) << "nor moves on";
}

// Events fire as the clip passes them; a parameter set by a handler is read the same frame,
// and curves on children are written through their path.
TEST_F(AnimatorClips, AHandlersParameterIsReadInTheFrameOfItsEvent)
{
    auto* raiser = object->AddComponent<BeatRaiser>().get();
    raiser->animator = animator;
    animator->SetFloat("Excitement", 1.0f);
    Frames(1);
    ASSERT_EQ(animator->CurrentStateName(), "wave");
    Frames(2);
    EXPECT_NEAR(taker->frame, 100.0f, 1e-4f);
    EXPECT_EQ(raiser->beats, 0);
    EXPECT_NEAR(object->GetTransform().Find("Hand")->LocalPosition().y, 0.4f, 1e-4f);
    Frames(1);
    EXPECT_EQ(raiser->beats, 1);
    EXPECT_EQ(animator->CurrentStateName(), "walk");
}

} // namespace
