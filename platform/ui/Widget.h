#pragma once

#include "platform/animation/AnimatedProperty.h"
#include "platform/engine/Event.h"
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Vec2.h"
#include "platform/ui/UIRect.h"

namespace Platform::UI {

class Panel;

enum class Pivot { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// Pivot as fractions of the size: (0, 0) lower left, (1, 1) upper right.
Vec2 PivotOffset(Pivot pivot);

// A rectangle of the UI with colour, size in whole units, depth and pivot. Its object's
// transform holds its position; the pivot is the point of the rectangle at that position.
class Widget : public UIRect, public AnimatedProperty {
public:
    PLATFORM_CLONEABLE(Widget)
    Widget() = default;
    Widget(const Widget&) = default;

    Color GetColor() const { return m_color; }
    void SetColor(const Color& color);
    float Alpha() const override { return m_color.a; }
    void SetAlpha(float alpha) override;
    Color FinalColor() const { return m_color.WithAlpha(FinalAlpha()); }

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    void SetWidth(int width);
    void SetHeight(int height);
    void SetDimensions(int width, int height);
    Vec2 LocalSize() const { return {static_cast<float>(m_width), static_cast<float>(m_height)}; }
    virtual int MinWidth() const { return 2; }
    virtual int MinHeight() const { return 2; }

    int Depth() const { return m_depth; }
    void SetDepth(int depth);
    Pivot GetPivot() const { return m_pivot; }
    // Moves the transform so the rectangle stays where it is.
    void SetPivot(Pivot pivot);

    std::array<Vec3, 4> LocalCorners() const override;
    // The rectangle in the space of `relativeTo` (its own object when none).
    Bounds CalculateBounds(const Transform* relativeTo = nullptr) const;

    // Keeps a 2D box on the object sized to the rectangle.
    bool autoResizeBoxCollider = false;
    void ResizeCollider();

    // The nearest panel at or above the widget's object.
    Panel* GetPanel() const;
    // Visible: active, some alpha left, and inside its panel's clip region.
    bool IsVisible() const;

    // Tells listeners the widget's look changed.
    void MarkAsChanged();
    int ChangeCount() const { return m_changes; }
    Event<Widget&> onChange;

    // Whole-unit position and an even size when the pivot is centred; sprites also take their
    // sprite's size.
    virtual void MakePixelPerfect();

    // Clips animate "Alpha", "Color.r", "Color.g", "Color.b", "Color.a", "Width" and "Height".
    bool SetAnimatedFloat(std::string_view property, float value) override;

protected:
    void ApplyRect(float left, float bottom, float right, float top) override;
    virtual void OnGeometryChanged();

private:
    Color m_color = Color::White();
    int m_width = 100;
    int m_height = 100;
    int m_depth = 0;
    Pivot m_pivot = Pivot::Center;
    int m_changes = 0;
};

} // namespace Platform::UI
