/*
 * Gives a panel its combined opacity, its clip rectangle and the tests made against that
 * rectangle. The rectangle is a centre and a size in the panel's own space, so world points go
 * through the inverse transform before they are compared. Enabled panels are listed in a registry,
 * which OnEnable and OnDisable keep up to date.
 */
#include "platform/ui/Panel.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Widget.h"

#include <algorithm>

namespace Platform::UI {
void Panel::SetAlpha(float alpha) { m_alpha = alpha; }

float Panel::FinalAlpha() const
{
    for (SceneObject* o = Object().ParentObject(); o; o = o->ParentObject())
        if (Panel* p = o->GetComponent<Panel>()) return m_alpha * p->FinalAlpha();
    return m_alpha;
}

Vec4 Panel::FinalClipRegion() const
{
    return {m_baseClipRegion.x + m_clipOffset.x, m_baseClipRegion.y + m_clipOffset.y, m_baseClipRegion.z,
            m_baseClipRegion.w};
}

// Starts at the lower left and goes round by the upper left. The tests below rely on corner 0
// holding the minimum and corner 2 the maximum: centre (10, 0) and size 100 by 40 give (-40, -20)
// and (60, 20).
std::array<Vec3, 4> Panel::LocalCorners() const
{
    Vec4 r = FinalClipRegion();
    float x0 = r.x - r.z * 0.5f, x1 = r.x + r.z * 0.5f;
    float y0 = r.y - r.w * 0.5f, y1 = r.y + r.w * 0.5f;
    return {Vec3(x0, y0, 0), Vec3(x0, y1, 0), Vec3(x1, y1, 0), Vec3(x1, y0, 0)};
}

bool Panel::ContainsWorldPoint(const Vec3& world) const
{
    if (!HasClipping()) return true;
    Vec3 p = GetTransform().InverseTransformPoint(world);
    auto c = LocalCorners();
    return p.x >= c[0].x && p.x <= c[2].x && p.y >= c[0].y && p.y <= c[2].y;
}

bool Panel::IsVisible(const Widget& widget) const
{
    if (!HasClipping()) return true;
    auto mine = LocalCorners();
    auto theirs = widget.WorldCorners();
    // Starts inside out, so the first corner sets all four bounds.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (Vec3 c : theirs) {
        c = GetTransform().InverseTransformPoint(c);
        x0 = std::min(x0, c.x); x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y); y1 = std::max(y1, c.y);
    }
    // Compares the widget's bounding box in panel space, so a rotated widget can count as visible
    // when only its box overlaps. Touching edges count too.
    return x1 >= mine[0].x && x0 <= mine[2].x && y1 >= mine[0].y && y0 <= mine[2].y;
}

const std::vector<Panel*>& Panel::List() { return ComponentRegistry<Panel>::Current(); }

// The search includes the object itself, so an object with a panel finds its own.
Panel* Panel::Find(SceneObject& object)
{
    for (SceneObject* o = &object; o; o = o->ParentObject())
        if (Panel* p = o->GetComponent<Panel>()) return p;
    return nullptr;
}

void Panel::OnEnable()
{
    ComponentRegistry<Panel>::Add(*this);
    UIRect::OnEnable();
}

void Panel::OnDisable()
{
    ComponentRegistry<Panel>::Remove(*this);
}

bool Panel::SetAnimatedFloat(std::string_view property, float value)
{
    if (property != "Alpha") return false;
    SetAlpha(value);
    return true;
}

void Panel::ApplyRect(float left, float bottom, float right, float top)
{
    // Edges arrive in the parent's space; the region lives in the panel's own space, before
    // the clip offset.
    Vec3 pos = GetTransform().LocalPosition();
    // FinalClipRegion adds the offset back. Edges 0 and 200 with position 50 and offset 10 store
    // 40; adding 10 and 50 gives the centre, 100.
    float cx = (left + right) * 0.5f - pos.x - m_clipOffset.x;
    float cy = (bottom + top) * 0.5f - pos.y - m_clipOffset.y;
    m_baseClipRegion = Vec4(cx, cy, right - left, top - bottom);
}

} // namespace Platform::UI
