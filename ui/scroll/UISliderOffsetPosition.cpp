/*
 * Slides a widget along one axis as a slider's value changes. The first enable looks up both
 * components and subscribes UpdatePosition to the slider; from then on each change event or enable
 * rewrites the widget's local position.
 */
#include "ui/scroll/UISliderOffsetPosition.h"

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Widget.h"

using namespace Platform;

void UISliderOffsetPosition::OnEnable() { UpdatePosition(); }

void UISliderOffsetPosition::UpdatePosition()
{
    if (!initialised) {
        // Set before the search, so a failed search is not repeated on a later enable.
        initialised = true;
        slider = Ref<UI::ProgressBar>(Object().GetComponentInParent<UI::ProgressBar>(true));
        widget = Ref<UI::Widget>(Object().GetComponentInParent<UI::Widget>(true));
        if (!slider || !widget) {
            Log::Warning("[UISliderOffsetPosition] No slider or widget found above '" + Object().Name() + "'.", &Object());
            SetEnabled(false);
            return;
        }
        position = widget->GetTransform().LocalPosition();
        slider->onChange.Subscribe(this, &UISliderOffsetPosition::UpdatePosition);
    }
    UI::ProgressBar* bar = slider.Get();
    UI::Widget* target = widget.Get();
    if (!bar || !target) return;
    // With PositionOffset 10, value 0.75 writes 10 * 0.25 * 2 = 5. The other two axes keep the
    // coordinates captured on the first run.
    position[static_cast<int>(PositionAxis)] = PositionOffset * (bar->Value() - 0.5f) * 2.0f;
    target->GetTransform().SetLocalPosition(position);
}

void UISliderOffsetPosition::OnDestroy()
{
    if (UI::ProgressBar* bar = slider.Get()) bar->onChange.Unsubscribe(this, &UISliderOffsetPosition::UpdatePosition);
}
