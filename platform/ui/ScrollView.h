#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/math/Bounds.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Widget.h"

#include <optional>

namespace Platform::UI {

class Panel;

enum class ScrollMovement { Horizontal, Vertical, Unrestricted, Custom };
enum class DragEffect { None, Momentum, MomentumAndSpring };

// Content under a clipped panel that the player drags. It sits on the panel's object: moving
// the content moves the panel's transform and shifts its clip offset back, so the window stays.
// Released content keeps its momentum, which decays exponentially; content left outside its
// bounds springs back.
class ScrollView : public Component, public PointerHandler {
public:
    PLATFORM_CLONEABLE(ScrollView)
    ScrollView() = default;
    ScrollView(const ScrollView& other);

    ScrollMovement movement = ScrollMovement::Horizontal;
    DragEffect dragEffect = DragEffect::MomentumAndSpring;
    bool restrictWithinPanel = true;
    bool disableDragIfFits = false;
    float momentumAmount = 35.0f; // momentum × amount = velocity in units per second
    float dampenStrength = 9.0f;  // decay rate of the momentum, per second
    float springStrength = 13.0f; // of the spring back inside the bounds
    float scrollWheelFactor = 0.25f;
    Vec2 customMovement{1.0f, 0.0f};
    // Where content smaller than the window rests.
    Pivot contentPivot = Pivot::TopLeft;
    // Bars that show the drag amount; moving a bar (a slider) scrolls the view.
    Ref<ProgressBar> horizontalScrollBar;
    Ref<ProgressBar> verticalScrollBar;

    Event<> onDragStarted;
    Event<> onDragFinished;
    Event<> onMomentumMove;
    Event<> onStoppedMoving;

    Vec3 currentMomentum;

    Panel* GetPanel() const;
    // What CalculateContentBounds gives, cached until InvalidateBounds.
    Bounds ContentBounds();
    void InvalidateBounds() { m_bounds.reset(); }

    bool CanMoveHorizontally() const;
    bool CanMoveVertically() const;
    // The content is larger than the window along an axis it can move on.
    bool ShouldMoveHorizontally();
    bool ShouldMoveVertically();
    bool ShouldMove() { return ShouldMoveHorizontally() || ShouldMoveVertically(); }
    bool IsDragging() const { return m_pressed && m_dragStarted; }
    bool IsPressed() const { return m_pressed; }

    // How far the content must move to sit inside its bounds (zero when it does).
    Vec3 ConstrainOffset();
    // Moves it there, at once or by spring; returns whether it had to move.
    bool RestrictWithinBounds(bool instant, bool horizontal = true, bool vertical = true);
    // Stops a running spring of the panel.
    void DisableSpring();
    void MoveRelative(const Vec3& relative);
    void MoveAbsolute(const Vec3& absolute);
    // Content to its start (drag amount 0, 0): no momentum, no spring.
    void ResetPosition();
    // 0..1 along each axis: 0 = left / top edge in view, 1 = right / bottom edge.
    void SetDragAmount(float x, float y, bool updateScrollbars = true);
    Vec2 DragAmount();
    void UpdateScrollbars(bool recalculateBounds);

    // Driven by the pointer (through DragScrollView on the items or the view's own box).
    void Press(bool pressed);
    void Drag(Vec2 screenDelta);
    void Scroll(float delta);

    void RemapReferences(const CloneMap& map) override;
    void OnEnable() override;
    void OnLateUpdate() override;
    void OnDisable() override;

    void OnPress(bool pressed) override { Press(pressed); }
    void OnDrag(Vec2 delta) override { Drag(delta); }
    void OnScroll(float delta) override { Scroll(delta); }

protected:
    // The bounds the content moves within, in the scroll view's own space: by default those of
    // the widgets below it. A scroll view with other bounds overrides this.
    virtual Bounds CalculateContentBounds();

private:
    void OnScrollBarChanged();
    Vec3 FilterMovement(Vec3 v) const;
    Vec3 ScreenDeltaToLocal(Vec2 screenDelta) const;
    void ClipRegion(Vec2& min, Vec2& max) const;

    std::optional<Bounds> m_bounds;
    bool m_pressed = false;
    bool m_dragStarted = false;
    bool m_moving = false;
    Ref<ProgressBar> m_watchedH, m_watchedV;
};

} // namespace Platform::UI
