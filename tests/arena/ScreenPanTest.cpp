/*
 * Checks the slow wandering of a screen's texture offset. The fixture gives the screen a shared
 * material and a pan component with a fixed first target, so the early frames can be predicted.
 * The tests compare the offset with a separately computed damped motion, watch when a new target
 * is drawn, and stop game time to see the motion stop.
 */
#include "ArenaTestSupport.h"

#include "arena/screens/RurozaziziScreenPan.h"
#include "platform/math/Scalar.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

#include <cmath>

using namespace Platform;

namespace {

class ScreenPan : public ArenaScene {
protected:
    ScreenPan()
    {
        screen = SceneObject::Create("Screen");
        screen->AddComponent<MeshFilter>();
        auto* renderer = screen->AddComponent<MeshRenderer>().get();
        renderer->SetSharedMaterial(std::make_shared<Material>(Shader::Find("Arena/Screen"), "Picture"));
        // Kept so a test can show that the panning leaves the common material untouched.
        shared = renderer->SharedMaterial();
        pan = screen->AddComponent<RurozaziziScreenPan>().get();
        pan->panSpeed = 1.0f;
        pan->MinMax_X = {0.6f, 0.9f};
        pan->MinMax_Y = {0.6f, 0.9f};
        pan->LerpTo = {0.5f, 0.8f};
    }
    std::shared_ptr<SceneObject> screen;
    std::shared_ptr<Material> shared;
    RurozaziziScreenPan* pan = nullptr;
};

// The offset follows the critically damped approach to its target, frame by frame, and the
// screen's own material shows it.
TEST_F(ScreenPan, TheOffsetDriftsTowardItsTargetOverTime)
{
    Frame();
    // The velocities are passed by reference and carried from one call to the next, one per axis;
    // resetting them would break the match with the component.
    float vx = 0.0f, vy = 0.0f, x = 0.0f, y = 0.0f;
    x = SmoothDamp(x, 0.5f, vx, 1.0f, kFrame, 100.0f);
    y = SmoothDamp(y, 0.8f, vy, 1.0f, kFrame, 100.0f);
    // The reference is already one step in, like the component, so the loop compares first and
    // then advances both.
    for (int f = 0; f < 30; ++f) {
        EXPECT_NEAR(pan->Offset().x, x, 1e-4f) << f;
        EXPECT_NEAR(pan->Offset().y, y, 1e-4f) << f;
        Frame();
        x = SmoothDamp(x, 0.5f, vx, 1.0f, kFrame, 100.0f);
        y = SmoothDamp(y, 0.8f, vy, 1.0f, kFrame, 100.0f);
    }
    ASSERT_NE(pan->ScreenMaterial(), nullptr);
    EXPECT_NE(pan->ScreenMaterial(), shared.get()) << "its own copy";
    EXPECT_EQ(pan->ScreenMaterial()->GetTextureOffset("_MainTex").x, pan->Offset().x);
    EXPECT_EQ(shared->GetTextureOffset("_MainTex").x, 0.0f);
}

// Arriving on one axis is enough for a new spot, even with the other far away.
TEST_F(ScreenPan, ArrivingOnOneAxisDrawsANewTarget)
{
    // The offset starts at 0, so x is almost there and y is far off. The new target must fall in
    // the 0.6 to 0.9 range.
    pan->LerpTo = {0.02f, 0.9f};
    Frame();
    EXPECT_GE(pan->LerpTo.x, 0.6f);
    EXPECT_LE(pan->LerpTo.x, 0.9f);
    EXPECT_GE(pan->LerpTo.y, 0.6f);
    Vec2 target = pan->LerpTo;
    Frame(5);
    EXPECT_EQ(pan->LerpTo.x, target.x) << "far on both axes: the target stays";
    RunFor(8.0f);
    EXPECT_NE(pan->LerpTo.x, target.x) << "it keeps wandering";
    EXPECT_GE(pan->Offset().x, 0.0f);
    EXPECT_LE(pan->Offset().x, 1.0f);
}

TEST_F(ScreenPan, APausedGameFreezesTheDrift)
{
    Frame(10);
    Vec2 at = pan->Offset();
    // Stopped in mid-motion, so the equal offsets below show a real halt and not an arrival.
    Time::SetTimeScale(0.0f);
    Frame(30);
    EXPECT_EQ(pan->Offset().x, at.x);
    EXPECT_EQ(pan->Offset().y, at.y);
    Time::SetTimeScale(1.0f);
    Frame(2);
    EXPECT_GT(pan->Offset().x, at.x);
}

} // namespace
