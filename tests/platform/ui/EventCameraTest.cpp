/*
 * Checks how EventCamera turns touches and mouse input into press, drag, hover and click
 * notifications on widgets. Each case places widgets in the UiScene fixture, subscribes handlers
 * that append to a local log, feeds input through Input or the Tap and Swipe helpers, and compares
 * the log. Input takes effect when a frame runs, so raw Input calls are followed by Frame().
 * Several cases switch the camera off, between frames or from inside a handler, and require that
 * no pointer stays active and that input works after switching on again.
 */
#include "UiScene.h"

#include "platform/ui/Button.h"
#include "platform/ui/PointerEvents.h"

#include <vector>

using namespace Platform;
using namespace Platform::UI;

namespace {

class EventCameraTest : public UiScene {
protected:
    // Places a 100 by 40 button centred on x, y whose click appends its name to the log. The name
    // is captured by copy, since the argument may be a temporary. The log is captured by
    // reference, so it must outlive every click that can still arrive.
    Button* AddButton(const std::string& name, float x, float y, int depth, std::vector<std::string>& log)
    {
        Widget* w = AddWidget(name, x, y, 100, 40, depth);
        Button* b = w->Object().AddComponent<Button>().get();
        b->onClick.Subscribe(b, [&log, name] { log.push_back(name); });
        return b;
    }
};

TEST_F(EventCameraTest, ClickReachesTheTopmostButtonUnderThePoint)
{
    std::vector<std::string> clicks;
    AddButton("Low", 400, 300, 1, clicks);
    AddButton("High", 420, 300, 5, clicks);
    AddButton("Elsewhere", 100, 100, 9, clicks);
    // Low covers x 350..450 and High 370..470. Both contain 410, so depth 5 beats depth 1, while
    // 355 lies in Low alone.
    Tap({410, 300}); // inside both Low and High
    EXPECT_EQ(clicks, (std::vector<std::string>{"High"}));
    Tap({355, 300}); // only Low reaches here
    EXPECT_EQ(clicks, (std::vector<std::string>{"High", "Low"}));
    Tap({700, 500}); // nothing
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(EventCameraTest, HigherPanelDepthWinsOverWidgetDepth)
{
    std::vector<std::string> clicks;
    auto overlay = SceneObject::Create("Overlay", root.get());
    // Panel depth is compared before widget depth: a widget of depth 0 in this panel beats the one
    // of depth 50 outside it.
    overlay->AddComponent<Panel>()->SetDepth(3);
    AddButton("UnderPanel", 400, 300, 50, clicks);
    Widget* w = AddWidget("OverlayButton", 400, 300, 100, 40, 0, overlay.get());
    w->Object().AddComponent<Button>()->onClick.Subscribe(&clicks, [&] { clicks.push_back("OverlayButton"); });
    Tap({400, 300});
    EXPECT_EQ(clicks, (std::vector<std::string>{"OverlayButton"}));
}

TEST_F(EventCameraTest, SwitchedOffCameraBlocksAllInputUntilSwitchedOn)
{
    std::vector<std::string> clicks;
    Button* b = AddButton("Ok", 400, 300, 1, clicks);
    int presses = 0;
    b->onPress.Subscribe(&presses, [&](bool) { ++presses; });
    eventCamera->SetEnabled(false);
    Tap({400, 300});
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(presses, 0);
    // First() skips a camera that is switched off, whereas Main() still returns it, which gives
    // callers a way to switch it on again.
    EXPECT_EQ(EventCamera::First(), nullptr);
    ASSERT_EQ(EventCamera::Main(), eventCamera) << "still found while switched off";
    EventCamera::Main()->SetEnabled(true);
    Tap({400, 300});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Ok"}));
    // A whole tap makes two onPress calls, one for the press and one for the release. The blocked
    // tap contributed none.
    EXPECT_EQ(presses, 2);
}

TEST_F(EventCameraTest, SwitchingOffDuringAPressReleasesWithoutClick)
{
    std::vector<std::string> clicks;
    Button* b = AddButton("Ok", 400, 300, 1, clicks);
    std::vector<bool> presses;
    b->onPress.Subscribe(&presses, [&](bool p) { presses.push_back(p); });
    Input::BeginTouch(0, {400, 300});
    Frame();
    eventCamera->SetEnabled(false);
    // No frame runs between switching off and this check, so the release is delivered from within
    // SetEnabled itself.
    EXPECT_EQ(presses, (std::vector<bool>{true, false}));
    // The finger lifts while the camera is off. Switching on afterwards must neither revive that
    // press as a click nor leave it counted as active.
    Input::EndTouch(0);
    Frame();
    eventCamera->SetEnabled(true);
    Frame();
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(EventCamera::ActivePointerCount(), 0);
}

struct DragCase {
    const char* what;
    Vec2 from, to;
    bool click;
};

// Takes the parameter through WithParamInterface because the base class is already a gtest
// fixture; TestWithParam would bring in a second Test base.
class EventCameraDrag : public EventCameraTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(EventCameraDrag, ClickNeedsReleaseOverTheSameObjectWithinTheLimit)
{
    std::vector<std::string> clicks;
    AddButton("A", 400, 300, 1, clicks);
    AddButton("B", 600, 300, 1, clicks);
    const DragCase& c = GetParam();
    // Button A covers x 350..450 and y 280..320, B covers x 550..650. A click needs press and
    // release on the same button and a drag that stays short.
    Swipe(c.from, c.to, 3);
    EXPECT_EQ(!clicks.empty(), c.click) << c.what;
    if (c.click) {
        EXPECT_EQ(clicks, (std::vector<std::string>{"A"})) << c.what;
    }
}

// The wobble travels about 32 and still clicks. The drag from 380 to 440 ends on A as well, but
// its 60 exceed the limit, so being over the button is not enough.
INSTANTIATE_TEST_SUITE_P(
    Drags, EventCameraDrag,
    ::testing::Values(DragCase{"still", {400, 300}, {400, 300}, true},
                      DragCase{"small wobble inside", {400, 300}, {430, 310}, true},
                      DragCase{"dragged past the limit but back on it", {380, 300}, {440, 300}, false},
                      DragCase{"dragged off onto another button", {400, 300}, {600, 300}, false},
                      DragCase{"dragged off into nothing", {400, 300}, {400, 500}, false},
                      DragCase{"pressed on nothing, released on A", {400, 400}, {400, 300}, false}));

TEST_F(EventCameraTest, ButtonClickListAppendsRemovesAndClears)
{
    Widget* w = AddWidget("Btn", 400, 300, 100, 40, 1);
    Button* b = w->Object().AddComponent<Button>().get();
    std::vector<int> calls;
    Button* seen = nullptr;
    // Only the addresses of these two serve, as separate subscription keys, so that one handler
    // can be removed without the other.
    int k1 = 0, k2 = 0;
    b->onClick.Subscribe(&k1, [&] { calls.push_back(1); seen = Button::Current(); });
    b->onClick.Subscribe(&k2, [&] { calls.push_back(2); });
    Tap({400, 300});
    // Handlers run in the order they subscribed.
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_EQ(seen, b);
    // Current() names the button only while its click handlers run and is null again afterwards.
    EXPECT_EQ(Button::Current(), nullptr);
    b->onClick.Unsubscribe(&k1);
    Tap({400, 300});
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
    b->onClick.Clear();
    Tap({400, 300});
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(EventCameraTest, DisabledClickBoxOrInactiveObjectIsNotHit)
{
    std::vector<std::string> clicks;
    Button* b = AddButton("Ok", 400, 300, 1, clicks);
    b->SetButtonEnabled(false);
    Tap({400, 300});
    EXPECT_TRUE(clicks.empty());
    // Disabling the button also puts it in the Disabled state. An inactive object is the second,
    // independent way to keep it from being hit.
    EXPECT_EQ(b->State(), ButtonState::Disabled);
    b->SetButtonEnabled(true);
    b->Object().SetActive(false);
    Tap({400, 300});
    EXPECT_TRUE(clicks.empty());
    b->Object().SetActive(true);
    Tap({400, 300});
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(EventCameraTest, ClippedPanelHidesItsContentOutsideTheRegion)
{
    auto listObject = SceneObject::Create("List", root.get());
    listObject->GetTransform().SetLocalPosition({400, 300, 0});
    Panel* clip = listObject->AddComponent<Panel>().get();
    clip->clipping = Clipping::SoftClip;
    // The region is given as centre and size, relative to the list at (400, 300), so it shows x
    // 300..500 and y 250..350.
    clip->SetBaseClipRegion({0, 0, 200, 100});
    std::vector<std::string> clicks;
    Widget* inside = AddWidget("Inside", 0, 0, 80, 40, 1, listObject.get());
    Widget* outside = AddWidget("Outside", 0, 150, 80, 40, 1, listObject.get());
    inside->Object().AddComponent<Button>()->onClick.Subscribe(&clicks, [&] { clicks.push_back("Inside"); });
    outside->Object().AddComponent<Button>()->onClick.Subscribe(&clicks, [&] { clicks.push_back("Outside"); });
    Tap({400, 300});
    // "Outside" sits at y 300 + 150 = 450, beyond the upper edge at 350, so the tap finds nothing
    // although the widget is active.
    Tap({400, 450});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Inside"}));
    // Scrolling the clip offset brings the second one into the window.
    clip->SetClipOffset({0, 150});
    Tap({400, 450});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Inside", "Outside"}));
}

TEST_F(EventCameraTest, PressReleaseDragAndHoverNotificationsInOrder)
{
    Widget* w = AddWidget("Target", 400, 300, 100, 100, 1);
    PointerEvents& events = PointerEvents::Get(w->Object());
    std::vector<std::string> log;
    events.onPress.Subscribe(&log, [&](bool p) { log.push_back(p ? "press" : "release"); });
    events.onDragStart.Subscribe(&log, [&] { log.push_back("dragstart"); });
    events.onDrag.Subscribe(&log, [&](Vec2 d) { log.push_back("drag " + std::to_string(static_cast<int>(d.x))); });
    events.onDragEnd.Subscribe(&log, [&] { log.push_back("dragend"); });
    events.onClick.Subscribe(&log, [&] { log.push_back("click"); });
    events.onHover.Subscribe(&log, [&](bool h) { log.push_back(h ? "hover" : "unhover"); });

    Swipe({400, 300}, {400 + 120, 300}, 2); // two moves of 60
    // Each drag carries the movement of one step, and the first step is reported in full after the
    // drag start. The drag ends before the release, and no click follows.
    EXPECT_EQ(log, (std::vector<std::string>{"press", "dragstart", "drag 60", "drag 60", "dragend", "release"}));

    log.clear();
    Input::SetMousePosition({400, 300});
    Frame();
    Input::SetMousePosition({700, 50});
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"hover", "unhover"}));

    log.clear();
    Input::SetMousePosition({405, 300});
    Input::PressMouse(0);
    Frame();
    EXPECT_EQ(EventCamera::CurrentTouch(), nullptr) << "only while a notification runs";
    Input::ReleaseMouse(0);
    Frame();
    // A mouse that arrives and presses within one frame still gives hover before press, and the
    // click comes after the release.
    EXPECT_EQ(log, (std::vector<std::string>{"hover", "press", "release", "click"}));
}

TEST_F(EventCameraTest, TouchBeingProcessedAndHoveredObjectAreVisibleToHandlers)
{
    Widget* w = AddWidget("Target", 400, 300, 100, 100, 1);
    PointerEvents& events = PointerEvents::Get(w->Object());
    std::vector<std::string> seen;
    events.onPress.Subscribe(&seen, [&](bool p) {
        const PointerTouch* t = EventCamera::CurrentTouch();
        // The placeholder -99 makes a missing touch show up as a failed comparison instead of a
        // null dereference.
        seen.push_back(std::string(p ? "press" : "release") + " id=" + std::to_string(t ? t->id : -99) +
                       (EventCamera::HoveredObject() == &w->Object() ? " over" : " off"));
    });
    Input::BeginTouch(3, {400, 300});
    Frame();
    Input::MoveTouch(3, {700, 300});
    Frame();
    Input::EndTouch(3);
    Frame();
    // The release goes to the widget that was pressed even though the finger has left it, while
    // HoveredObject() already reflects the new position.
    EXPECT_EQ(seen, (std::vector<std::string>{"press id=3 over", "release id=3 off"}));
}

// Screens change from a button's release or click by starting a transition that blocks UI
// input: the camera is switched off while it is still handling that very pointer.
struct BlockCase {
    const char* what;
    bool touch;
    bool onClick; // block in the click handler, else in the release
};

class EventCameraBlockedByHandler : public EventCameraTest, public ::testing::WithParamInterface<BlockCase> {};

// Switching the camera off releases held pointers, and here that happens while one of them is
// being released. The handler must still see exactly one release, and the finger on "Held" must
// end without a click.
TEST_P(EventCameraBlockedByHandler, BlockingInputInsideAHandlerIsSafe)
{
    const BlockCase& c = GetParam();
    std::vector<std::string> clicks;
    Button* b = AddButton("Go", 400, 300, 1, clicks);
    std::vector<std::string> other;
    AddButton("Held", 100, 100, 1, other);
    int releases = 0;
    b->onPress.Subscribe(&releases, [&](bool pressed) {
        if (pressed)
            return;
        ++releases;
        if (!c.onClick)
            eventCamera->SetEnabled(false);
    });
    // The button's own logging handler subscribed first, so "Go" is recorded before this one
    // switches the camera off.
    if (c.onClick)
        b->onClick.Subscribe(&clicks, [&] { eventCamera->SetEnabled(false); });
    if (c.touch) {
        // The second finger is still down when the camera goes off, so switching off has another
        // pointer to clean up besides the one being handled.
        Input::BeginTouch(1, {100, 100}); // another finger held on another button
        Input::BeginTouch(0, {400, 300});
        Frame();
        Input::EndTouch(0);
        Frame();
    } else {
        Input::SetMousePosition({400, 300});
        Input::PressMouse(0);
        Frame();
        Input::ReleaseMouse(0);
        Frame();
    }
    EXPECT_EQ(releases, 1);
    // Blocking in the release suppresses the click that would have followed; blocking in the click
    // handler comes too late to do so.
    EXPECT_EQ(clicks, c.onClick ? std::vector<std::string>{"Go"} : std::vector<std::string>{}) << c.what;
    EXPECT_TRUE(other.empty());
    eventCamera->SetEnabled(true);
    // The held finger lifts only after the camera is on again, and it must not leave a pointer
    // active.
    if (c.touch)
        Input::EndTouch(1);
    Frame();
    EXPECT_EQ(EventCamera::ActivePointerCount(), 0);
    Tap({400, 300});
    EXPECT_EQ(releases, 2) << "input works again";
}

INSTANTIATE_TEST_SUITE_P(Handlers, EventCameraBlockedByHandler,
                         ::testing::Values(BlockCase{"touch release", true, false}, BlockCase{"touch click", true, true},
                                           BlockCase{"mouse release", false, false},
                                           BlockCase{"mouse click", false, true}));

} // namespace
