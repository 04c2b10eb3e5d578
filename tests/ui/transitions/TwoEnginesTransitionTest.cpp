// Two game clients in one process: each engine counts its own transitions and blocks, and has
// its own screen fade and fade flag.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/EventCamera.h"
#include "platform/ui/Panel.h"
#include "ui/transitions/TransitionStateReset.h"
#include "ui/transitions/UITransition.h"
#include "ui/transitions/UIUniversalFade.h"

namespace {

using Platform::Engine;
using Platform::SceneObject;

// One client: a UI root with its input camera, a panel and the screen fade.
struct Client {
    explicit Client(const std::string& name)
    {
        // The scope makes this client's engine the current one until the end of the block. The
        // objects created below name no engine themselves, so without it they would not be tied to
        // this client.
        Engine::Scope scope(engine);
        root = SceneObject::Create(name + "UI");
        root->SetTag("UICamera");
        input = root->AddComponent<Platform::UI::EventCamera>().get();
        panel = SceneObject::Create(name + "Shop", root.get());
        panel->AddComponent<Platform::UI::Panel>();
        auto black = SceneObject::Create(name + "Black", root.get());
        black->AddComponent<Platform::UI::Panel>();
        auto controller = std::make_shared<Platform::AnimatorController>();
        controller->parameters.push_back({"Reveal", Platform::AnimatorParameterType::Bool, 0.0f});
        controller->states.push_back({});
        controller->states.back().name = "Hidden";
        black->AddComponent<Platform::Animator>()->SetController(controller);
        // Added last, when the panel and the animator are already on the object.
        fade = black->AddComponent<UIUniversalFade>().get();
    }
    // Runs through the engine object itself and so needs no scope, unlike the static counters read
    // below.
    void Frames(int n) { engine.RunFrames(n, 0.02f); }
    int Transitions()
    {
        // The counters are static names with a value for each engine. Reading one without the
        // scope would not say whose value it is.
        Engine::Scope scope(engine);
        return UITransition::s_iTransitionCount;
    }
    int Blocks()
    {
        Engine::Scope scope(engine);
        return UITransition::s_iObjectsBlockingInteractionCount;
    }
    bool Fading()
    {
        Engine::Scope scope(engine);
        return UIUniversalFade::FadeInProgress;
    }

    // Declared first, so it is built before the constructor body uses it and destroyed after the
    // shared pointers to its objects.
    Engine engine;
    std::shared_ptr<SceneObject> root, panel;
    Platform::UI::EventCamera* input = nullptr;
    UIUniversalFade* fade = nullptr;
};

class TwoEngines : public ::testing::Test {
protected:
    // The two clients are members, so both are fully built before this body runs the resets.
    TwoEngines()
    {
        Platform::Log::SetConsoleEnabled(false);
        Platform::UI::EventCamera::ResetState();
        UITest::ResetTransitionState();
    }
    Client a{"A"}, b{"B"};
};

TEST_F(TwoEngines, EachCountsItsOwnTransitionsAndBlocks)
{
    UITransition* fadeA = nullptr;
    {
        // The scope covers just the request. Once it closes, the frames and counters are reached
        // through each client.
        Engine::Scope scope(a.engine);
        fadeA = UITransition::FadeInPannel(a.panel.get(), 0.2f, false);
    }
    ASSERT_NE(nullptr, fadeA);
    // One frame is 0.02 s of a 0.2 s fade, so A still blocks. B has run as many frames and must
    // show no trace of it.
    a.Frames(1);
    b.Frames(1);
    EXPECT_EQ(1, a.Transitions());
    EXPECT_EQ(1, a.Blocks());
    EXPECT_FALSE(a.input->Enabled());
    EXPECT_EQ(0, b.Transitions());
    EXPECT_EQ(0, b.Blocks());
    EXPECT_TRUE(b.input->Enabled()) << "the other client's fade blocks nothing here";

    // B's own fade, then A's transition goes: A's count reaches 0 and clears A's blocks only.
    {
        Engine::Scope scope(b.engine);
        ASSERT_NE(nullptr, UITransition::FadeInPannel(b.panel.get(), 0.2f, false));
    }
    b.Frames(1);
    EXPECT_EQ(1, b.Blocks());
    {
        Engine::Scope scope(a.engine);
        // A's fade has run one frame, so its panel goes with the block still held. A's transition
        // count falls from 1 to 0, which clears A's blocks; B, in the middle of its own fade, must
        // keep both its count and its block.
        SceneObject::DestroyImmediate(a.panel.get());
    }
    a.Frames(1);
    EXPECT_EQ(0, a.Transitions());
    EXPECT_EQ(0, a.Blocks());
    EXPECT_TRUE(a.input->Enabled());
    EXPECT_EQ(1, b.Transitions());
    EXPECT_EQ(1, b.Blocks());
    EXPECT_FALSE(b.input->Enabled());

    // 100 frames are 2 s, well past B's 0.2 s fade. B's block is released by B's own fade ending,
    // not by anything that happened in A.
    b.Frames(100);
    EXPECT_EQ(0, b.Blocks());
    EXPECT_TRUE(b.input->Enabled());
}

TEST_F(TwoEngines, EachHasItsOwnScreenFadeAndFadeFlag)
{
    {
        Engine::Scope scope(a.engine);
        EXPECT_EQ(a.fade, UIUniversalFade::Instance());
    }
    {
        Engine::Scope scope(b.engine);
        EXPECT_EQ(b.fade, UIUniversalFade::Instance());
    }

    int doneA = 0;
    {
        Engine::Scope scope(a.engine);
        UIUniversalFade::FadeToBlack([&] { ++doneA; });
    }
    EXPECT_TRUE(a.Fading());
    EXPECT_FALSE(b.Fading());
    // Only A was asked to fade, so A's animator alone has "Reveal" set. This catches a request
    // that reaches the other client's component even when the flags are kept apart.
    EXPECT_TRUE(a.fade->GetComponent<Platform::Animator>()->GetBool("Reveal"));
    EXPECT_FALSE(b.fade->GetComponent<Platform::Animator>()->GetBool("Reveal"));

    // B fades from black meanwhile: its flag stays clear, A's stays set.
    int doneB = 0;
    {
        Engine::Scope scope(b.engine);
        UIUniversalFade::FadeFromBlack([&] { ++doneB; });
    }
    // 40 frames are 0.8 s for each client, enough for A's half second to black and for B's fade
    // from black. Each completion has to run exactly once, in its own client.
    a.Frames(40);
    b.Frames(40);
    EXPECT_EQ(1, doneA);
    EXPECT_EQ(1, doneB);
    EXPECT_TRUE(a.Fading()) << "until A's own fade from black ends";
    EXPECT_FALSE(b.Fading());
}

} // namespace
