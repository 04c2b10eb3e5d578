/*
 * Moves a scene object and checks how the spring follows: it lags at first, bends the up vector
 * away from the lag, settles, and starts afresh when enabled again. Frames are run by hand with a
 * fixed step, so the motion is repeatable.
 */
#include "core/Spring.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Platform::Vec3;

TEST(SpringComponent, LagsBehindAMoveAndSettles)
{
    Platform::Engine engine;
    auto object = Platform::SceneObject::Create("Flag");
    auto spring = object->AddComponent<Spring>();
    EXPECT_EQ(spring->SpringPosition(), Vec3::Zero());

    object->GetTransform().SetPosition(Vec3(1, 0, 0));
    engine.RunFrame(0.02f);
    const float x = spring->SpringPosition().x;
    EXPECT_GT(x, 0.0f);
    EXPECT_LT(x, 1.0f);
    // The local position is the spring's minus the object's: a spring at 0.25 with its object at 1
    // gives -0.75.
    EXPECT_NEAR(spring->LocalSpringPosition().x, x - 1.0f, 1e-6f);
    // Left behind on -x: the up vector leans to +x, scaled by the 0.2 floor near rest.
    const Platform::Vec4 up = spring->UpVector();
    EXPECT_GT(up.x, 0.0f);
    const float p = x - 1.0f;
    // The root is at least 1, so the angle starts at 90 degrees. For p = -0.75 it is 1.25 * 90 =
    // 112.5 degrees, whose cosine is negative, and the floor of 0.2 applies.
    const float scale = std::max(0.2f, std::cos(std::sqrt(p * p + 1.0f) * 3.14159265f * 0.5f));
    EXPECT_NEAR(up.x, -p * scale, 1e-5f);
    EXPECT_NEAR(up.y, scale, 1e-5f);
    EXPECT_EQ(up.w, 0.0f);
    EXPECT_EQ(Spring::PropertyBlock().GetVector("_UpVector").x, up.x);
    EXPECT_FLOAT_EQ(Spring::PropertyBlock().GetFloat("_BendMaxHeight"), 0.3f);
    EXPECT_FLOAT_EQ(Spring::PropertyBlock().GetFloat("_BendMinHeight"), 0.0f);

    // Six seconds of simulated time for the swing to die down.
    engine.RunFrames(300, 0.02f);
    EXPECT_NEAR(spring->SpringPosition().x, 1.0f, 1e-3f);
    EXPECT_NEAR(spring->UpVector().x, 0.0f, 1e-3f);
}

TEST(SpringComponent, ReEnablingRestartsAtTheObject)
{
    Platform::Engine engine;
    auto object = Platform::SceneObject::Create("Flag");
    auto spring = object->AddComponent<Spring>();
    // The move happens while the spring is off, so no lag may remain from it.
    spring->SetEnabled(false);
    object->GetTransform().SetPosition(Vec3(0, 0, 5));
    spring->SetEnabled(true);
    EXPECT_EQ(spring->SpringPosition(), Vec3(0, 0, 5));
    EXPECT_EQ(spring->LocalSpringPosition(), Vec3::Zero());
}

} // namespace
