/*
 * Places a rectangle from up to four anchored edges and works out its alpha under its ancestors.
 * The enable, start and update hooks each check updateAnchors for their own moment and, on a
 * match, run UpdateAnchors. That measures the current rectangle and its targets in the parent's
 * space, then hands four edges to ApplyRect. Derived classes supply the corners it reads and store
 * the edges it yields.
 */
#include "platform/ui/UIRect.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/SceneObject.h"
#include "platform/math/Scalar.h"

namespace Platform::UI {

void AnchorPoint::Set(SceneObject* object, float rel, int abs)
{
    target = Ref<SceneObject>(object);
    relative = rel;
    absolute = abs;
}

float UIRect::FinalAlpha() const
{
    // Recurses up the rectangles, so alphas multiply: 0.5 under 0.5 under 0.8 gives 0.2. A
    // rectangle with none above it keeps its own alpha.
    const UIRect* parent = ParentRect();
    return Alpha() * (parent ? parent->FinalAlpha() : 1.0f);
}

std::array<Vec3, 4> UIRect::WorldCorners() const
{
    std::array<Vec3, 4> corners = LocalCorners();
    const Transform& t = GetTransform();
    for (Vec3& c : corners) c = t.TransformPoint(c);
    return corners;
}

bool UIRect::IsAnchored() const { return IsAnchoredHorizontally() || IsAnchoredVertically(); }

void UIRect::SetAnchor(SceneObject* target) { SetAnchor(target, 0, 0, 0, 0); }

void UIRect::SetAnchor(SceneObject* target, int left, int bottom, int right, int top)
{
    // Offsets are added along the axes, not taken inward: an inset of 10 on every side is (10, 10,
    // -10, -10).
    leftAnchor.Set(target, 0.0f, left);
    rightAnchor.Set(target, 1.0f, right);
    bottomAnchor.Set(target, 0.0f, bottom);
    topAnchor.Set(target, 1.0f, top);
}

void UIRect::ClearAnchors()
{
    leftAnchor.Clear();
    rightAnchor.Clear();
    bottomAnchor.Clear();
    topAnchor.Clear();
}

UIRect* UIRect::ParentRect() const
{
    // Starts above the own object, so a rectangle is never its own parent; objects without a
    // rectangle are stepped over.
    for (SceneObject* o = Object().ParentObject(); o; o = o->ParentObject())
        if (UIRect* r = o->GetComponent<UIRect>()) return r;
    return nullptr;
}

namespace {

// The target's corners in the space of `into` (world space when none): its rectangle when it
// has one, else a point at its position.
std::array<Vec3, 4> TargetCorners(SceneObject& target, const Transform* into)
{
    std::array<Vec3, 4> corners;
    if (UIRect* rect = target.GetComponent<UIRect>()) corners = rect->WorldCorners();
    else corners.fill(target.GetTransform().Position());
    if (into)
        for (Vec3& c : corners) c = into->InverseTransformPoint(c);
    return corners;
}

} // namespace

void UIRect::UpdateAnchors()
{
    if (!IsAnchored()) return;
    const Transform* parent = GetTransform().Parent();
    // Current edges in the parent's space.
    std::array<Vec3, 4> own = LocalCorners();
    const Transform& self = GetTransform();
    for (Vec3& c : own) {
        c = self.TransformPoint(c);
        if (parent) c = parent->InverseTransformPoint(c);
    }
    // Corner 0 is lower left and corner 2 upper right. These values stand for edges without an
    // anchor, and the size is kept for an axis with only one.
    float left = own[0].x, bottom = own[0].y, right = own[2].x, top = own[2].y;
    float width = right - left, height = top - bottom;

    auto edge = [&](const AnchorPoint& a, bool horizontal) {
        // Dereferences the target, so call it only for an anchor whose IsSet is true.
        auto c = TargetCorners(*a.target.Get(), parent);
        float lo = horizontal ? c[0].x : c[0].y;
        float hi = horizontal ? c[2].x : c[2].y;
        // With a target spanning 0 to 200, relative 1 and absolute -10 put the edge at 190.
        return LerpUnclamped(lo, hi, a.relative) + static_cast<float>(a.absolute);
    };
    bool l = leftAnchor.IsSet(), r = rightAnchor.IsSet(), b = bottomAnchor.IsSet(), t = topAnchor.IsSet();
    // Two anchors stretch the axis; one moves it at its present size. With width 100, a left edge
    // at 30 puts the right one at 130.
    if (l && r) { left = edge(leftAnchor, true); right = edge(rightAnchor, true); }
    else if (l) { left = edge(leftAnchor, true); right = left + width; }
    else if (r) { right = edge(rightAnchor, true); left = right - width; }
    if (b && t) { bottom = edge(bottomAnchor, false); top = edge(topAnchor, false); }
    else if (b) { bottom = edge(bottomAnchor, false); top = bottom + height; }
    else if (t) { top = edge(topAnchor, false); bottom = top - height; }
    ++m_anchorUpdates;
    ApplyRect(left, bottom, right, top);
}

void UIRect::RemapReferences(const CloneMap& map)
{
    for (AnchorPoint* a : {&leftAnchor, &rightAnchor, &bottomAnchor, &topAnchor}) a->target = map.Remap(a->target);
}

void UIRect::OnEnable()
{
    if (updateAnchors == AnchorUpdate::OnEnable) UpdateAnchors();
}

void UIRect::OnStart()
{
    if (updateAnchors == AnchorUpdate::OnStart && !m_anchoredOnce) {
        m_anchoredOnce = true;
        UpdateAnchors();
    }
}

void UIRect::OnUpdate()
{
    if (updateAnchors == AnchorUpdate::OnUpdate) UpdateAnchors();
}

} // namespace Platform::UI
