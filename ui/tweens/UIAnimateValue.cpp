/*
 * Receives animated values by property name and rewrites the label from OnUpdate when Time or
 * Multiplier has changed since the last update.
 */
#include "ui/tweens/UIAnimateValue.h"

#include "core/HelperMethods.h"
#include "platform/engine/CloneMap.h"
#include "platform/math/Scalar.h"
#include "platform/ui/Label.h"

using namespace Platform;

bool UIAnimateValue::SetAnimatedFloat(std::string_view property, float value)
{
    // Names are matched exactly, and unknown ones return false.
    if (property == "Time") Time = value;
    else if (property == "Multiplier") Multiplier = value;
    else if (property == "TargetValue") TargetValue = value;
    else return false;
    return true;
}

void UIAnimateValue::OnEnable()
{
    if (Label) Label->SetText(Prefix + HelperMethods::FloatToCurrency(0.0f));
    Time = 0.0f;
    _timeOld = 0.0f;
}

void UIAnimateValue::OnUpdate()
{
    if (Time == _timeOld && Multiplier == _multiplierOld) return;
    // Time is clamped: a target of 200 shows 50 at 0.25 and stays at 200 beyond 1.
    if (Label) Label->SetText(Prefix + HelperMethods::FloatToCurrency(TargetValue * Clamp01(Time)));
    _timeOld = Time;
    _multiplierOld = Multiplier;
}

void UIAnimateValue::RemapReferences(const CloneMap& map) { Label = map.Remap(Label); }
