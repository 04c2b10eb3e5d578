/*
 * Holds a widget's colour, size, depth and pivot and reports changes to them through onChange.
 * Setters return early when nothing differs, otherwise they store the value and end in
 * MarkAsChanged; size and pivot changes pass through OnGeometryChanged first, which can refit the
 * box collider. Anchors arrive through ApplyRect, and animation clips through SetAnimatedFloat,
 * which reuses the setters.
 */
#include "platform/ui/Widget.h"

#include "platform/engine/SceneObject.h"
#include "platform/math/Scalar.h"
#include "platform/ui/BoxCollider2D.h"
#include "platform/ui/Panel.h"

#include <algorithm>
#include <cmath>

namespace Platform::UI {

Vec2 PivotOffset(Pivot pivot)
{
    switch (pivot) {
    case Pivot::TopLeft: return {0.0f, 1.0f};
    case Pivot::Top: return {0.5f, 1.0f};
    case Pivot::TopRight: return {1.0f, 1.0f};
    case Pivot::Left: return {0.0f, 0.5f};
    case Pivot::Center: return {0.5f, 0.5f};
    case Pivot::Right: return {1.0f, 0.5f};
    case Pivot::BottomLeft: return {0.0f, 0.0f};
    case Pivot::Bottom: return {0.5f, 0.0f};
    case Pivot::BottomRight: return {1.0f, 0.0f};
    }
    return {0.5f, 0.5f};
}

void Widget::SetColor(const Color& color)
{
    // The separate alpha test makes a change of alpha alone count, whether or not == looks at
    // alpha.
    if (m_color == color && m_color.a == color.a) return;
    m_color = color;
    MarkAsChanged();
}

void Widget::SetAlpha(float alpha)
{
    if (m_color.a == alpha) return;
    m_color.a = alpha;
    MarkAsChanged();
}

void Widget::SetWidth(int width) { SetDimensions(width, m_height); }
void Widget::SetHeight(int height) { SetDimensions(m_width, height); }

void Widget::SetDimensions(int width, int height)
{
    // Raised to the minimum before the comparison, so asking for less than the minimum when
    // already there reports no change.
    width = std::max(width, MinWidth());
    height = std::max(height, MinHeight());
    if (width == m_width && height == m_height) return;
    m_width = width;
    m_height = height;
    OnGeometryChanged();
}

void Widget::SetDepth(int depth)
{
    if (m_depth == depth) return;
    m_depth = depth;
    MarkAsChanged();
}

void Widget::SetPivot(Pivot pivot)
{
    if (pivot == m_pivot) return;
    Vec2 before = PivotOffset(m_pivot);
    Vec2 after = PivotOffset(pivot);
    m_pivot = pivot;
    // A destroyed object still gets the new pivot stored, but its transform is left alone and no
    // change is raised.
    if (Object().IsDestroyed()) return;
    Transform& t = GetTransform();
    // The move makes up for the new pivot: at 100 by 100, Center to TopLeft shifts by (-50, 50).
    // It is in the widget's own units, so scale and then rotation turn it into the parent's space
    // before it is added to the local position.
    Vec3 shift((after.x - before.x) * m_width, (after.y - before.y) * m_height, 0.0f);
    Vec3 scale = t.LocalScale();
    shift = t.LocalRotation() * Vec3::Scale(shift, scale);
    t.SetLocalPosition(t.LocalPosition() + shift);
    OnGeometryChanged();
}

std::array<Vec3, 4> Widget::LocalCorners() const
{
    Vec2 p = PivotOffset(m_pivot);
    float x0 = -p.x * m_width, y0 = -p.y * m_height;
    float x1 = x0 + m_width, y1 = y0 + m_height;
    return {Vec3(x0, y0, 0), Vec3(x0, y1, 0), Vec3(x1, y1, 0), Vec3(x1, y0, 0)};
}

Bounds Widget::CalculateBounds(const Transform* relativeTo) const
{
    std::array<Vec3, 4> corners = relativeTo ? WorldCorners() : LocalCorners();
    if (relativeTo)
        for (Vec3& c : corners) c = relativeTo->InverseTransformPoint(c);
    // Starts as an empty box on the first corner, so the origin is not drawn in when the rectangle
    // lies away from it.
    Bounds b(corners[0], Vec3::Zero());
    for (const Vec3& c : corners) b.Encapsulate(c);
    return b;
}

void Widget::ResizeCollider()
{
    BoxCollider2D* box = Object().GetComponent<BoxCollider2D>();
    if (!box) return;
    Vec2 p = PivotOffset(m_pivot);
    box->size = LocalSize();
    // The box is placed by its centre: a Left pivot at width 100 gives an x offset of 50, a Center
    // pivot gives 0.
    box->offset = Vec2((0.5f - p.x) * m_width, (0.5f - p.y) * m_height);
}

Panel* Widget::GetPanel() const
{
    for (SceneObject* o = &Object(); o; o = o->ParentObject())
        if (Panel* p = o->GetComponent<Panel>()) return p;
    return nullptr;
}

bool Widget::IsVisible() const
{
    if (!Object().ActiveInHierarchy() || FinalAlpha() < 0.001f) return false;
    Panel* panel = GetPanel();
    return !panel || panel->IsVisible(*this);
}

void Widget::MarkAsChanged()
{
    ++m_changes;
    onChange.Raise(*this);
}

void Widget::MakePixelPerfect()
{
    Transform& t = GetTransform();
    Vec3 p = t.LocalPosition();
    p.x = std::round(p.x);
    p.y = std::round(p.y);
    t.SetLocalPosition(p);
    // Adds one to an odd size, 101 becoming 102, because half an odd size would put the edges
    // between whole units.
    if (m_pivot == Pivot::Center) SetDimensions(m_width + (m_width & 1), m_height + (m_height & 1));
}

bool Widget::SetAnimatedFloat(std::string_view property, float value)
{
    // Works on a copy, so an unknown property returns false with nothing changed.
    Color c = m_color;
    if (property == "Alpha" || property == "Color.a") c.a = value;
    else if (property == "Color.r") c.r = value;
    else if (property == "Color.g") c.g = value;
    else if (property == "Color.b") c.b = value;
    else if (property == "Width") { SetWidth(RoundToInt(value)); return true; }
    else if (property == "Height") { SetHeight(RoundToInt(value)); return true; }
    else return false;
    SetColor(c);
    return true;
}

void Widget::ApplyRect(float left, float bottom, float right, float top)
{
    Vec2 p = PivotOffset(m_pivot);
    int w = std::max(RoundToInt(right - left), MinWidth());
    int h = std::max(RoundToInt(top - bottom), MinHeight());
    Transform& t = GetTransform();
    Vec3 pos = t.LocalPosition();
    // Uses the final size, after rounding and the minimum, so the left and bottom edges stay exact
    // and any difference goes to the right and top.
    pos.x = left + p.x * w;
    pos.y = bottom + p.y * h;
    t.SetLocalPosition(pos);
    if (w != m_width || h != m_height) {
        m_width = w;
        m_height = h;
        OnGeometryChanged();
    }
}

void Widget::OnGeometryChanged()
{
    if (autoResizeBoxCollider) ResizeCollider();
    MarkAsChanged();
}

} // namespace Platform::UI
