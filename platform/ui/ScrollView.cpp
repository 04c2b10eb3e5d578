/*
 * Scrolls content through MoveRelative, which moves the transform, shifts the panel's clip offset
 * the opposite way and refreshes the bars. Drags, the momentum step in OnLateUpdate, bar changes
 * and instant restriction all end there. Press measures the content anew and starts a gesture,
 * Drag moves the content and builds currentMomentum, and the release restricts it; OnLateUpdate
 * then spends what momentum is left. Content bounds and clip region are compared in the view's own
 * space. The bounds are cached, so content that changes between presses needs InvalidateBounds.
 */
#include "platform/ui/ScrollView.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/math/Scalar.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventCamera.h"
#include "platform/ui/Panel.h"
#include "platform/ui/SpringMath.h"
#include "platform/ui/SpringPanel.h"

#include <cmath>

namespace Platform::UI {
namespace {
constexpr float kStopped = 0.0001f;
} // namespace

// Only settings and bar references are copied. Momentum, press state, cached bounds, event
// listeners and the watched bars start fresh, so a clone is at rest and subscribes to its bars in
// its own OnEnable.
ScrollView::ScrollView(const ScrollView& other)
    : Component(other), movement(other.movement), dragEffect(other.dragEffect),
      restrictWithinPanel(other.restrictWithinPanel), disableDragIfFits(other.disableDragIfFits),
      momentumAmount(other.momentumAmount), dampenStrength(other.dampenStrength),
      springStrength(other.springStrength), scrollWheelFactor(other.scrollWheelFactor),
      customMovement(other.customMovement), contentPivot(other.contentPivot),
      horizontalScrollBar(other.horizontalScrollBar), verticalScrollBar(other.verticalScrollBar)
{
}

Panel* ScrollView::GetPanel() const { return Object().GetComponent<Panel>(); }

Bounds ScrollView::ContentBounds()
{
    if (!m_bounds) m_bounds = CalculateContentBounds();
    return *m_bounds;
}

Bounds ScrollView::CalculateContentBounds()
{
    const Transform& self = GetTransform();
    bool any = false;
    Bounds b;
    for (Widget* w : Object().GetComponentsInChildren<Widget>()) {
        // A widget on the view's own object is not counted as content.
        if (&w->Object() == &Object()) continue;
        // Bounds are taken relative to this transform, so scrolling does not change them and the
        // cache survives a move; it is the clip region that shifts.
        Bounds wb = w->CalculateBounds(&self);
        if (!any) { b = wb; any = true; }
        else b.Encapsulate(wb);
    }
    return any ? b : Bounds(Vec3::Zero(), Vec3::Zero());
}

bool ScrollView::CanMoveHorizontally() const
{
    return movement == ScrollMovement::Horizontal || movement == ScrollMovement::Unrestricted ||
           (movement == ScrollMovement::Custom && customMovement.x != 0.0f);
}

bool ScrollView::CanMoveVertically() const
{
    return movement == ScrollMovement::Vertical || movement == ScrollMovement::Unrestricted ||
           (movement == ScrollMovement::Custom && customMovement.y != 0.0f);
}

void ScrollView::ClipRegion(Vec2& min, Vec2& max) const
{
    Panel* panel = GetPanel();
    if (!panel) { min = max = Vec2::Zero(); return; }
    // Corner 0 is the lower left and corner 2 the upper right, which together give the minimum and
    // maximum.
    auto c = panel->LocalCorners();
    min = Vec2(c[0].x, c[0].y);
    max = Vec2(c[2].x, c[2].y);
}

bool ScrollView::ShouldMoveHorizontally()
{
    if (!CanMoveHorizontally()) return false;
    Vec2 min, max;
    ClipRegion(min, max);
    // The small margin keeps rounding error from making content that exactly fits count as too
    // large.
    return ContentBounds().Size().x > (max.x - min.x) + 0.001f;
}

bool ScrollView::ShouldMoveVertically()
{
    if (!CanMoveVertically()) return false;
    Vec2 min, max;
    ClipRegion(min, max);
    return ContentBounds().Size().y > (max.y - min.y) + 0.001f;
}

Vec3 ScrollView::ConstrainOffset()
{
    if (!GetPanel()) return Vec3::Zero();
    Vec2 rmin, rmax;
    ClipRegion(rmin, rmax);
    Bounds b = ContentBounds();
    Vec2 pivot = PivotOffset(contentPivot);
    // Returns the shift for one axis. Content at least as large as the window must leave no gap at
    // either end: content 150..650 in window 100..300 gives 100 - 150 = -50, while 0..500 covers
    // the window and gives 0.
    auto axis = [](float bmin, float bmax, float lo, float hi, float pivotFraction) {
        if (bmax - bmin >= hi - lo) {
            if (bmin > lo) return lo - bmin;
            if (bmax < hi) return hi - bmax;
            return 0.0f;
        }
        // Smaller than the window: rest at the pivot's side.
        float contentAt = LerpUnclamped(bmin, bmax, pivotFraction);
        float windowAt = LerpUnclamped(lo, hi, pivotFraction);
        // Lines up the same fraction of content and window: content 0..100 in window 0..300 with
        // fraction 0.5 moves by 150 - 50 = 100.
        return windowAt - contentAt;
    };
    Vec3 offset(axis(b.Min().x, b.Max().x, rmin.x, rmax.x, pivot.x), axis(b.Min().y, b.Max().y, rmin.y, rmax.y, pivot.y), 0.0f);
    if (!CanMoveHorizontally()) offset.x = 0.0f;
    if (!CanMoveVertically()) offset.y = 0.0f;
    return offset;
}

bool ScrollView::RestrictWithinBounds(bool instant, bool horizontal, bool vertical)
{
    Vec3 offset = ConstrainOffset();
    if (!horizontal) offset.x = 0.0f;
    if (!vertical) offset.y = 0.0f;
    if (offset.SqrMagnitude() <= 1e-6f) return false;
    if (instant) {
        // A spring left running would keep pulling towards its old target after the jump.
        DisableSpring();
        MoveRelative(offset);
    } else {
        SpringPanel::Begin(Object(), GetTransform().LocalPosition() + offset, springStrength);
    }
    // Cleared in both cases, so leftover momentum does not carry the content out again or work
    // against the spring. This happens only when a correction was needed; content within bounds
    // keeps its momentum.
    currentMomentum = Vec3::Zero();
    return true;
}

void ScrollView::DisableSpring()
{
    if (SpringPanel* spring = Object().GetComponent<SpringPanel>()) spring->SetEnabled(false);
}

void ScrollView::MoveRelative(const Vec3& relative)
{
    Transform& t = GetTransform();
    t.SetLocalPosition(t.LocalPosition() + relative);
    if (Panel* panel = GetPanel()) {
        Vec2 o = panel->ClipOffset();
        // Moving the content 10 to the right takes 10 off the clip offset, which leaves the window
        // in place. Changing the transform without this step would drag the window along.
        panel->SetClipOffset(Vec2(o.x - relative.x, o.y - relative.y));
    }
    UpdateScrollbars(false);
}

void ScrollView::MoveAbsolute(const Vec3& absolute)
{
    const Transform* parent = GetTransform().Parent();
    // Local position is expressed in the parent's space, so the world vector is converted by the
    // parent and not by this transform.
    MoveRelative(parent ? parent->InverseTransformVector(absolute) : absolute);
}

void ScrollView::ResetPosition()
{
    InvalidateBounds();
    SetDragAmount(0.0f, 0.0f, false);
    SetDragAmount(0.0f, 0.0f, true);
}

Vec2 ScrollView::DragAmount()
{
    Vec2 rmin, rmax;
    ClipRegion(rmin, rmax);
    Bounds b = ContentBounds();
    float spanX = b.Size().x - (rmax.x - rmin.x);
    float spanY = b.Size().y - (rmax.y - rmin.y);
    // The share of the overflow already scrolled past: content 500 wide in a window of 200 has a
    // span of 300, and a window edge 150 beyond the content's left edge gives 0.5. Without
    // overflow the amount is 0, which also avoids a division by zero.
    float x = spanX > 0.0f ? (rmin.x - b.Min().x) / spanX : 0.0f;
    // Vertically the amount is measured from the top edge downwards.
    float y = spanY > 0.0f ? (b.Max().y - rmax.y) / spanY : 0.0f;
    return {x, y};
}

void ScrollView::SetDragAmount(float x, float y, bool updateScrollbars)
{
    DisableSpring();
    currentMomentum = Vec3::Zero();
    Vec2 rmin, rmax;
    ClipRegion(rmin, rmax);
    Bounds b = ContentBounds();
    Vec3 move;
    float spanX = b.Size().x - (rmax.x - rmin.x);
    float spanY = b.Size().y - (rmax.y - rmin.y);
    // The inverse of DragAmount: finds where the content's edge should lie and moves by the
    // difference. With both left edges at 0, a span of 300 and x = 0.5, the move is -150. For y
    // the content goes up instead.
    if (CanMoveHorizontally() && spanX > 0.0f) move.x = (rmin.x - Clamp01(x) * spanX) - b.Min().x;
    if (CanMoveVertically() && spanY > 0.0f) move.y = (rmax.y + Clamp01(y) * spanY) - b.Max().y;
    if (move.SqrMagnitude() > 0.0f) MoveRelative(move);
    Vec3 rest = ConstrainOffset(); // content smaller than the window rests at its pivot
    if (rest.SqrMagnitude() > 0.0f) MoveRelative(rest);
    // MoveRelative has already refreshed the bars if anything moved, so the flag matters only when
    // the content was in place.
    if (updateScrollbars) UpdateScrollbars(false);
}

void ScrollView::UpdateScrollbars(bool recalculateBounds)
{
    if (recalculateBounds) InvalidateBounds();
    if (!horizontalScrollBar && !verticalScrollBar) return;
    Vec2 amount = DragAmount();
    // Set without notification. Otherwise each move would return through OnScrollBarChanged to
    // SetDragAmount, which stops the momentum and the spring.
    if (ProgressBar* h = horizontalScrollBar.Get()) h->Set(amount.x, false);
    if (ProgressBar* v = verticalScrollBar.Get()) v->Set(amount.y, false);
}

Vec3 ScrollView::FilterMovement(Vec3 v) const
{
    v.z = 0.0f;
    switch (movement) {
    case ScrollMovement::Horizontal: v.y = 0.0f; break;
    case ScrollMovement::Vertical: v.x = 0.0f; break;
    case ScrollMovement::Unrestricted: break;
    case ScrollMovement::Custom: v.x *= customMovement.x; v.y *= customMovement.y; break;
    }
    return v;
}

Vec3 ScrollView::ScreenDeltaToLocal(Vec2 d) const
{
    Vec3 world(d.x, d.y, 0.0f);
    Camera* cam = nullptr;
    if (EventCamera* ec = EventCamera::First()) cam = ec->Object().GetComponent<Camera>();
    if (cam) {
        // Both points are unprojected at the depth of this object, so their difference is the
        // world distance that the pixel delta covers there. Without a camera the delta is used as
        // world units.
        Vec3 p = cam->WorldToScreenPoint(GetTransform().Position());
        Vec3 a = cam->ScreenToWorldPoint(p);
        Vec3 b = cam->ScreenToWorldPoint(Vec3(p.x + d.x, p.y + d.y, p.z));
        world = b - a;
    }
    const Transform* parent = GetTransform().Parent();
    return parent ? parent->InverseTransformVector(world) : world;
}

void ScrollView::Press(bool pressed)
{
    if (pressed) {
        InvalidateBounds();
        // Returning before m_pressed is set makes Drag and the later release ignore this gesture.
        if (disableDragIfFits && !ShouldMove()) return;
        m_pressed = true;
        m_dragStarted = false;
        currentMomentum = Vec3::Zero();
        DisableSpring();
        return;
    }
    if (!m_pressed) return;
    bool dragged = m_dragStarted;
    m_pressed = false;
    m_dragStarted = false;
    // With the spring effect, content released out of bounds glides back; the other effects put it
    // back at once.
    if (restrictWithinPanel && dragEffect == DragEffect::MomentumAndSpring) RestrictWithinBounds(false);
    else if (restrictWithinPanel) RestrictWithinBounds(true);
    if (dragEffect == DragEffect::None) currentMomentum = Vec3::Zero();
    if (dragged) onDragFinished.Raise();
}

void ScrollView::Drag(Vec2 screenDelta)
{
    if (!m_pressed) return;
    if (!m_dragStarted) {
        m_dragStarted = true;
        onDragStarted.Raise();
    }
    Vec3 move = FilterMovement(ScreenDeltaToLocal(screenDelta));
    if (restrictWithinPanel && dragEffect == DragEffect::MomentumAndSpring) {
        // Dragging further out of bounds meets resistance: half the movement.
        Vec3 out = ConstrainOffset();
        // Opposite signs mean the move leads away from the correction: with out.x = -50, a move of
        // 10 becomes 5, while a move of -10 stays whole.
        if (out.x != 0.0f && out.x * move.x < 0.0f) move.x *= 0.5f;
        if (out.y != 0.0f && out.y * move.y < 0.0f) move.y *= 0.5f;
    }
    MoveRelative(move);
    float dt = Time::UnscaledDeltaTime();
    if (dragEffect != DragEffect::None && dt > 0.0f && momentumAmount > 0.0f)
        currentMomentum = Vec3::LerpUnclamped(currentMomentum, move / dt / momentumAmount, 0.5f);
    if (restrictWithinPanel && dragEffect != DragEffect::MomentumAndSpring) RestrictWithinBounds(true);
    m_moving = true;
}

void ScrollView::Scroll(float delta)
{
    if (!IsActiveAndEnabled() || momentumAmount <= 0.0f) return;
    // The wheel drives the vertical axis when the view can move on it, and the horizontal axis
    // otherwise.
    Vec3 push = CanMoveVertically() ? Vec3(0.0f, -delta, 0.0f) : Vec3(delta, 0.0f, 0.0f);
    // Dividing by momentumAmount cancels the multiplication in OnLateUpdate, so the push does not
    // depend on that setting; the guard above keeps the divisor positive.
    currentMomentum += FilterMovement(push) * (scrollWheelFactor * 100.0f / momentumAmount);
    m_moving = true;
}

void ScrollView::OnLateUpdate()
{
    if (m_pressed) {
        // Holding still bleeds the momentum away.
        currentMomentum = SpringMath::Decay(currentMomentum, dampenStrength, Time::UnscaledDeltaTime());
        return;
    }
    if (currentMomentum.SqrMagnitude() <= kStopped * kStopped) {
        currentMomentum = Vec3::Zero();
        // The flag makes onStoppedMoving fire once per movement and not on each idle frame.
        if (m_moving) {
            m_moving = false;
            onStoppedMoving.Raise();
        }
        return;
    }
    float dt = Time::UnscaledDeltaTime();
    // Travel is computed from the momentum as it stood before this frame's decay, so the decay has
    // to come after it.
    Vec3 travel = FilterMovement(SpringMath::DampenedTravel(currentMomentum * momentumAmount, dampenStrength, dt));
    currentMomentum = SpringMath::Decay(currentMomentum, dampenStrength, dt);
    MoveRelative(travel);
    onMomentumMove.Raise();
    if (restrictWithinPanel) {
        if (dragEffect == DragEffect::MomentumAndSpring) {
            // Hands over to the spring and clears the momentum, so onStoppedMoving marks the end
            // of the momentum, not of the spring.
            if (ConstrainOffset().SqrMagnitude() > 1e-6f) RestrictWithinBounds(false);
        } else {
            RestrictWithinBounds(true);
        }
    }
}

void ScrollView::OnEnable()
{
    // A bar the player moves scrolls the view; the view's own updates set the bars silently.
    m_watchedH = horizontalScrollBar;
    m_watchedV = verticalScrollBar;
    if (ProgressBar* h = m_watchedH.Get()) h->onChange.Subscribe(this, &ScrollView::OnScrollBarChanged);
    if (ProgressBar* v = m_watchedV.Get()) v->onChange.Subscribe(this, &ScrollView::OnScrollBarChanged);
}

void ScrollView::OnScrollBarChanged()
{
    // Starting from the current amount keeps the position on an axis that has no bar.
    Vec2 amount = DragAmount();
    if (ProgressBar* h = horizontalScrollBar.Get()) amount.x = h->Value();
    if (ProgressBar* v = verticalScrollBar.Get()) amount.y = v->Value();
    SetDragAmount(amount.x, amount.y, false);
}

void ScrollView::OnDisable()
{
    // Uses the bars remembered in OnEnable, so the right ones are released even if the public
    // references were changed since.
    if (ProgressBar* h = m_watchedH.Get()) h->onChange.Unsubscribe(this, &ScrollView::OnScrollBarChanged);
    if (ProgressBar* v = m_watchedV.Get()) v->onChange.Unsubscribe(this, &ScrollView::OnScrollBarChanged);
    m_pressed = false;
    m_dragStarted = false;
    currentMomentum = Vec3::Zero();
}

void ScrollView::RemapReferences(const CloneMap& map)
{
    horizontalScrollBar = map.Remap(horizontalScrollBar);
    verticalScrollBar = map.Remap(verticalScrollBar);
}

} // namespace Platform::UI
