/*
 * Swaps in another widget's bounds, computed relative to this view's transform, and falls back to
 * the base calculation when none is set.
 */
#include "ui/scroll/UIScrollViewCustomBounds.h"

#include "platform/engine/CloneMap.h"

void UIScrollViewCustomBounds::RemapReferences(const Platform::CloneMap& map)
{
    ScrollView::RemapReferences(map);
    BoundOverride = map.Remap(BoundOverride);
}

Platform::Bounds UIScrollViewCustomBounds::CalculateContentBounds()
{
    if (const Platform::UI::Widget* bounds = BoundOverride.Get())
        return bounds->CalculateBounds(&GetTransform());
    return ScrollView::CalculateContentBounds();
}
