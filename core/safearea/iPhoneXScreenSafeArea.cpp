/*
 * Moves UI elements in from the screen's unsafe border, each handler doing so once when it is
 * created. The toolkit handler turns the safe rectangle into four whole-pixel insets and adds them
 * to the element's anchor offsets, while the canvas handler moves an element's two offsets by the
 * rectangle from GetSafeArea. Neither keeps a record of what it added, so repeating a shift moves
 * the element again.
 */
#include "core/safearea/iPhoneXScreenSafeArea.h"

#include "platform/engine/Application.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/canvas/CanvasGraphics.h"

using Platform::Application;
using Platform::Rect;

Rect iPhoneXScreenSafeArea::GetSafeArea()
{
    const float width = static_cast<float>(Application::ScreenWidth());
    const float height = static_cast<float>(Application::ScreenHeight());
    if (!useDebug)
        return Rect(0.0f, 0.0f, width, height);
    // The top edge is not inset: with size 100 a 2000 by 1000 screen gives (100, 100, 1800, 900),
    // and 100 + 900 is the screen's own top.
    return Rect(size, size, width - 2.0f * size, height - size);
}

void iPhoneXScreenUIHandler::OnCreate() { UpdateAnchors(); }

void iPhoneXScreenUIHandler::Shift(Platform::UI::AnchorPoint& anchor, int lowInset, int highInset)
{
    if (anchor.relative == 0.0f)
        anchor.absolute += lowInset;
    else if (anchor.relative == 1.0f)
        anchor.absolute -= highInset;
}

void iPhoneXScreenUIHandler::UpdateAnchors()
{
    const Rect area = debug ? kDebugArea : Application::SafeArea();
    auto* rect = Object().GetComponent<Platform::UI::UIRect>();
    if (rect == nullptr)
        return;
    const float width = static_cast<float>(Application::ScreenWidth());
    const float height = static_cast<float>(Application::ScreenHeight());
    // Whole pixels, truncated toward zero.
    const int left = static_cast<int>(area.XMin());
    // On a 2000 by 1000 screen the debug area ends at x 1800 and y 1000, so the insets are left
    // 100, right 200, bottom 100 and top 0.
    const int right = static_cast<int>(width - area.XMax());
    const int bottom = static_cast<int>(area.YMin());
    const int top = static_cast<int>(height - area.YMax());
    // A horizontal anchor point on the target's right edge takes the right inset whichever
    // side of the element it holds, as the vertical ones do.
    if (changeLeftAnchor)
        Shift(rect->leftAnchor, left, right);
    if (changeRightAnchor)
        Shift(rect->rightAnchor, left, right);
    if (changeBottomAnchor)
        Shift(rect->bottomAnchor, bottom, top);
    if (changeTopAnchor)
        Shift(rect->topAnchor, bottom, top);
    rect->UpdateAnchors();
}

void iPhoneXScreenCanvasUIHandler::OnCreate()
{
    auto* placement = Object().GetComponent<Platform::UI::RectPlacement>();
    if (placement == nullptr)
        return;
    const Rect area = iPhoneXScreenSafeArea::GetSafeArea();
    const float width = static_cast<float>(Application::ScreenWidth());
    Platform::Vec2 shift;
    if (changeLeftAnchor)
        shift.x += area.x;
    // With both side flags on, the equal debug margins cancel (100 - 100), which leaves only the
    // vertical move.
    if (changeRightAnchor)
        shift.x -= width - (area.width + area.x);
    if (changeBottomAnchor)
        shift.y += area.y;
    // The anchored position moves: both offsets by the same amount.
    placement->offsetMin = placement->offsetMin + shift;
    placement->offsetMax = placement->offsetMax + shift;
}
