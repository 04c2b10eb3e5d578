/*
 * Measures the children's widgets, derives column widths and row heights from them, then sets the
 * children's local positions. GetChildList picks and orders the children and ChildBounds measures
 * them, both before Reposition moves anything. The layout runs at start, on a direct call, or in
 * the late update after repositionNow is set, so several such requests cost one layout.
 */
#include "platform/ui/Table.h"

#include "platform/engine/SceneObject.h"
#include "platform/math/Bounds.h"
#include "platform/ui/Widget.h"

#include <algorithm>

namespace Platform::UI {
namespace {

// The widgets of a child, in the child's own space; empty (zero) without widgets.
Bounds ChildBounds(Transform& child)
{
    bool any = false;
    Bounds b;
    for (Widget* w : child.Object().GetComponentsInChildren<Widget>()) {
        Bounds wb = w->CalculateBounds(&child);
        // The first box replaces the default one, which must not count towards the union.
        if (!any) { b = wb; any = true; }
        else b.Encapsulate(wb);
    }
    return any ? b : Bounds(Vec3::Zero(), Vec3::Zero());
}

} // namespace

Table::Table(const Table& other)
    : Component(other), columns(other.columns), direction(other.direction), sorting(other.sorting),
      padding(other.padding), hideInactive(other.hideInactive), onCustomSort(other.onCustomSort),
      repositionNow(other.repositionNow)
{
}

std::vector<Transform*> Table::GetChildList() const
{
    std::vector<Transform*> list;
    const Transform& t = GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) {
        Transform* c = t.Child(i);
        if (!hideInactive || c->Object().ActiveSelf()) list.push_back(c);
    }
    // Stable sorting keeps child order among equals; custom sorting without a comparator leaves
    // child order as it is.
    if (sorting == TableSorting::Alphabetic)
        std::stable_sort(list.begin(), list.end(), [](Transform* a, Transform* b) { return a->Object().Name() < b->Object().Name(); });
    else if (sorting == TableSorting::Custom && onCustomSort)
        std::stable_sort(list.begin(), list.end(), onCustomSort);
    return list;
}

void Table::Reposition()
{
    // Cleared first, so a request made by an onReposition listener survives until the next late
    // update.
    repositionNow = false;
    std::vector<Transform*> list = GetChildList();
    int perRow = columns > 0 ? columns : 1;
    std::vector<Bounds> bounds;
    for (Transform* t : list) bounds.push_back(ChildBounds(*t));
    // Rounds up: 5 children in 2 columns give (5 + 1) / 2 = 3 rows. An empty list gives 0 rows,
    // and onReposition is still raised.
    int rows = (static_cast<int>(list.size()) + perRow - 1) / perRow;
    std::vector<float> colWidth(static_cast<std::size_t>(perRow), 0.0f), rowHeight(static_cast<std::size_t>(rows), 0.0f);
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::size_t c = i % static_cast<std::size_t>(perRow), r = i / static_cast<std::size_t>(perRow);
        colWidth[c] = std::max(colWidth[c], bounds[i].Size().x);
        rowHeight[r] = std::max(rowHeight[r], bounds[i].Size().y);
    }
    float sign = direction == TableDirection::Down ? -1.0f : 1.0f;
    float y = 0.0f;
    for (int r = 0; r < rows; ++r) {
        float x = 0.0f;
        for (int c = 0; c < perRow; ++c) {
            std::size_t i = static_cast<std::size_t>(r * perRow + c);
            if (i >= list.size()) break;
            const Bounds& b = bounds[i];
            // The cell's top-left corner (bottom-left going up) lands at (x, y).
            Vec3 pos = list[i]->LocalPosition();
            // Subtracting the box's edge makes up for its offset from the child's origin. With
            // padding 5, a first column 100 wide puts the second at x = 110; a child there whose
            // box starts at -50 goes to 110 + 5 + 50 = 165.
            pos.x = x + padding.x - b.Min().x;
            pos.y = direction == TableDirection::Down ? y - padding.y - b.Max().y : y + padding.y - b.Min().y;
            list[i]->SetLocalPosition(pos);
            x += colWidth[static_cast<std::size_t>(c)] + padding.x * 2.0f;
        }
        y += sign * (rowHeight[static_cast<std::size_t>(r)] + padding.y * 2.0f);
    }
    ++m_repositions;
    onReposition.Raise();
}

void Table::OnStart() { Reposition(); }

void Table::OnLateUpdate()
{
    if (repositionNow) Reposition();
}

} // namespace Platform::UI
