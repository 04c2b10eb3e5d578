/*
 * Moves a scroll view so that a chosen child sits at the centre of its panel. The end of a drag
 * calls Recenter, which picks the nearest active child and passes it to CenterOn; that method
 * works out the move, starts the spring and announces the choice.
 */
#include "platform/ui/CenterOnChild.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SpringPanel.h"

namespace Platform::UI {

ScrollView* CenterOnChild::View()
{
    // The view is looked up once and kept; while none is found, each call searches again.
    if (!m_view) m_view = Ref<ScrollView>(Object().GetComponentInParent<ScrollView>());
    return m_view.Get();
}

void CenterOnChild::OnEnable()
{
    if (ScrollView* sv = View()) sv->onDragFinished.Subscribe(this, &CenterOnChild::Recenter);
}

void CenterOnChild::OnDisable()
{
    // Uses the stored view, the one OnEnable subscribed to, without starting a new search.
    if (ScrollView* sv = m_view.Get()) sv->onDragFinished.Unsubscribe(this, &CenterOnChild::Recenter);
}

void CenterOnChild::Recenter()
{
    ScrollView* sv = View();
    Panel* panel = sv ? sv->GetPanel() : nullptr;
    if (!panel) return;
    auto corners = panel->WorldCorners();
    Vec3 centre = (corners[0] + corners[2]) * 0.5f;
    Transform* best = nullptr;
    float bestDistance = 0.0f;
    const Transform& t = GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) {
        Transform* c = t.Child(i);
        if (!c->Object().ActiveSelf()) continue;
        // Squared distances order the same as real ones. On a tie the earlier child stays.
        float d = (c->Position() - centre).SqrMagnitude();
        if (!best || d < bestDistance) { best = c; bestDistance = d; }
    }
    CenterOn(best);
}

void CenterOnChild::CenterOn(Transform* child)
{
    ScrollView* sv = View();
    Panel* panel = sv ? sv->GetPanel() : nullptr;
    m_centered = Ref<SceneObject>(child ? &child->Object() : nullptr);
    if (!panel || !child) {
        onCenter.Raise(nullptr);
        return;
    }
    auto corners = panel->WorldCorners();
    const Transform& pt = panel->GetTransform();
    Vec3 centre = pt.InverseTransformPoint((corners[0] + corners[2]) * 0.5f);
    // The panel moves against the offset: a child at x 300 with the centre at 100 gives 200, so a
    // panel at x 0 springs to -200.
    Vec3 offset = pt.InverseTransformPoint(child->Position()) - centre;
    if (!sv->CanMoveHorizontally()) offset.x = 0.0f;
    if (!sv->CanMoveVertically()) offset.y = 0.0f;
    offset.z = 0.0f;
    // Momentum left from the drag would otherwise pull against the spring.
    sv->currentMomentum = Vec3::Zero();
    SpringPanel* spring = SpringPanel::Begin(panel->Object(), pt.LocalPosition() - offset, springStrength);
    if (spring) spring->onFinished.Subscribe(this, [this] { onFinished.Raise(); });
    onCenter.Raise(m_centered.Get());
}

} // namespace Platform::UI
