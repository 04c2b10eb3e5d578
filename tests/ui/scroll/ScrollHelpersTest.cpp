/*
 * Checks the small helpers around scroll views: springing an item into view, paging a carousel,
 * moving a widget with a slider, measuring distances, replacing content bounds and showing a
 * console's scroll lock. List tests build the scene's ten-item list, whose view starts inactive so
 * that helpers and settings can be in place before it wakes. Positions are mostly given in the
 * view's own space, where the window is centred on 0 until the view scrolls. Helpers that start or
 * update per frame need a Frame before their result can be read.
 */
#include "ScrollScene.h"

#include "platform/ui/ProgressBar.h"
#include "core/debug/DebugPanels.h"
#include "platform/ui/canvas/CanvasGraphics.h"
#include "ui/scroll/CarouselUIWidget.h"
#include "ui/scroll/ScrollLockDisplay.h"
#include "ui/scroll/ScrollViewHelper.h"
#include "ui/scroll/UIScrollViewCustomBounds.h"
#include "ui/scroll/UIScrollViewShowItem.h"
#include "ui/scroll/UISliderOffsetPosition.h"

using namespace Platform;

namespace {

class ScrollHelpers : public ScrollScene {};

struct ShowCase {
    const char* name;
    bool vertical;
    float itemPosition; // along the axis, in the view
    // Taken off the move, so the item stops that far short: 300 becomes 250 with an offset of 50.
    float offset;
    // Caps the move at the 600 by which the 1000-long content exceeds the 400 window.
    bool restrict;
    bool moves;
    float expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name on a failure
// instead of its raw bytes.
void PrintTo(const ShowCase& c, std::ostream* os) { *os << c.name; }

class ShowItem : public ScrollHelpers, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(ShowItem, MovesTheViewJustEnoughAlongItsAxis)
{
    const ShowCase& c = GetParam();
    BuildList(c.vertical); // content 1000 long behind a 400 window
    view->SetActive(true);
    auto* show = view->AddComponent<UIScrollViewShowItem>().get();
    show->springDirection = c.vertical ? SpringDirection::Vertical : SpringDirection::Horzontal;
    show->offset = c.offset;
    // The helper looks up its scroll view when it starts, so MoveFor needs this frame first.
    Frame();
    ASSERT_EQ(show->uIScrollView.Get(), scroll);
    // As a child of the view, the probe has its local position in the view's space, like the
    // items.
    auto probe = SceneObject::Create("Probe", view.get());
    probe->GetTransform().SetLocalPosition(c.vertical ? Vec3(0, c.itemPosition, 0) : Vec3(c.itemPosition, 0, 0));
    float move = 0.0f;
    EXPECT_EQ(show->MoveFor(probe->GetTransform(), c.restrict, move), c.moves);
    if (c.moves) {
        EXPECT_FLOAT_EQ(move, c.expected);
    }
}

// The moves fit -position - 400 - offset. For example, -700 with offset 50 gives 700 - 400 - 50 =
// 250, and 300 gives -300 - 400 = -700. Items in view give 0 instead of a negative move, and a
// restricted -1500 gives 1100, which is cut to 600.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShowItem,
    ::testing::Values(ShowCase{"VerticalInView", true, -100, 0, false, true, 0},
                      ShowCase{"VerticalBelow", true, -700, 0, false, true, 300},
                      ShowCase{"VerticalOffset", true, -700, 50, false, true, 250},
                      ShowCase{"VerticalRestricted", true, -1500, 0, true, true, 600},
                      ShowCase{"HorizontalFree", false, 300, 0, false, true, -700},
                      ShowCase{"HorizontalRestrictedInView", false, -300, 0, true, true, 0},
                      ShowCase{"HorizontalRestrictedFar", false, -1500, 0, true, true, 600},
                      ShowCase{"HorizontalRestrictedNear", false, -500, 20, true, true, 80}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScrollHelpers, ShowItemSpringsAndReportsTheEnd)
{
    BuildList(true);
    view->SetActive(true);
    auto* show = view->AddComponent<UIScrollViewShowItem>().get();
    Frame();
    int finished = 0;
    bool springingWhenFinished = true;
    OnFinishedSpringNotification& notification = show->onFinished;
    // The flag is sampled inside the callback, because a listener may call Show again and must not
    // find the old spring still marked as running.
    notification.Subscribe(&finished, [&] {
        ++finished;
        springingWhenFinished = show->IsSpringing;
    });
    auto probe = SceneObject::Create("Probe", view.get());
    probe->GetTransform().SetLocalPosition(Vec3(0, -800, 0));
    // The probe at -800 asks for a move of 800 - 400 = 400, the y at which the view must settle.
    show->Show(&probe->GetTransform());
    EXPECT_TRUE(show->IsSpringing);
    // The frame limit makes a spring that never settles fail the test instead of hanging it.
    for (int i = 0; i < 100 && show->IsSpringing; ++i) Frame();
    EXPECT_FALSE(show->IsSpringing);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(springingWhenFinished) << "the flag drops before the notification";
    // The spring goes to the move itself, as a position of the view's object.
    EXPECT_NEAR(Vec3::Distance(view->GetTransform().LocalPosition(), Vec3(0, 400, 0)), 0.0f, 0.02f);

    // Reset cancels before the spring can arrive. The spring component is gone a frame later, and
    // no end is reported, so the count stays at one.
    show->Show(&probe->GetTransform());
    show->Reset();
    EXPECT_FALSE(show->IsSpringing);
    Frame();
    EXPECT_EQ(view->GetComponent<UI::SpringPanel>(), nullptr) << "the running spring is removed";
    EXPECT_EQ(finished, 1);
}

TEST_F(ScrollHelpers, ShowItemWithoutScrollViewLogsAnError)
{
    auto bare = SceneObject::Create("Bare", root.get());
    // Capturing starts before the component is added, so that nothing logged while it wakes is
    // missed.
    LogCapture log;
    bare->AddComponent<UIScrollViewShowItem>();
    Frame();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Bare"));
}

TEST_F(ScrollHelpers, CarouselWrapsAndColoursTheCurrentPage)
{
    auto object = SceneObject::Create("Carousel", root.get());
    // Kept inactive until dots and colours are set, since enabling the carousel paints the dots
    // from them.
    object->SetActive(false);
    auto* carousel = object->AddComponent<CarouselUIWidget>().get();
    std::vector<UI::Widget*> dots;
    for (int i = 0; i < 3; ++i) {
        dots.push_back(SceneObject::Create("Dot" + std::to_string(i), object.get())->AddComponent<UI::Widget>().get());
        carousel->indicators.emplace_back(dots.back());
    }
    carousel->selectedColor = Color(1, 1, 0, 1);
    carousel->unselectedColor = Color(0.2f, 0.2f, 0.2f, 1);
    std::vector<int> changes;
    // Subscribed before enabling, so the list at the end also proves that enabling raises no index
    // change.
    carousel->OnIndexChanged.Subscribe(&changes, [&](int i) { changes.push_back(i); });
    object->SetActive(true);
    EXPECT_EQ(dots[0]->GetColor(), Color(1, 1, 0, 1));
    EXPECT_EQ(dots[1]->GetColor(), Color(0.2f, 0.2f, 0.2f, 1));
    // Sent by name, the way a button message arrives, so the handler's name must stay as it is.
    EXPECT_TRUE(object->SendMessage("OnLeftButton"));
    EXPECT_EQ(carousel->currentIndex, 2) << "back from the first page wraps to the last";
    EXPECT_EQ(dots[2]->GetColor(), Color(1, 1, 0, 1));
    EXPECT_EQ(dots[0]->GetColor(), Color(0.2f, 0.2f, 0.2f, 1));
    // From page 2 the first press wraps to 0 and the second goes on to 1.
    carousel->OnRightButton();
    carousel->OnRightButton();
    EXPECT_EQ(changes, (std::vector<int>{2, 0, 1}));
}

TEST_F(ScrollHelpers, SliderMovesTheWidgetAlongOneAxis)
{
    auto object = SceneObject::Create("Slider", root.get());
    object->GetTransform().SetLocalPosition(Vec3(5, 7, 9));
    // Inactive while it is set up, so the first enabling already sees axis, offset and a bar value
    // of 0.5.
    object->SetActive(false);
    auto* bar = object->AddComponent<UI::ProgressBar>().get();
    object->AddComponent<UI::Widget>();
    auto* offset = object->AddComponent<UISliderOffsetPosition>().get();
    offset->PositionAxis = TransformAxis::Y;
    offset->PositionOffset = 40.0f;
    bar->Set(0.5f, false);
    object->SetActive(true);
    // Enabling places the widget at once. The midpoint is zero offset, and the old y of 7 is
    // replaced, not added to, while x and z are kept.
    EXPECT_EQ(object->GetTransform().LocalPosition(), Vec3(5, 0, 9));
    // The bar's 0 to 1 maps to -40 to 40 as (2 * value - 1) * 40, so 0.75 gives 0.5 * 40 = 20.
    for (auto [value, y] : {std::pair{0.0f, -40.0f}, std::pair{1.0f, 40.0f}, std::pair{0.75f, 20.0f}}) {
        bar->SetValue(value);
        EXPECT_EQ(object->GetTransform().LocalPosition(), Vec3(5, y, 9)) << value;
    }
    object->SetActive(false);
    object->SetActive(true);
    bar->SetValue(0.25f);
    EXPECT_EQ(object->GetTransform().LocalPosition(), Vec3(5, -20, 9)) << "one listener, however often enabled";
    EXPECT_EQ(bar->onChange.Count(), 1u);
}

TEST_F(ScrollHelpers, SliderOffsetWithoutSliderWarnsAndSwitchesOff)
{
    auto object = SceneObject::Create("NoSlider", root.get());
    LogCapture log;
    auto* offset = object->AddComponent<UISliderOffsetPosition>().get();
    // No frame has run: on an active object the warning and the switching off happen within
    // AddComponent.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "NoSlider"));
    EXPECT_FALSE(offset->Enabled());
}

TEST_F(ScrollHelpers, ContentBottomDistanceAndPanelMeasure)
{
    BuildList(true);
    // The result is the content's bottom minus the window's, -800 - (-200) = -600, so it is
    // negative while content remains below the window.
    view->SetActive(true);
    // Items from y = 150 down to -750, 100 high: the content's bottom is at -800, the window's at -200.
    EXPECT_EQ(ScrollViewHelper::DistanceBetweenContentBtmToScrollViewBtm(*scroll), -600);
    // Item 2 lies at y = 150 - 200 = -50 in the view and the window is centred on 0, so the
    // distance is 0 - (-50) = 50.
    auto probe = SceneObject::Create("Probe", items[2]);
    auto* scale = probe->AddComponent<ScrollViewScale>().get();
    EXPECT_FLOAT_EQ(scale->Measure(), 50.0f);
    EXPECT_EQ(scale->_vecDebugDistance, Vec3(0, 50, 0));

    // Outside any scroll view, Measure logs an error and returns 0 rather than failing.
    auto stray = SceneObject::Create("Stray", root.get());
    auto* lost = stray->AddComponent<ScrollViewScale>().get();
    LogCapture log;
    EXPECT_FLOAT_EQ(lost->Measure(), 0.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "scroll view scale not put  on an object in a scroll view"));
}

// A 400-wide window over ten 100-wide items (content from x = -200 to 800 in the view), its
// scroll view taking the bounds of a separate widget of the content when given one: "Frame",
// 600 wide about x = 100, so from -200 to 400.
class CustomBounds : public ScrollHelpers {
protected:
    CustomBounds()
    {
        // Built by hand because the scroll view here must be the custom-bounds type. BuildList is
        // not called, so the inherited scroll, clip, items and target stay unset in these tests.
        view = SceneObject::Create("List", root.get());
        view->SetActive(false);
        view->GetTransform().SetLocalPosition({400, 300, 0});
        auto* panel = view->AddComponent<UI::Panel>().get();
        panel->clipping = UI::Clipping::SoftClip;
        panel->SetBaseClipRegion(Vec4{0, 0, 400, 100});
        custom = view->AddComponent<UIScrollViewCustomBounds>().get();
        for (int i = 0; i < 10; ++i) {
            auto item = SceneObject::Create("Item" + std::to_string(i), view.get());
            item->GetTransform().SetLocalPosition({-150.0f + 100.0f * static_cast<float>(i), 0, 0});
            item->AddComponent<UI::Widget>()->SetDimensions(100, 100);
        }
        // A child of the view, so copying the view copies this widget too. It lies within the
        // items' extent and does not change the content's natural bounds.
        auto frame = SceneObject::Create("Frame", view.get());
        frame->GetTransform().SetLocalPosition({100, 0, 0});
        bounds = frame->AddComponent<UI::Widget>().get();
        bounds->SetDimensions(600, 100);
        view->SetActive(true);
    }

    UIScrollViewCustomBounds* custom = nullptr;
    UI::Widget* bounds = nullptr;
};

TEST_F(CustomBounds, TheOverridesRectangleInTheViewsSpaceReplacesTheContentsBounds)
{
    struct Case {
        bool overridden;
        int width; // of the override
        float minX, maxX;
        bool shouldMove;
    };
    // Without an override the items' -200 to 800 counts. The override is centred on 100, so a
    // width of 300 gives -50 to 250, which is narrower than the 400 window and needs no scrolling.
    for (const Case& c : {Case{false, 600, -200, 800, true}, Case{true, 600, -200, 400, true},
                          Case{true, 300, -50, 250, false}}) {
        bounds->SetDimensions(c.width, 100);
        custom->BoundOverride = c.overridden ? Ref<UI::Widget>(bounds) : Ref<UI::Widget>();
        // The bounds are cached, so a new override or size has no effect until they are
        // invalidated.
        custom->InvalidateBounds();
        const Bounds b = custom->ContentBounds();
        EXPECT_FLOAT_EQ(b.Min().x, c.minX) << c.overridden << " " << c.width;
        EXPECT_FLOAT_EQ(b.Max().x, c.maxX) << c.overridden << " " << c.width;
        EXPECT_EQ(custom->ShouldMoveHorizontally(), c.shouldMove) << c.overridden << " " << c.width;
    }
}

TEST_F(CustomBounds, ContentIsHeldInsideTheOverrideAndACopyUsesItsOwnCopyOfIt)
{
    // Moved 300 to the left, the items still fill the window, but the override's right edge
    // (400) comes 100 inside the window's (now 500 in the view's space): it springs back 100.
    custom->MoveRelative({-300, 0, 0});
    // Without the override the items reach to 800, past the window's right edge at 500, so nothing
    // pulls back.
    EXPECT_FLOAT_EQ(custom->ConstrainOffset().x, 0.0f);
    custom->BoundOverride = bounds;
    custom->InvalidateBounds();
    EXPECT_FLOAT_EQ(custom->ConstrainOffset().x, 100.0f);

    // The copied override must be redirected to the copied widget; if it still pointed at the
    // original, the copy would be held by another list's bounds.
    auto copy = SceneObject::Instantiate(*view, root.get());
    auto* copied = copy->GetComponent<UIScrollViewCustomBounds>();
    ASSERT_NE(copied, nullptr);
    ASSERT_TRUE(copied->BoundOverride);
    EXPECT_NE(copied->BoundOverride.Get(), bounds);
    EXPECT_EQ(&copied->BoundOverride->Object().GetTransform().Parent()->Object(), copy.get());
}

TEST_F(ScrollHelpers, ScrollLockDisplayShowsTheConsolesLock)
{
    auto console = SceneObject::Create("Console", root.get());
    auto* logs = console->AddComponent<UILogs>().get();
    auto* image = console->AddComponent<UI::Image>().get();
    auto* display = console->AddComponent<ScrollLockDisplay>().get();
    display->Logs = logs;
    display->Image = image;
    display->OnColor = Color(0.1f, 0.9f, 0.1f, 1.0f);
    display->OffColor = Color(0.5f, 0.5f, 0.5f, 1.0f);
    // The display reads the lock as frames pass, so each toggle needs a frame before the colour
    // can change. The console starts in the state shown with OnColor.
    Frame();
    EXPECT_EQ(image->color, display->OnColor);
    logs->ToggleScrollLock();
    Frame();
    EXPECT_EQ(image->color, display->OffColor);
    logs->ToggleScrollLock();
    Frame();
    EXPECT_EQ(image->color, display->OnColor);
}

} // namespace
