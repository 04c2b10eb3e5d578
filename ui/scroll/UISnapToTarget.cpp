/*
 * Chooses an item of a scroll view and moves the view's panel until that item lies on a target
 * point. Enabling and finished drags enter through Recenter, which picks the item and hands it to
 * SnapItemToTarget; other components can call SnapItemToTarget directly with an item of their
 * choice. The scroll view is looked up once by FindScrollView and cached in mScrollView, which the
 * snapping methods rely on. mCenteredObject records the last chosen item and feeds both the
 * callbacks and the paging decision of the next drag.
 */
#include "ui/scroll/UISnapToTarget.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/math/Scalar.h"
#include "platform/ui/EventCamera.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SpringMath.h"
#include "platform/ui/SpringPanel.h"

#include <cmath>

using namespace Platform;

// Leaves out the cached scroll view, the centred item and the events. An empty mScrollView makes
// the clone run FindScrollView itself, which is where its drag subscriptions are made. A new
// setting has to be added to this list to reach clones.
UISnapToTarget::UISnapToTarget(const UISnapToTarget& other)
    : Component(other), snapToTarget(other.snapToTarget), maxDistance(other.maxDistance),
      minSpringStrength(other.minSpringStrength), maxSpringStrength(other.maxSpringStrength),
      PerformCallbacksIfInstant(other.PerformCallbacksIfInstant), springStrength(other.springStrength),
      nextPageThreshold(other.nextPageThreshold), _bFireOnCenterOnMoveFinish(other._bFireOnCenterOnMoveFinish),
      m_callbackOnEnable(other.m_callbackOnEnable)
{
}

// Recenter compares the drag with both the threshold and its negative, so the sign is dropped
// here: -40 is stored as 40.
void UISnapToTarget::SetNextPageThreshold(float threshold) { nextPageThreshold = std::fabs(threshold); }

void UISnapToTarget::Recenter() { Recenter(true, true); }

bool UISnapToTarget::FindScrollView()
{
    // The early return also keeps the subscriptions below from being made again on later calls.
    if (mScrollView) return true;
    auto* view = Object().GetComponentInParent<UI::ScrollView>(true);
    if (!view) {
        Log::Warning("[UISnapToTarget] " + TypeName() + " requires ScrollView on a parent object in order to work", &Object());
        SetEnabled(false);
        return false;
    }
    mScrollView = Ref<UI::ScrollView>(view);
    view->onDragFinished.Subscribe(this, &UISnapToTarget::OnDragFinished);
    if (UI::ProgressBar* bar = view->horizontalScrollBar.Get()) bar->onDragFinished.Subscribe(this, &UISnapToTarget::OnDragFinished);
    if (UI::ProgressBar* bar = view->verticalScrollBar.Get()) bar->onDragFinished.Subscribe(this, &UISnapToTarget::OnDragFinished);
    return true;
}

void UISnapToTarget::Recenter(bool instant, bool callback)
{
    SceneObject* target = snapToTarget.Get();
    if (!target) {
        Log::Warning("[UISnapToTarget] No position target set on '" + Object().Name() + "'.", &Object());
        return;
    }
    if (!FindScrollView()) return;
    UI::ScrollView* view = mScrollView.Get();
    Transform& items = GetTransform();
    if (!view->GetPanel() || items.ChildCount() == 0) return;

    Vec3 targetPosition = target->GetTransform().Position();
    // Look ahead to where the remaining momentum would carry the content.
    Vec3 travel = UI::SpringMath::DampenedTravel(view->currentMomentum * view->momentumAmount, 9.0f, 2.0f);
    view->currentMomentum = Vec3::Zero();
    Vec3 pick = targetPosition - travel * 0.05f;

    Transform* closest = nullptr;
    float best = 0.0f;
    for (int i = 0; i < items.ChildCount(); ++i) {
        Transform* child = items.Child(i);
        if (!child->Object().ActiveSelf()) continue;
        // Squared distances order the items just as real ones would. The strict comparison below
        // keeps the earlier sibling on a tie.
        float d = (child->Position() - pick).SqrMagnitude();
        if (!closest || d < best) {
            closest = child;
            best = d;
        }
    }
    // Index 0 is only a placeholder when no child is active; closest stays null and
    // SnapItemToTarget then clears the centred item.
    int index = closest ? closest->SiblingIndex() : 0;

    const UI::PointerTouch* touch = UI::EventCamera::CurrentTouch();
    SceneObject* centred = mCenteredObject.Get();
    // Paging applies only when the nearest item is still the centred one. If the drag already
    // brought another item nearest, that item wins and no further step is added.
    if (nextPageThreshold > 0.0f && touch && centred && &centred->GetTransform() == items.Child(index)) {
        float delta;
        if (view->movement == UI::ScrollMovement::Horizontal) delta = touch->totalDelta.x;
        else if (view->movement == UI::ScrollMovement::Vertical) delta = touch->totalDelta.y;
        else delta = touch->totalDelta.Magnitude();
        Transform* page = nullptr;
        // With a threshold of 50 and item 2 centred, a horizontal drag of 60 goes back to item 1
        // and one of -60 goes on to item 3. Inactive siblings are passed over, and with no active
        // one left on that side the nearest item is kept.
        if (delta > nextPageThreshold) {
            for (int i = index - 1; i >= 0 && !page; --i)
                if (items.Child(i)->Object().ActiveSelf()) page = items.Child(i);
        } else if (delta < -nextPageThreshold) {
            for (int i = index + 1; i < items.ChildCount() && !page; ++i)
                if (items.Child(i)->Object().ActiveSelf()) page = items.Child(i);
        }
        if (page) closest = page;
    }
    SnapItemToTarget(closest, targetPosition, instant, callback);
}

// Works in the panel's local space. The offset from target to item is measured only on axes the
// view can move along, so a locked axis stays at 0. A null item or a missing view or panel means
// nothing is centred, which listeners may hear as a null onCenter.
void UISnapToTarget::SnapItemToTarget(Transform* item, const Vec3& targetPosition, bool instant, bool notify)
{
    UI::ScrollView* view = mScrollView.Get();
    UI::Panel* panel = view ? view->GetPanel() : nullptr;
    if (!item || !panel) {
        mCenteredObject.Reset();
        if (!onCenter.Empty() && notify && !_bFireOnCenterOnMoveFinish && (!instant || PerformCallbacksIfInstant))
            onCenter.Raise(nullptr);
        return;
    }
    // Stored before the callbacks, so a listener that asks centeredObject() already gets the new
    // item.
    mCenteredObject = Ref<SceneObject>(&item->Object());
    Transform& panelTransform = panel->GetTransform();
    Vec3 a = panelTransform.InverseTransformPoint(item->Position());
    Vec3 b = panelTransform.InverseTransformPoint(targetPosition);
    float range = static_cast<float>(maxDistance);
    float dx = 0.0f, dy = 0.0f;
    if (view->CanMoveHorizontally()) {
        dx = a.x - b.x;
    } else {
        // With the default settings an offset of 500 is half of maxDistance and gives Lerp(10, 2,
        // 0.5) = 6. A view that moves on both axes skips both assignments and keeps the previous
        // springStrength.
        springStrength = Lerp(maxSpringStrength, minSpringStrength, (a.y - b.y) / range);
    }
    if (view->CanMoveVertically()) {
        dy = a.y - b.y;
    } else {
        springStrength = Lerp(maxSpringStrength, minSpringStrength, dx / range);
    }

    SceneObject* centred = mCenteredObject.Get();
    if (instant) {
        // Panel and clip offset change by opposite amounts, so the content shifts while the clip
        // window stays in place. For an item at x 300 and a target at x 100, the panel moves by
        // -200 and the clip offset by +200.
        panelTransform.SetLocalPosition(panelTransform.LocalPosition() - Vec3(dx, dy, 0.0f));
        panel->SetClipOffset(panel->ClipOffset() + Vec2(dx, dy));
        if (!onCenter.Empty() && PerformCallbacksIfInstant && notify) onCenter.Raise(centred);
        return;
    }
    if (UI::SpringPanel* spring =
            UI::SpringPanel::Begin(panel->Object(), panelTransform.LocalPosition() - Vec3(dx, dy, 0.0f), springStrength))
        spring->onFinished.Subscribe(this, &UISnapToTarget::OnScrollViewMoveFinish);
    if (notify && !onWillCenter.Empty()) onWillCenter.Raise(centred);
    if (notify && !_bFireOnCenterOnMoveFinish && !onCenter.Empty()) onCenter.Raise(centred);
}

bool UISnapToTarget::VisibleCentre(Vec3& centre) const
{
    UI::ScrollView* view = mScrollView.Get();
    UI::Panel* panel = view ? view->GetPanel() : nullptr;
    if (!panel) return false;
    auto corners = panel->WorldCorners();
    // The midpoint of two opposite corners; (0, 0) and (4, 2) give (2, 1). The output is left
    // untouched when there is no panel.
    centre = (corners[0] + corners[2]) * 0.5f;
    return true;
}

void UISnapToTarget::SnapItemToTarget(Transform* item, bool instant)
{
    Vec3 centre;
    // This reads the cached view and does not search for one, so the call does nothing until
    // FindScrollView has succeeded.
    if (VisibleCentre(centre)) SnapItemToTarget(item, centre, instant, true);
}

void UISnapToTarget::SnapItemToTarget(Transform* item) { SnapItemToTarget(item, false); }

void UISnapToTarget::OnScrollViewMoveFinish()
{
    // Passes the item centred at the end of the movement, which is null if the snapper was
    // disabled meanwhile. onCenter comes before onFinished.
    if (!onCenter.Empty()) onCenter.Raise(mCenteredObject.Get());
    onFinished.Raise();
}

void UISnapToTarget::OnDragFinished()
{
    // OnDisable leaves the scroll bar subscriptions in place, so a bar drag can still arrive here
    // while the component is disabled.
    if (IsActiveAndEnabled()) Recenter(false, true);
}

void UISnapToTarget::OnEnable()
{
    // Runs before the subscription below because Recenter is what fills mScrollView on the first
    // enable.
    Recenter(true, m_callbackOnEnable);
    if (UI::ScrollView* view = mScrollView.Get()) view->onDragFinished.Subscribe(this, &UISnapToTarget::OnDragFinished);
    // With no centred item, the first drag after enabling snaps to the nearest item and cannot
    // page.
    if (!PerformCallbacksIfInstant) mCenteredObject.Reset();
}

void UISnapToTarget::OnDisable()
{
    if (UI::ScrollView* view = mScrollView.Get()) view->onDragFinished.Unsubscribe(this, &UISnapToTarget::OnDragFinished);
    mCenteredObject.Reset();
}

void UISnapToTarget::RemapReferences(const CloneMap& map)
{
    snapToTarget = map.Remap(snapToTarget);
    mScrollView = map.Remap(mScrollView);
    mCenteredObject = map.Remap(mCenteredObject);
}
