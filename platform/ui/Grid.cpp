/*
 * Places child transforms in a grid of cells. Reposition takes the filtered and sorted list from
 * GetChildList, gives each child a cell, shifts the block by the pivot and then raises
 * onReposition. It runs on start, on a direct call, or in the next OnUpdate after repositionNow is
 * set, so several changes can share one pass.
 */
#include "platform/ui/Grid.h"

#include "platform/engine/SceneObject.h"

#include <algorithm>

namespace Platform::UI {

// Subscribers of onReposition and the reposition count are not carried over to a copy.
Grid::Grid(const Grid& other)
    : Component(other), arrangement(other.arrangement), sorting(other.sorting), pivot(other.pivot),
      maxPerLine(other.maxPerLine), cellWidth(other.cellWidth), cellHeight(other.cellHeight),
      hideInactive(other.hideInactive), onCustomSort(other.onCustomSort), repositionNow(other.repositionNow)
{
}

std::vector<Transform*> Grid::GetChildList() const
{
    std::vector<Transform*> list;
    const Transform& t = GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) {
        Transform* c = t.Child(i);
        // Looks at the child's own switch, so children are still laid out while a parent is
        // inactive.
        if (!hideInactive || c->Object().ActiveSelf()) list.push_back(c);
    }
    auto byName = [](Transform* a, Transform* b) { return a->Object().Name() < b->Object().Name(); };
    switch (sorting) {
    case GridSorting::None: break;
    case GridSorting::Alphabetic: std::stable_sort(list.begin(), list.end(), byName); break;
    case GridSorting::Horizontal:
        std::stable_sort(list.begin(), list.end(), [](Transform* a, Transform* b) {
            return a->LocalPosition().x < b->LocalPosition().x;
        });
        break;
    case GridSorting::Vertical:
        std::stable_sort(list.begin(), list.end(), [](Transform* a, Transform* b) {
            // Larger y comes first, which orders from top to bottom; equal heights keep their
            // sibling order.
            return a->LocalPosition().y > b->LocalPosition().y;
        });
        break;
    case GridSorting::Custom:
        if (onCustomSort) std::stable_sort(list.begin(), list.end(), onCustomSort);
        break;
    }
    return list;
}

void Grid::AddChild(Transform* child, bool sort)
{
    if (!child) return;
    child->SetParent(&GetTransform(), false);
    child->SetAsLastSibling();
    if (sort) Reposition();
    else repositionNow = true;
}

void Grid::Reposition()
{
    // Cleared first, so an onReposition handler can ask for another pass.
    repositionNow = false;
    std::vector<Transform*> list = GetChildList();
    int count = static_cast<int>(list.size());
    int perLine = maxPerLine > 0 ? maxPerLine : count;
    int x = 0, y = 0, maxX = 0, maxY = 0;
    std::vector<std::pair<int, int>> cells;
    for (int i = 0; i < count; ++i) {
        cells.emplace_back(x, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
        if (arrangement == GridArrangement::Horizontal) {
            // With 3 per line, five children get (0,0), (1,0), (2,0), (0,1) and (1,1).
            if (++x >= perLine && perLine > 0) { x = 0; ++y; }
        } else {
            if (++y >= perLine && perLine > 0) { y = 0; ++x; }
        }
    }
    // Shift so the chosen point of the block sits at the grid's origin.
    Vec2 p = PivotOffset(pivot);
    // maxX and maxY are the highest cell indices, not counts. For 3 columns and 2 rows of 100 x 50
    // cells with p at (0.5, 0.5), the shifts are 100 and 25, so x runs from -100 to 100 and y from
    // 25 to -25.
    float shiftX = p.x * maxX * cellWidth;
    float shiftY = (1.0f - p.y) * maxY * cellHeight;
    for (int i = 0; i < count; ++i) {
        Transform* t = list[static_cast<std::size_t>(i)];
        Vec3 pos = t->LocalPosition();
        pos.x = cells[static_cast<std::size_t>(i)].first * cellWidth - shiftX;
        pos.y = -cells[static_cast<std::size_t>(i)].second * cellHeight + shiftY;
        t->SetLocalPosition(pos);
    }
    ++m_repositions;
    onReposition.Raise();
}

void Grid::OnStart() { Reposition(); }

void Grid::OnUpdate()
{
    if (repositionNow) Reposition();
}

} // namespace Platform::UI
