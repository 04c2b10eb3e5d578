/*
 * Drives a sprite's fill from `from` to `to` as the tween advances, with Begin starting from the
 * fill the sprite has at that moment.
 */
#include "ui/tweens/TweenSpriteFill.h"

#include "platform/engine/SceneObject.h"
#include "platform/math/Scalar.h"
#include "platform/ui/Sprite.h"

using namespace Platform;

UI::Sprite* TweenSpriteFill::Target()
{
    // An empty reference is looked up again on each call, even once mCached is set.
    if (!mCached || !_UISprite) {
        _UISprite = Ref<UI::Sprite>(GetComponent<UI::Sprite>());
        mCached = true;
    }
    return _UISprite.Get();
}

float TweenSpriteFill::Value()
{
    UI::Sprite* sprite = Target();
    return sprite ? sprite->FillAmount() : 0.0f;
}

void TweenSpriteFill::SetValue(float fill)
{
    if (UI::Sprite* sprite = Target()) sprite->SetFillAmount(fill);
}

// Clamping stops overshoot: 0.2 to 0.8 at factor 1.2 gives 0.8, not 0.92.
void TweenSpriteFill::OnTweenUpdate(float factor, bool) { SetValue(from + Clamp01(factor) * (to - from)); }

TweenSpriteFill* TweenSpriteFill::Begin(SceneObject& object, float duration, float fill)
{
    auto* tween = Tween::Begin<TweenSpriteFill>(object, duration);
    if (!tween) return nullptr;
    tween->from = tween->Value();
    tween->to = fill;
    tween->FinishBegin();
    return tween;
}
