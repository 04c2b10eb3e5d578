// Two game clients in one process: a finger on one client's touch controls drives only that
// client's car, and the other's shifter and gesture area stay its own.
#include <gtest/gtest.h>

#include <memory>

#include "car/control/UIControlInput.h"
#include "car/control/UIGestures.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace {

using Platform::Engine;
using Platform::SceneObject;

// The control values are static members, yet they belong to whichever engine is current. Each
// accessor therefore opens a Scope on its own engine before reading, and a direct read outside a
// scope would not be tied to this client.
struct Client {
    Client()
    {
        Engine::Scope scope(engine);
        UIControlInput::ResetShared();
        throttleObject = SceneObject::Create("Throttle");
        throttle = throttleObject->AddComponent<UIControlInput>().get();
        throttle->controlInputType = UIControlInput::controlInput::Accelerate;
        gesturesObject = SceneObject::Create("Gestures");
        gestures = gesturesObject->AddComponent<UIGestures>().get();
    }
    float Accelerate()
    {
        Engine::Scope scope(engine);
        return UIControlInput::accelerate;
    }
    int Taps()
    {
        Engine::Scope scope(engine);
        return UIControlInput::AccelTapCount;
    }
    UIGestures* GestureArea()
    {
        Engine::Scope scope(engine);
        return UIGestures::Instance();
    }

    // Declared before the object pointers, so it is destroyed after them.
    Engine engine;
    std::shared_ptr<SceneObject> throttleObject, gesturesObject;
    UIControlInput* throttle = nullptr;
    UIGestures* gestures = nullptr;
};

TEST(TwoClientsControls, AThrottleHeldOnOneClientDrivesOnlyThatClientsCar)
{
    Client a, b;
    {
        Engine::Scope scope(a.engine);
        a.throttle->OnPress(true);
    }
    a.engine.RunFrames(3, 0.02f);
    // Both engines run the same frames, so a throttle leaking across would have had its chance to
    // show in b.
    b.engine.RunFrames(3, 0.02f);
    EXPECT_FLOAT_EQ(a.Accelerate(), 1.0f);
    EXPECT_EQ(a.Taps(), 1);
    EXPECT_FLOAT_EQ(b.Accelerate(), 0.0f) << "the other client's car got the throttle";
    EXPECT_EQ(b.Taps(), 0);
    {
        Engine::Scope scope(a.engine);
        a.throttle->OnPress(false);
    }
    // No frame runs after the release, so letting go has to clear the value at once.
    EXPECT_FLOAT_EQ(a.Accelerate(), 0.0f);
}

TEST(TwoClientsControls, EachClientFindsItsOwnGestureArea)
{
    Client a, b;
    // Client b was built last. A single global instance would return b's area for both.
    EXPECT_EQ(a.GestureArea(), a.gestures);
    EXPECT_EQ(b.GestureArea(), b.gestures);
}

} // namespace
