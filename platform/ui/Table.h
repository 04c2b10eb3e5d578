#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/math/Vec2.h"

#include <functional>
#include <vector>

namespace Platform {
class Transform;
}

namespace Platform::UI {

enum class TableDirection { Down, Up };
enum class TableSorting { None, Alphabetic, Custom };

// Lays its children out by the size of their widgets: in rows of `columns` (0 = one column),
// each column as wide and each row as tall as its largest cell, plus padding.
class Table : public Component {
public:
    PLATFORM_CLONEABLE(Table)
    Table() = default;
    Table(const Table& other);

    int columns = 0;
    TableDirection direction = TableDirection::Down;
    TableSorting sorting = TableSorting::None;
    Vec2 padding;
    bool hideInactive = true;
    std::function<bool(Transform* a, Transform* b)> onCustomSort;
    Event<> onReposition;
    bool repositionNow = false;

    std::vector<Transform*> GetChildList() const;
    void Reposition();
    int RepositionCount() const { return m_repositions; }

    void OnStart() override;
    void OnLateUpdate() override;

private:
    int m_repositions = 0;
};

} // namespace Platform::UI
