#pragma once

#include "platform/math/Color.h"
#include "platform/ui/Tween.h"

namespace Platform::UI {

class UIRect;
class Widget;

// Fades the alpha of the widget or panel on the object.
class AlphaTween : public Tween {
public:
    PLATFORM_CLONEABLE(AlphaTween)
    AlphaTween() = default;
    AlphaTween(const AlphaTween&) = default;

    float from = 1.0f, to = 1.0f;

    float Value() const;
    void SetValue(float alpha);

    static AlphaTween* Begin(SceneObject& object, float duration, float alpha, float delay = 0.0f);

protected:
    void OnTweenUpdate(float factor, bool isFinished) override;

private:
    UIRect* Target() const;
};

// Blends the colour (alpha included) of the widget on the object.
class ColorTween : public Tween {
public:
    PLATFORM_CLONEABLE(ColorTween)
    ColorTween() = default;
    ColorTween(const ColorTween&) = default;

    Color from = Color::White(), to = Color::White();

    Color Value() const;
    void SetValue(const Color& color);

    static ColorTween* Begin(SceneObject& object, float duration, const Color& color);

protected:
    void OnTweenUpdate(float factor, bool isFinished) override;
};

// Changes the width of the widget on the object, in whole units.
class WidthTween : public Tween {
public:
    PLATFORM_CLONEABLE(WidthTween)
    WidthTween() = default;
    WidthTween(const WidthTween&) = default;

    int from = 100, to = 100;

    int Value() const;
    void SetValue(int width);

    static WidthTween* Begin(Widget& widget, float duration, int width);

protected:
    void OnTweenUpdate(float factor, bool isFinished) override;
};

// Changes the height of the widget on the object, in whole units.
class HeightTween : public Tween {
public:
    PLATFORM_CLONEABLE(HeightTween)
    HeightTween() = default;
    HeightTween(const HeightTween&) = default;

    int from = 100, to = 100;

    int Value() const;
    void SetValue(int height);

    static HeightTween* Begin(Widget& widget, float duration, int height);

protected:
    void OnTweenUpdate(float factor, bool isFinished) override;
};

} // namespace Platform::UI
