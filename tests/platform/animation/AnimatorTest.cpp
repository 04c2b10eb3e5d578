/*
 * Loads a small state machine from JSON into an Animator and checks which state it ends up in. The
 * fixture builds an engine, one object and its Animator afresh for each test. A test sets
 * parameters, steps the engine in fixed 0.1 s frames and reads the state back. Play is the
 * exception: it changes the state with no frame run.
 */
#include "platform/animation/Animator.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace Platform;

namespace {

// The screen fade's machine: "Reveal" shows the black overlay; "Pulse" flashes once and
// returns after its length.
const char* kFade = R"({
  "name": "Fade",
  "parameters": [{"name": "Reveal", "type": "bool"}, {"name": "Pulse", "type": "trigger"},
                 {"name": "Excitement", "type": "float", "default": 0.25}, {"name": "Special", "type": "int"}],
  "states": [{"name": "idle_01"}, {"name": "Black", "length": 0.5}, {"name": "Flash", "length": 0.4},
             {"name": "Wild", "loop": true, "length": 2}],
  "default": "idle_01",
  "transitions": [
    {"from": "idle_01", "to": "Black", "conditions": [{"parameter": "Reveal", "mode": "if"}]},
    {"from": "Black", "to": "idle_01", "conditions": [{"parameter": "Reveal", "mode": "ifNot"}]},
    {"from": "Any", "to": "Flash", "conditions": [{"parameter": "Pulse", "mode": "if"}]},
    {"from": "Flash", "to": "idle_01", "exitTime": 1.0},
    {"from": "idle_01", "to": "Wild", "conditions": [{"parameter": "Excitement", "mode": "greater", "threshold": 0.8},
                                                     {"parameter": "Special", "mode": "equals", "threshold": 2}]},
    {"from": "Broken", "to": "x", "conditions": [{"parameter": "Reveal", "mode": "sometimes"}]}
  ]})";

class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest()
    {
        object = SceneObject::Create("Fader");
        animator = object->AddComponent<Animator>().get();
        animator->SetController(AnimatorController::FromJson(nlohmann::json::parse(kFade)));
    }
    // Declared first, so the engine exists before the constructor body creates the object, and
    // outlives it on teardown.
    Engine engine;
    std::shared_ptr<SceneObject> object;
    // Borrowed from the object, which has to stay alive while this pointer is used.
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, ParametersKeepTheirValuesAndDefaults)
{
    EXPECT_EQ(animator->CurrentStateName(), "idle_01");
    EXPECT_FLOAT_EQ(animator->GetFloat("Excitement"), 0.25f);
    animator->SetFloat("Excitement", 0.5f);
    animator->SetInteger("Special", 3);
    animator->SetBool("Reveal", false);
    EXPECT_FLOAT_EQ(animator->GetFloat("Excitement"), 0.5f);
    EXPECT_EQ(animator->GetInteger("Special"), 3);
    EXPECT_FALSE(animator->GetBool("Reveal"));
    // The capture starts after the controller was loaded, so the count of 2 covers just the
    // unknown name and the type mismatch below.
    LogCapture log;
    animator->SetFloat("Nope", 1.0f);
    animator->SetBool("Excitement", true); // wrong type
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_FLOAT_EQ(animator->GetFloat("Excitement"), 0.5f);
    EXPECT_FALSE(animator->HasParameter("Nope"));
}

TEST_F(AnimatorTest, BoolsSwitchStatesBothWays)
{
    animator->SetBool("Reveal", true);
    engine.RunFrame(0.1f);
    EXPECT_EQ(animator->CurrentStateName(), "Black");
    engine.RunFrames(3, 0.1f);
    EXPECT_EQ(animator->CurrentStateName(), "Black");
    animator->SetBool("Reveal", false);
    engine.RunFrame(0.1f);
    EXPECT_EQ(animator->CurrentStateName(), "idle_01");
}

TEST_F(AnimatorTest, TriggersAreUsedUpAndExitTimesWait)
{
    animator->SetTrigger("Pulse");
    engine.RunFrame(0.1f);
    EXPECT_EQ(animator->CurrentStateName(), "Flash");
    // Entering the default state counts as the first change, and Flash is the second.
    EXPECT_EQ(animator->StateChanges(), 2);
    engine.RunFrames(3, 0.1f); // 0.3 of 0.4 s
    EXPECT_EQ(animator->CurrentStateName(), "Flash") << "the used trigger does not re-enter";
    EXPECT_EQ(animator->StateChanges(), 2);
    // Time in Flash starts at 0 on the frame that entered it, so this fourth later frame reaches
    // 0.4 s, which is exit time 1.0 of its length.
    engine.RunFrame(0.1f);
    EXPECT_EQ(animator->CurrentStateName(), "idle_01");
}

TEST_F(AnimatorTest, EveryConditionMustHold)
{
    // 0.9 passes the 0.8 threshold, but Special is still 0 and not 2, so the transition must wait.
    animator->SetFloat("Excitement", 0.9f);
    engine.RunFrame(0.1f);
    EXPECT_EQ(animator->CurrentStateName(), "idle_01");
    animator->SetInteger("Special", 2);
    engine.RunFrame(0.1f);
    EXPECT_EQ(animator->CurrentStateName(), "Wild");
    engine.RunFrames(25, 0.1f); // a looping state wraps its time
    // 2.5 s in a 2 s loop is 1.25 lengths, which wraps to 0.25.
    EXPECT_NEAR(animator->NormalizedTime(), 0.25f, 1e-3f);
}

TEST_F(AnimatorTest, PlayEntersAStateAtOnce)
{
    // The last argument is a fraction of the state's length: 0.5 means halfway through Black.
    animator->Play("Black", 0, 0.5f);
    EXPECT_TRUE(animator->IsInState("Black"));
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.5f);
    LogCapture log;
    // An unknown state is logged by name and leaves the current state alone.
    animator->Play("Nowhere");
    EXPECT_TRUE(animator->IsInState("Black"));
    EXPECT_TRUE(log.Contains("Nowhere"));
    EXPECT_EQ(animator->Controller()->transitions.size(), 5u) << "the bad transition was skipped";
}

} // namespace
