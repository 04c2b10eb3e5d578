/*
 * Turns each factor from the Tween base into a value, stores it, then passes it to the optional
 * callback. Begin sets range and callback before FinishBegin, and returns null without a tween.
 */
#include "platform/ui/FactorTween.h"

#include "platform/math/Scalar.h"

namespace Platform::UI {

void FactorTween::OnTweenUpdate(float factor, bool isFinished)
{
    m_value = LerpUnclamped(from, to, factor);
    if (onUpdate) onUpdate(m_value, isFinished);
}

FactorTween* FactorTween::Begin(SceneObject& object, float duration, float from, float to,
                                std::function<void(float, bool)> onUpdate)
{
    FactorTween* t = Tween::Begin<FactorTween>(object, duration);
    if (!t) return nullptr;
    t->from = from;
    t->to = to;
    t->onUpdate = std::move(onUpdate);
    t->FinishBegin();
    return t;
}

} // namespace Platform::UI
