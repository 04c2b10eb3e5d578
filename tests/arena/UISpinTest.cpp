/*
 * Checks a touch widget that turns one object when one finger drags and pushes another when two
 * fingers pinch. Touches are fed to the platform input, and each change is followed by an engine
 * frame so that the widget sees it. The widget first moves its target values, and the objects then
 * ease towards them. That is why targets are read right after a drag and transforms only after
 * many more frames.
 */
#include "CameraWorld.h"

#include "arena/cameras/UISpin.h"
#include "platform/ui/BoxCollider2D.h"

#include <cmath>

using namespace CameraTest;
using Platform::Vec2;

namespace {

// A spin widget over the screen's middle (screen pixels are world units), a model to turn and
// a stand to push.
class UISpinTest : public CameraWorld {
protected:
    void SetUp() override
    {
        CameraWorld::SetUp();
        Platform::SceneObject::Create("UICamera")->AddComponent<Platform::UI::EventCamera>();
        model = Platform::SceneObject::Create("Model").get();
        model->GetTransform().SetLocalRotation(Platform::Quat::Euler(-45.0f, 10.0f, 0.0f)); // stored pitch 45
        stand = Platform::SceneObject::Create("Stand").get();
        auto widget = Platform::SceneObject::Create("Spin");
        // The widget stays inactive until its collider and both targets are set, so it does not
        // start without them. The frame at the end lets it take up the model's present rotation.
        widget->SetActive(false);
        widget->GetTransform().SetPosition({400.0f, 300.0f, 0.0f});
        // Centred on (400, 300), this box spans 0 to 800 by 0 to 600, so every touch below begins
        // inside it.
        widget->AddComponent<Platform::UI::BoxCollider2D>()->size = {800.0f, 600.0f};
        spin = widget->AddComponent<UISpin>().get();
        spin->_trnSpinTarget = &model->GetTransform();
        spin->_trnPushTarget = &stand->GetTransform();
        widget->SetActive(true);
        engine.RunFrame(kFrame);
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) engine.RunFrame(kFrame);
    }
    // One finger from `from` by `by` in `steps` moves, held at the end.
    void Drag(int finger, Vec2 from, Vec2 by, int steps = 10)
    {
        Platform::Input::BeginTouch(finger, from);
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            // Each position is computed from the start point, not added to the previous one, so
            // rounding does not build up and the last move lands exactly on from + by. The finger
            // stays down: a test that needs a release must call EndTouch.
            Platform::Input::MoveTouch(finger, from + by * (static_cast<float>(i) / static_cast<float>(steps)));
            Frames(1);
        }
    }
    Platform::SceneObject* model = nullptr;
    Platform::SceneObject* stand = nullptr;
    UISpin* spin = nullptr;
};

TEST_F(UISpinTest, AHundredPixelsToTheRightTurnTwentyDegrees)
{
    EXPECT_NEAR(spin->rotationX, 45.0f, 0.01f) << "a pitch of -45 is stored as 45, inside the limits";
    float start = model->GetTransform().LocalEulerAngles().y;
    EXPECT_NEAR(spin->rotationY, start, 1e-3f);
    Drag(0, {400.0f, 300.0f}, {100.0f, 0.0f});
    // 100 pixels at 0.2 degrees each make 20. The target has the full turn at once, while the
    // model needs the frames below to catch up.
    EXPECT_NEAR(spin->targetRotationY, start + 20.0f, 1e-3f);
    Frames(60);
    EXPECT_NEAR(model->GetTransform().LocalEulerAngles().y, start + 20.0f, 0.05f);
    EXPECT_NEAR(spin->rotationX, 45.0f, 0.05f) << "a level drag leaves the pitch";
}

TEST_F(UISpinTest, PitchPastItsLimitIsSoftWhileTouchedAndSnapsBackOnRelease)
{
    // Up 300 pixels: the stored pitch would go to 45 - 30 = 15, twenty below the minimum of 35.
    Drag(0, {400.0f, 300.0f}, {0.0f, 300.0f});
    // Past the limit only the arctangent of the excess counts: atan(20) is about 1.52, so the
    // target stops near 33.48. However far the finger goes, it cannot pass the limit by more than
    // about 1.57 degrees.
    EXPECT_NEAR(spin->targetRotationX, 35.0f - std::atan(20.0f), 1e-3f);
    Platform::Input::EndTouch(0);
    Frames(2);
    EXPECT_FLOAT_EQ(spin->targetRotationX, 35.0f);
    Frames(120);
    EXPECT_NEAR(spin->rotationX, 35.0f, 0.11f);
    EXPECT_FALSE(spin->_bUpdatingRotation) << "at rest within the limits it stops updating";
}

TEST_F(UISpinTest, APinchPushesAndLiftingOneFingerGoesBackToTurning)
{
    Platform::Input::BeginTouch(0, {350.0f, 300.0f});
    // A frame between the two touches lets the first finger register alone, so the second one
    // turns a drag already under way into a pinch.
    Frames(1);
    Platform::Input::BeginTouch(1, {450.0f, 300.0f});
    Frames(1);
    // Each finger 50 pixels outward: the spacing (half their distance) grows by 50.
    for (int i = 1; i <= 10; ++i) {
        Platform::Input::MoveTouch(0, {350.0f - 5.0f * static_cast<float>(i), 300.0f});
        Platform::Input::MoveTouch(1, {450.0f + 5.0f * static_cast<float>(i), 300.0f});
        Frames(1);
    }
    // Half the distance goes from 50 to 100 pixels, and the growth of 50 at 0.01 per pixel gives
    // 0.5.
    EXPECT_NEAR(spin->pushTargetPosition, 0.5f, 1e-3f);
    Vec2 drag = spin->_vecTouchDelta;
    Platform::Input::EndTouch(1);
    Frames(1);
    EXPECT_EQ(spin->_iTouch.size(), 1u);
    // Going from two fingers to one must not count as movement, or the model would jump when a
    // finger is lifted.
    EXPECT_EQ(spin->_vecTouchDelta, drag) << "the accumulated drag is kept";
    Frames(60);
    EXPECT_NEAR(stand->GetTransform().LocalPosition().z, 0.5f, 0.01f);
}

} // namespace
