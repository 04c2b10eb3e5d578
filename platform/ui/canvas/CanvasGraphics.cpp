/*
 * Computes rectangles from anchors and offsets, and counts layout rebuilds in one process-wide
 * counter.
 */
#include "platform/ui/canvas/CanvasGraphics.h"

namespace Platform::UI {
namespace {
int g_rebuilds = 0;
} // namespace

void RectPlacement::RectIn(const Vec2& parentSize, Vec2& lowerLeft, Vec2& upperRight) const
{
    // With the default anchors and offsets, a parent 200 wide gives 100 - 50 = 50 to 100 + 50 =
    // 150.
    lowerLeft = Vec2(anchorMin.x * parentSize.x + offsetMin.x, anchorMin.y * parentSize.y + offsetMin.y);
    upperRight = Vec2(anchorMax.x * parentSize.x + offsetMax.x, anchorMax.y * parentSize.y + offsetMax.y);
}

Vec2 RectPlacement::SizeIn(const Vec2& parentSize) const
{
    Vec2 lo, hi;
    RectIn(parentSize, lo, hi);
    return hi - lo;
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(Component&) { ++g_rebuilds; }
int LayoutRebuilder::RebuildCount() { return g_rebuilds; }

} // namespace Platform::UI
