#include "car/hud/UITriggerTimeScaleShift.h"

#include <cmath>

#include "car/hud/HudLinks.h"
#include "core/HelperMethods.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/TextureWidget.h"
#include "platform/ui/WidgetTweens.h"

using namespace Platform;

void UITriggerTimeScaleShift::RemapReferences(const CloneMap& map) { uITexture = map.Remap(uITexture); }

void UITriggerTimeScaleShift::OnPress(bool pressed)
{
    if (!pressed) return;
    StopAllRoutines();
    StartRoutine(AnimateTexture());
}

Routine UITriggerTimeScaleShift::AnimateTexture()
{
    co_await Wait::NextFrame();
    UI::TextureWidget* texture = uITexture.Get();
    if (!texture) co_return;
    animatingTexture = true;
    if (UI::AlphaTween* fade = UI::AlphaTween::Begin(texture->Object(), 0.05f, 1.0f)) fade->method = UI::TweenMethod::EaseInOut;
    Log::Info("Started animating UITexture.");
    textureUVOffset = texture->UVRect();
    for (;;) {
        co_await Wait::NextFrame();
        texture = uITexture.Get();
        if (!texture) co_return;
        const float scale = Time::TimeScale();
        if (scale == 0.0f) continue; // paused: nothing moves
        const bool shiftRunning = HudLinks::timeScaleShiftRunning && HudLinks::timeScaleShiftRunning();
        if (!shiftRunning) animatingTexture = false;
        if (!animatingTexture) {
            if (auto* fade = texture->Object().GetComponent<UI::AlphaTween>()) fade->SetEnabled(false);
            texture->SetAlpha(0.3f);
            Log::Info("Finished animating UITexture.");
            co_return;
        }
        const float departure = timeScaleShiftSpeed == TimeScaleShiftSpeed::Fast ? scale - 1.0f : 1.0f - scale;
        textureUVOffset.x += Time::UnscaledDeltaTime() * textureSpeed * HelperMethods::Remap(departure, 0.0f, range, true);
        texture->SetAlpha(HelperMethods::Remap(departure, 0.0f, range, 0.3f, 1.0f, true));
        texture->SetUVRect(textureUVOffset);
    }
}
