/*
 * Sends a widget's alpha either through an eased tween or straight to its rect, depending on the
 * duration and on whether the game is playing.
 */
#include "car/hud/HudFade.h"

#include "platform/engine/Application.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/WidgetTweens.h"

using namespace Platform;

void FadeHudWidget(SceneObject* object, float delay, float duration, float alpha)
{
    if (!object) return;
    // Outside play even a non-zero duration takes the immediate path below, which ignores delay.
    if (duration != 0.0f && Application::IsPlaying()) {
        if (UI::AlphaTween* tween = UI::AlphaTween::Begin(*object, duration, alpha, delay)) tween->method = UI::TweenMethod::EaseInOut;
        return;
    }
    // A fade still running would overwrite the alpha.
    if (auto* tween = object->GetComponent<UI::AlphaTween>()) tween->SetEnabled(false);
    if (auto* rect = object->GetComponent<UI::UIRect>()) rect->SetAlpha(alpha);
}
