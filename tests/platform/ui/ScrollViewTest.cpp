/*
 * Checks a horizontal ScrollView through the local x of its object, which falls as the list
 * scrolls on. The panel's clip offset changes by the opposite amount, so the visible window stays
 * in place on the screen. Drags come in as touches on the items, and whatever follows a release,
 * momentum or a spring, is played out with Frame.
 */
#include "UiScene.h"

#include "platform/ui/DragScrollView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SpringMath.h"
#include "platform/ui/SpringPanel.h"

#include <cmath>

using namespace Platform;
using namespace Platform::UI;

namespace {

// A horizontal list: a 400 × 100 window at the screen centre over ten 100-wide items.
class ScrollViewTest : public UiScene {
protected:
    // The items are children of the view, centred at local x -150, -50 and so on up to 750, so the
    // content runs from -200 to 800. The window covers -200 to 200, which puts the first item
    // flush with its left edge. ResetPosition comes last, when there are items to measure.
    ScrollViewTest()
    {
        view = SceneObject::Create("ScrollView", root.get());
        view->GetTransform().SetLocalPosition({400, 300, 0});
        clip = view->AddComponent<Panel>().get();
        clip->clipping = Clipping::SoftClip;
        clip->SetBaseClipRegion({0, 0, 400, 100});
        scroll = view->AddComponent<ScrollView>().get();
        scroll->movement = ScrollMovement::Horizontal;
        for (int i = 0; i < 10; ++i) {
            Widget* item = AddWidget("Item" + std::to_string(i), -150.0f + 100.0f * i, 0, 100, 100, 1, view.get());
            item->Object().AddComponent<DragScrollView>();
        }
        scroll->ResetPosition();
    }

    float ContentX() { return view->GetTransform().LocalPosition().x; }

    std::shared_ptr<SceneObject> view;
    Panel* clip = nullptr;
    ScrollView* scroll = nullptr;
};

TEST_F(ScrollViewTest, ContentBoundsAndResetPosition)
{
    Bounds b = scroll->ContentBounds();
    EXPECT_EQ(b.Min(), Vec3(-200, -50, 0));
    EXPECT_EQ(b.Max(), Vec3(800, 50, 0));
    EXPECT_TRUE(scroll->ShouldMoveHorizontally());
    EXPECT_FALSE(scroll->ShouldMoveVertically());
    EXPECT_FLOAT_EQ(ContentX(), 400.0f) << "already at the start";
    scroll->SetDragAmount(1.0f, 0.0f);
    // 1000 units of content less the 400 of the window leave 600 to travel, so a drag amount of 1
    // ends at x = -200.
    EXPECT_FLOAT_EQ(ContentX(), 400.0f - 600.0f);
    EXPECT_FLOAT_EQ(clip->ClipOffset().x, 600.0f) << "the window stays where it was";
    EXPECT_EQ(clip->WorldCorners()[0], Vec3(200, 250, 0));
    scroll->ResetPosition();
    EXPECT_FLOAT_EQ(ContentX(), 400.0f);
    EXPECT_FLOAT_EQ(clip->ClipOffset().x, 0.0f);
}

TEST_F(ScrollViewTest, DraggingAnItemMovesTheContentAlongItsAxisOnly)
{
    int finished = 0, started = 0;
    scroll->onDragFinished.Subscribe(&finished, [&] { ++finished; });
    scroll->onDragStarted.Subscribe(&started, [&] { ++started; });
    // With no effect after the release, the finger's 200 units are the whole change in x.
    scroll->dragEffect = DragEffect::None;
    Swipe({450, 300}, {250, 330}, 4); // 200 left, 30 up
    EXPECT_NEAR(ContentX(), 400.0f - 200.0f, 1e-3f) << "the move that starts the drag counts too";
    EXPECT_FLOAT_EQ(view->GetTransform().LocalPosition().y, 300.0f);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(finished, 1);
}

TEST_F(ScrollViewTest, ReleasedOutOfBoundsSpringsBackAndEndsExactlyAtTheEdge)
{
    // Drag right past the start: the content springs back to x = 400.
    Swipe({300, 300}, {500, 300}, 4);
    EXPECT_GT(ContentX(), 400.0f);
    SpringPanel* spring = view->GetComponent<SpringPanel>();
    ASSERT_NE(spring, nullptr);
    EXPECT_TRUE(spring->IsRunning());
    int done = 0;
    spring->onFinished.Subscribe(&done, [&] { ++done; });
    Frame(60);
    EXPECT_FALSE(spring->IsRunning());
    EXPECT_EQ(done, 1);
    // An exponential approach alone would only come close to 400, so the spring has to land on its
    // target when it stops.
    EXPECT_FLOAT_EQ(ContentX(), 400.0f);
    EXPECT_NEAR(clip->ClipOffset().x, 0.0f, 1e-4f);
    EXPECT_EQ(scroll->ConstrainOffset(), Vec3::Zero());
}

TEST_F(ScrollViewTest, MomentumCarriesOnAfterReleaseAndDecays)
{
    // Half of the 600 units of travel puts x at 100.
    scroll->SetDragAmount(0.5f, 0.0f); // room on both sides
    float start = ContentX();
    Input::BeginTouch(0, {500, 300});
    Frame();
    // The finger still moves 30 units a frame when it is lifted, which is what leaves momentum
    // behind.
    for (int i = 1; i <= 4; ++i) {
        Input::MoveTouch(0, {500.0f - 30.0f * i, 300});
        Frame();
    }
    Input::EndTouch(0);
    Frame();
    float released = ContentX();
    EXPECT_GT(scroll->currentMomentum.SqrMagnitude(), 0.0f);
    Frame(20);
    float later = ContentX();
    EXPECT_LT(later, released) << "keeps moving the way it was thrown";
    // The remaining travel matches the damped estimate.
    Vec3 m = scroll->currentMomentum;
    // The 2 seconds match the 20 frames of 0.1 s run next. The momentum is read before them
    // because it shrinks as they pass; the tolerance is 5% of the distance plus 0.01.
    Vec3 expected = SpringMath::DampenedTravel(m * scroll->momentumAmount, scroll->dampenStrength, 2.0f);
    Frame(20);
    EXPECT_NEAR(ContentX() - later, expected.x, std::fabs(expected.x) * 0.05f + 0.01f);
    EXPECT_LT(released, start);
}

TEST_F(ScrollViewTest, SpringPanelApproachesExponentiallyAndReplacesItsListeners)
{
    int first = 0, second = 0;
    SpringPanel* s = SpringPanel::Begin(*view, Vec3(0, 300, 0), 10.0f);
    s->onFinished.Subscribe(&first, [&] { ++first; });
    Frame(1);
    // Factor gives the share of the remaining distance covered in one 0.1 s frame, so x becomes
    // 400 less that share of 400.
    float expected = 400.0f + (0.0f - 400.0f) * SpringMath::Factor(10.0f, 0.1f);
    EXPECT_NEAR(ContentX(), expected, 1e-3f);
    EXPECT_NEAR(clip->ClipOffset().x, 400.0f - expected, 1e-3f);
    // A second Begin on the same object hands back the running spring with a new target and
    // without its old listener, which is why the first counter stays at 0.
    SpringPanel* again = SpringPanel::Begin(*view, Vec3(100, 300, 0), 10.0f);
    EXPECT_EQ(again, s);
    again->onFinished.Subscribe(&second, [&] { ++second; });
    Frame(100);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FLOAT_EQ(ContentX(), 100.0f);
}

TEST_F(ScrollViewTest, SpringRunsWhileTheGameIsPaused)
{
    // Not put back at the end, because the UiScene constructor sets the scale to 1 for each test.
    Time::SetTimeScale(0.0f);
    SpringPanel::Begin(*view, Vec3(0, 300, 0), 8.0f);
    Frame(100);
    EXPECT_FLOAT_EQ(ContentX(), 0.0f);
}

TEST_F(ScrollViewTest, ScrollBarsShowAndDriveTheDragAmount)
{
    auto barObject = SceneObject::Create("Bar", root.get());
    ProgressBar* bar = barObject->AddComponent<ProgressBar>().get();
    // Switching the view off and on enables it afresh with the bar already assigned; the bar is
    // expected to drive it only after that.
    view->SetActive(false);
    scroll->horizontalScrollBar = Ref<ProgressBar>(bar);
    view->SetActive(true);
    scroll->SetDragAmount(0.25f, 0.0f);
    EXPECT_FLOAT_EQ(bar->Value(), 0.25f);
    bar->SetValue(1.0f);
    EXPECT_FLOAT_EQ(ContentX(), 400.0f - 600.0f);
    bar->Set(0.0f, false);
    EXPECT_FLOAT_EQ(ContentX(), 400.0f - 600.0f) << "a silent set moves nothing";
}

TEST_F(ScrollViewTest, SmallContentRestsAtItsPivot)
{
    for (int i = 4; i < 10; ++i) view->GetTransform().Find("Item" + std::to_string(i))->Object().SetActive(false);
    scroll->InvalidateBounds();
    // Only four items: exactly the window; one less would be smaller.
    view->GetTransform().Find("Item3")->Object().SetActive(false);
    // Has the bounds measured again after the change: three items make 300 units in a window of
    // 400, so there is nothing to scroll.
    scroll->InvalidateBounds();
    EXPECT_FALSE(scroll->ShouldMove());
    scroll->MoveRelative({-50, 0, 0});
    // No frame runs before the check, so with true the content must go from x = 350 back to 400 at
    // once.
    scroll->RestrictWithinBounds(true);
    EXPECT_FLOAT_EQ(ContentX(), 400.0f) << "top-left pivot: the first item at the left edge";
}

} // namespace
