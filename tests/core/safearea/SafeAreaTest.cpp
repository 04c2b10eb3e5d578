/*
 * Checks how UI elements are moved in from the parts of the screen that a notch or rounded corner
 * covers. The fixture builds a screen and an element on it; a handler added to an element makes
 * its first pass at once, or on activation if its object is still inactive. One handler changes
 * the pixel offsets of a widget's four anchors, the other shifts the two offsets of a
 * RectPlacement and reads the static area alone. The static debug switch and its size outlive a
 * test, so the fixture sets them back both before and after.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/safearea/iPhoneXScreenSafeArea.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Widget.h"
#include "platform/ui/canvas/CanvasGraphics.h"

using namespace Platform;
using namespace Platform::UI;

namespace {

// A 2000 x 1000 screen with a full-screen target (x -1000..1000, y -500..500) and an element
// anchored on it.
class SafeArea : public ::testing::Test {
protected:
    SafeArea()
    {
        Application::Reset();
        Application::SetScreenSize(2000, 1000);
        iPhoneXScreenSafeArea::useDebug = false;
        iPhoneXScreenSafeArea::size = 100.0f;
        screen = SceneObject::Create("Screen");
        Widget* target = screen->AddComponent<Widget>().get();
        target->SetDimensions(2000, 1000);
        element = SceneObject::Create("Element", screen.get());
        widget = element->AddComponent<Widget>().get();
        widget->SetAnchor(screen.get());
        engine.RunFrame(0.02f);
    }
    ~SafeArea() override
    {
        iPhoneXScreenSafeArea::useDebug = false;
        iPhoneXScreenSafeArea::size = 100.0f;
        Application::Reset();
    }

    // Pixel offsets in the order left, right, bottom, top. For anchors on their own edges, moving
    // inwards is positive on the left and bottom and negative on the right and top.
    std::vector<int> Absolutes() const
    {
        return {widget->leftAnchor.absolute, widget->rightAnchor.absolute, widget->bottomAnchor.absolute,
                widget->topAnchor.absolute};
    }

    // Declared first, so it exists before the constructor body creates objects and is destroyed
    // after the two handles below are released.
    Engine engine;
    std::shared_ptr<SceneObject> screen;
    std::shared_ptr<SceneObject> element;
    Widget* widget = nullptr;
};

TEST_F(SafeArea, TheStaticAreaIsTheScreenUnlessItsDebugInsetIsOn)
{
    EXPECT_EQ(iPhoneXScreenSafeArea::GetSafeArea(), Rect(0, 0, 2000, 1000));
    iPhoneXScreenSafeArea::useDebug = true;
    // The inset is taken from the left, right and bottom but not from the top: width 2000 - 2 x
    // 100 = 1800, height 1000 - 100 = 900.
    EXPECT_EQ(iPhoneXScreenSafeArea::GetSafeArea(), Rect(100, 100, 1800, 900));
    iPhoneXScreenSafeArea::size = 40.0f;
    EXPECT_EQ(iPhoneXScreenSafeArea::GetSafeArea(), Rect(40, 40, 1920, 960));
}

TEST_F(SafeArea, TheHandlerMovesTheElementInFromTheUnsafeBorderAtCreation)
{
    // Notch on the left, rounded corners elsewhere; the fractions are cut off.
    Application::SetSafeArea(Rect::MinMaxRect(88.7f, 30.2f, 1956.0f, 980.9f));
    element->AddComponent<iPhoneXScreenUIHandler>();

    // Right inset 2000 - 1956 = 44, top inset 1000 - 980.9 = 19.1, cut to 19; left 88.7 and bottom
    // 30.2 become 88 and 30.
    EXPECT_EQ(Absolutes(), (std::vector<int>{88, -44, 30, -19}));
    EXPECT_EQ(widget->Width(), 2000 - 88 - 44) << "the element is placed at once";
    EXPECT_EQ(widget->Height(), 1000 - 30 - 19);
    const auto corners = widget->WorldCorners();
    // Corner 0 is bottom left, -1000 + 88 and -500 + 30; corner 2 is top right, 1000 - 44 and 500
    // - 19.
    EXPECT_EQ(corners[0], Vec3(-912, -470, 0));
    EXPECT_EQ(corners[2], Vec3(956, 481, 0));

    engine.RunFrame(0.02f);
    EXPECT_EQ(widget->Width(), 1868) << "the element stays where the insets put it";
}

TEST_F(SafeArea, WithNoUnsafeBorderNothingMoves)
{
    auto* handler = element->AddComponent<iPhoneXScreenUIHandler>().get();
    handler->UpdateAnchors();
    EXPECT_EQ(Absolutes(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(widget->Width(), 2000);
}

TEST_F(SafeArea, OnlyFlaggedAnchorsOnATargetEdgeMoveAndEachCallAddsTheInsetsAgain)
{
    Application::SetSafeArea(Rect::MinMaxRect(50, 10, 1970, 960)); // insets 50, 30, 10, 40
    widget->leftAnchor.relative = 0.5f; // a point on the target's centre line
    widget->topAnchor.relative = 0.0f;  // a point on the target's bottom edge
    widget->rightAnchor.relative = 0.0f;
    auto* handler = element->AddComponent<iPhoneXScreenUIHandler>().get();
    // The side that counts is the target edge an anchor sits on, not the anchor's name: the right
    // anchor at relative 0 takes the left inset of 50, and the top anchor at 0 takes the bottom
    // inset of 10.
    EXPECT_EQ(Absolutes(), (std::vector<int>{0, 50, 10, 10}))
        << "the centre point stays; low-edge points take the low insets";

    handler->changeBottomAnchor = false;
    handler->UpdateAnchors();
    // The second pass adds to the first: right 50 + 50, top 10 + 10. Bottom keeps its 10 because
    // its flag is now off.
    EXPECT_EQ(Absolutes(), (std::vector<int>{0, 100, 10, 20}));
}

TEST_F(SafeArea, TheDebugRectangleReplacesThePlatformArea)
{
    Application::SetSafeArea(Rect(0, 0, 2000, 1000));
    auto* handler = element->AddComponent<iPhoneXScreenUIHandler>().get();
    widget->SetAnchor(screen.get()); // undo the creation pass (nothing moved)
    // This flag belongs to the one handler and has its own rectangle; the static useDebug stays
    // false here.
    handler->debug = true;
    handler->UpdateAnchors();
    // (100, 100, 1700, 900) on 2000 x 1000: right inset 200, top inset 0.
    EXPECT_EQ(Absolutes(), (std::vector<int>{100, -200, 100, 0}));
}

TEST_F(SafeArea, AnElementWithoutARectangleIsLeftAlone)
{
    // Insets of 50 on all four sides give the handler something to apply, though the object has no
    // widget to apply it to.
    Application::SetSafeArea(Rect(50, 50, 1900, 900));
    auto bare = SceneObject::Create("Bare", screen.get());
    EXPECT_NE(bare->AddComponent<iPhoneXScreenUIHandler>(), nullptr);
}

TEST_F(SafeArea, TheSecondUiElementMovesByTheStaticAreaOnly)
{
    struct Row {
        bool debug;
        bool left, right, bottom;
        Vec2 shift;
    };
    // Debug area on 2000 x 1000 with size 100: x 100, width 1800 (right inset 100), y 100.
    const std::vector<Row> rows = {
        {false, true, true, true, {0, 0}},
        {true, true, true, true, {0, 100}},
        {true, true, false, true, {100, 100}},
        {true, false, true, false, {-100, 0}},
    };
    Application::SetSafeArea(Rect(60, 60, 1800, 800)); // never read by this handler
    for (const Row& row : rows) {
        iPhoneXScreenSafeArea::useDebug = row.debug;
        auto object = SceneObject::Create("Canvas element");
        // Kept inactive until the flags are set, since the handler does its work on activation.
        object->SetActive(false);
        auto* placement = object->AddComponent<RectPlacement>().get();
        auto* handler = object->AddComponent<iPhoneXScreenCanvasUIHandler>().get();
        handler->changeLeftAnchor = row.left;
        handler->changeRightAnchor = row.right;
        handler->changeBottomAnchor = row.bottom;
        object->SetActive(true);
        // Both offsets get the same shift, so the element moves but keeps its size of 100 x 100.
        // With left and right both flagged, +100 and -100 cancel out.
        EXPECT_EQ(placement->offsetMin, Vec2(-50, -50) + row.shift);
        EXPECT_EQ(placement->offsetMax, Vec2(50, 50) + row.shift);
    }
}

} // namespace
