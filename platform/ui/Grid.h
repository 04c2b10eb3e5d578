#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/ui/Widget.h"

#include <functional>
#include <vector>

namespace Platform {
class Transform;
}

namespace Platform::UI {

enum class GridArrangement { Horizontal, Vertical };
enum class GridSorting { None, Alphabetic, Horizontal, Vertical, Custom };

// Lays its children out in cells of a fixed size, row by row (or column by column), starting
// at its own position and growing right and down. `pivot` says which point of the whole
// block sits at the grid's position.
class Grid : public Component {
public:
    PLATFORM_CLONEABLE(Grid)
    Grid() = default;
    Grid(const Grid& other);

    GridArrangement arrangement = GridArrangement::Horizontal;
    GridSorting sorting = GridSorting::None;
    Pivot pivot = Pivot::TopLeft;
    int maxPerLine = 0; // 0: one line
    float cellWidth = 200.0f;
    float cellHeight = 200.0f;
    bool hideInactive = true;
    // For GridSorting::Custom: true when a goes before b.
    std::function<bool(Transform* a, Transform* b)> onCustomSort;
    // Raised after each reposition.
    Event<> onReposition;
    // Set to reposition at the grid's next frame.
    bool repositionNow = false;

    // The children the grid places, sorted.
    std::vector<Transform*> GetChildList() const;
    // Parents the child under the grid (keeping its local values) as the last child; with
    // sort the grid repositions (and sorts) now, else at its next frame.
    void AddChild(Transform* child, bool sort = true);
    void Reposition();
    int RepositionCount() const { return m_repositions; }

    void OnStart() override;
    void OnUpdate() override;

private:
    int m_repositions = 0;
};

} // namespace Platform::UI
