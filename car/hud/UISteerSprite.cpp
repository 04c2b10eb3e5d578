/*
 * Turns a widget towards an angle taken from a slider while the control is held, then back towards
 * zero. Presses and drags start the Follow routine, and releasing clears updatingSprite, which
 * moves that routine from its first loop to its second.
 */
#include "car/hud/UISteerSprite.h"

#include <algorithm>

#include "platform/engine/CloneMap.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Widget.h"

using namespace Platform;

void UISteerSprite::RemapReferences(const CloneMap& map)
{
    uISlider = map.Remap(uISlider);
    uISprite = map.Remap(uISprite);
}

void UISteerSprite::OnPress(bool pressed)
{
    // Letting go does not stop the routine, since the same routine still has to ease the picture
    // back.
    if (pressed) StartFollowing();
    else updatingSprite = false;
}

void UISteerSprite::OnDragOver(SceneObject*) { StartFollowing(); }

void UISteerSprite::OnDragOut(SceneObject*) { updatingSprite = false; }

void UISteerSprite::StartFollowing()
{
    // A new routine takes over from one still easing back.
    if (m_follow) m_follow.Stop();
    m_follow = StartRoutine(Follow());
}

Routine UISteerSprite::Follow()
{
    updatingSprite = true;
    const auto step = [this](float target) {
        // Covers a share of the remaining gap: at rate 10 and 0.02 seconds that is 0.2, so 0 to 90
        // goes 18, then 32.4. The clamp keeps a long frame from overshooting.
        const float angle = rotationTargetOld + (target - rotationTargetOld) * std::clamp(rate * Time::DeltaTime(), 0.0f, 1.0f);
        rotationTarget = rotation.z = rotationTargetOld = angle;
        if (UI::Widget* sprite = uISprite.Get()) sprite->GetTransform().SetLocalEulerAngles(rotation);
    };
    while (updatingSprite) {
        const float value = uISlider ? uISlider.Get()->Value() : 0.5f;
        // Slider values 0, 0.5 and 1 give 90, 0 and -90 degrees by default. A missing slider
        // counts as 0.5, which is straight.
        step(-rotationRange * (2.0f * value - 1.0f));
        co_await Wait::NextFrame();
    }
    while (rotation.z != 0.0f) {
        step(0.0f);
        co_await Wait::NextFrame();
        if (updatingSprite) co_return;
    }
}
