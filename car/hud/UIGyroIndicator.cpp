/*
 * Eases a slider toward the local player's steering each frame, and leaves it alone while it is
 * faded out or no car control exists.
 */
#include "car/hud/UIGyroIndicator.h"

#include <algorithm>

#include "car/control/CarControl.h"
#include "catalogue/PlayerManager.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Time.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Widget.h"

using namespace Platform;

void UIGyroIndicator::RemapReferences(const CloneMap& map) { uISlider = map.Remap(uISlider); }

void UIGyroIndicator::OnUpdate()
{
    UI::Slider* slider = uISlider.Get();
    if (!slider) return;
    // A fully faded slider is not shown: leave it.
    auto* rect = slider->Object().GetComponent<UI::UIRect>();
    if (!rect && slider->foreground) rect = slider->foreground.Get();
    if (rect && rect->FinalAlpha() <= 0.0f) return;
    auto local = PlayerManager::LocalPlayer();
    CarControl* control = local ? local->Get<CarControl>(PlayerRole::CarControl) : nullptr;
    if (!control) return;
    const float value = slider->Value();
    // A steerRaw of -1 aims at 1, 0 at 0.5 and 1 at 0. With changeRate 5 and a frame of 0.02 s the
    // step is a tenth of the gap, so 0.5 moves to 0.55 on the way to 1. The clamp keeps a long
    // frame from overshooting.
    slider->SetValue(value + ((1.0f - control->steerRaw) / 2.0f - value) * std::clamp(changeRate * Time::DeltaTime(), 0.0f, 1.0f));
    valueOld = slider->Value();
}
