#pragma once

#include "platform/animation/AnimatedProperty.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec4.h"
#include "platform/ui/UIRect.h"

#include <vector>

namespace Platform::UI {

class Widget;

enum class Clipping { None, SoftClip, ConstrainButDontClip };

// A layer of widgets with its own alpha and depth, optionally clipped to a region. Scroll
// views move the panel's transform and shift the clip offset the other way, so the content
// moves while the window stays put.
class Panel : public UIRect, public AnimatedProperty {
public:
    PLATFORM_CLONEABLE(Panel)
    Panel() = default;
    Panel(const Panel&) = default;

    float Alpha() const override { return m_alpha; }
    void SetAlpha(float alpha) override;
    // Own alpha times the final alpha of the nearest panel above.
    float FinalAlpha() const override;

    int Depth() const { return m_depth; }
    void SetDepth(int depth) { m_depth = depth; }

    Clipping clipping = Clipping::None;
    Vec2 clipSoftness{4.0f, 4.0f};
    // (centre x, centre y, width, height) in the panel's own space.
    Vec4 BaseClipRegion() const { return m_baseClipRegion; }
    void SetBaseClipRegion(const Vec4& region) { m_baseClipRegion = region; }
    Vec2 ClipOffset() const { return m_clipOffset; }
    void SetClipOffset(const Vec2& offset) { m_clipOffset = offset; }
    // The base region moved by the clip offset.
    Vec4 FinalClipRegion() const;
    bool HasClipping() const { return clipping == Clipping::SoftClip; }

    // Corners of the final clip region: lower left, upper left, upper right, lower right.
    std::array<Vec3, 4> LocalCorners() const override;
    // Whether a world point lies inside the clip region (always, without clipping).
    bool ContainsWorldPoint(const Vec3& world) const;
    // Whether any part of the widget shows through the clip region.
    bool IsVisible(const Widget& widget) const;

    // Live panels (active and enabled), in the order they became so.
    static const std::vector<Panel*>& List();
    // The nearest panel at or above the object.
    static Panel* Find(SceneObject& object);

    // Clips animate "Alpha".
    bool SetAnimatedFloat(std::string_view property, float value) override;

    void OnEnable() override;
    void OnDisable() override;

protected:
    void ApplyRect(float left, float bottom, float right, float top) override;

private:
    float m_alpha = 1.0f;
    int m_depth = 0;
    Vec4 m_baseClipRegion{0.0f, 0.0f, 300.0f, 200.0f};
    Vec2 m_clipOffset;
};

} // namespace Platform::UI
