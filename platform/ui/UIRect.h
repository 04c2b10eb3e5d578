#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/math/Vec3.h"

#include <array>

namespace Platform::UI {

// One edge of a rectangle tied to a target: the edge sits at `relative` (0 = the target's
// left or bottom edge, 1 = its right or top edge, 0.5 its centre) plus `absolute` units.
struct AnchorPoint {
    Ref<SceneObject> target;
    float relative = 0.0f;
    int absolute = 0;

    bool IsSet() const { return static_cast<bool>(target); }
    void Set(SceneObject* object, float rel, int abs);
    void Clear() { target.Reset(); }
};

enum class AnchorUpdate { OnEnable, OnUpdate, OnStart };

// Base of widgets and panels: a rectangle with alpha that can be anchored to other objects.
class UIRect : public Component {
public:
    AnchorPoint leftAnchor, rightAnchor, bottomAnchor, topAnchor;
    AnchorUpdate updateAnchors = AnchorUpdate::OnUpdate;

    virtual float Alpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
    // Own alpha times the final alpha of the nearest rectangle above.
    virtual float FinalAlpha() const;

    // Corners in the object's own space: lower left, upper left, upper right, lower right.
    virtual std::array<Vec3, 4> LocalCorners() const = 0;
    std::array<Vec3, 4> WorldCorners() const;

    bool IsAnchored() const;
    bool IsAnchoredHorizontally() const { return leftAnchor.IsSet() || rightAnchor.IsSet(); }
    bool IsAnchoredVertically() const { return bottomAnchor.IsSet() || topAnchor.IsSet(); }
    // All four edges on the target's edges, or inset by the given units.
    void SetAnchor(SceneObject* target);
    void SetAnchor(SceneObject* target, int left, int bottom, int right, int top);
    void ClearAnchors();
    // Places the rectangle from its anchors now.
    void UpdateAnchors();
    // Re-reads the targets (after they changed) and places the rectangle.
    void ResetAndUpdateAnchors() { UpdateAnchors(); }
    int AnchorUpdates() const { return m_anchorUpdates; }

    // The nearest widget or panel on an ancestor object.
    UIRect* ParentRect() const;

    void RemapReferences(const CloneMap& map) override;
    void OnEnable() override;
    void OnStart() override;
    void OnUpdate() override;

protected:
    UIRect() = default;
    UIRect(const UIRect&) = default;
    // Sets the rectangle from edges in the parent's space.
    virtual void ApplyRect(float left, float bottom, float right, float top) = 0;

private:
    bool m_anchoredOnce = false;
    int m_anchorUpdates = 0;
};

} // namespace Platform::UI
