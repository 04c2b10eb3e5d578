#pragma once

#include "platform/engine/Ref.h"
#include "platform/ui/Easing.h"
#include "platform/ui/Widget.h"

// A blinking warning light of the car meters: which widget blinks, how, and between what.
struct UIWarning {
    UIWarning(Platform::UI::Widget* widget, Platform::UI::TweenMethod method, float on, float off, float blinkInterval)
        : uIWidget(widget), tweenMethod(method), onAlpha(on), offAlpha(off), interval(blinkInterval)
    {
    }

    Platform::Ref<Platform::UI::Widget> uIWidget;
    Platform::UI::TweenMethod tweenMethod;
    float onAlpha;
    float offAlpha;
    float interval;
};
