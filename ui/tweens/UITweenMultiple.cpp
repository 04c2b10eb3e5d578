/*
 * Turns pointer events into scale and colour tweens on the listed objects, all through TweenAll: a
 * press or drag over heads for the pressed values, a release or drag out for the normal ones.
 */
#include "ui/tweens/UITweenMultiple.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/TransformTweens.h"
#include "platform/ui/WidgetTweens.h"

using namespace Platform;

void UITweenMultiple::TweenAll(bool pressed)
{
    for (const auto& sprite : sprites) {
        SceneObject* object = sprite.Get();
        // Empty entries are skipped, so one lost sprite doesn't stop the others.
        if (!object) continue;
        if (enableScale) UI::ScaleTween::Begin(*object, tweenDuration, pressed ? pressedScale : normalScale);
        if (enableColor) UI::ColorTween::Begin(*object, tweenDuration, pressed ? pressedColor : normalColor);
    }
}

void UITweenMultiple::OnPress(bool pressed) { TweenAll(pressed); }
void UITweenMultiple::OnDragOver(SceneObject*) { TweenAll(true); }
void UITweenMultiple::OnDragOut(SceneObject*) { TweenAll(false); }

void UITweenMultiple::RemapReferences(const CloneMap& map)
{
    for (auto& s : sprites) s = map.Remap(s);
}
