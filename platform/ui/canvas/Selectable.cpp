/*
 * Decides whether a control accepts input and keeps a slider's value within its range, raising
 * onValueChanged only for real changes.
 */
#include "platform/ui/canvas/Selectable.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/canvas/CanvasGroup.h"

#include <algorithm>
#include <cmath>

namespace Platform::UI {

bool Selectable::IsInteractable() const
{
    return interactable && IsActiveAndEnabled() && CanvasGroup::GroupsAllowInteraction(Object());
}

void Selectable::RemapReferences(const CloneMap& map)
{
    navigation.selectOnUp = map.Remap(navigation.selectOnUp);
    navigation.selectOnDown = map.Remap(navigation.selectOnDown);
    navigation.selectOnLeft = map.Remap(navigation.selectOnLeft);
    navigation.selectOnRight = map.Remap(navigation.selectOnRight);
}

float CanvasSlider::NormalizedValue() const
{
    // An empty range reads as 0 instead of dividing by zero.
    return maxValue == minValue ? 0.0f : (m_value - minValue) / (maxValue - minValue);
}

void CanvasSlider::Set(float value, bool notify)
{
    // Ordered first because std::clamp needs low <= high, and the limits may be given reversed.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    float v = std::clamp(value, lo, hi);
    if (wholeNumbers) v = std::round(v);
    // Compared after rounding: with whole numbers, 3.2 on a slider at 3 raises nothing.
    if (v == m_value) return;
    m_value = v;
    if (notify) onValueChanged.Raise(v);
}

} // namespace Platform::UI
