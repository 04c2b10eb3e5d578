/*
 * Blends a progress bar's value between `from` and `to` on each tween update and can lay out the
 * enclosing table afterwards. Bar and table are looked up on first use and kept.
 */
#include "ui/tweens/TweenProgressBarValue.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Table.h"

using namespace Platform;

UI::ProgressBar* TweenProgressBarValue::Bar()
{
    if (!_uipProgressBar) _uipProgressBar = Ref<UI::ProgressBar>(GetComponent<UI::ProgressBar>());
    return _uipProgressBar.Get();
}

float TweenProgressBarValue::Value()
{
    UI::ProgressBar* bar = Bar();
    return bar ? bar->Value() : 0.0f;
}

void TweenProgressBarValue::SetValue(float value)
{
    if (UI::ProgressBar* bar = Bar()) bar->SetValue(value);
}

void TweenProgressBarValue::OnTweenUpdate(float factor, bool)
{
    // Halfway from 0.2 to 0.8 gives 0.5; the factor is not clamped here.
    SetValue(from * (1.0f - factor) + to * factor);
    if (!updateTable) return;
    if (!mTable) mTable = Ref<UI::Table>(Object().GetComponentInParent<UI::Table>(true));
    // Finding no table clears updateTable, so the parent search is not repeated on each update.
    if (UI::Table* table = mTable.Get()) table->Reposition();
    else updateTable = false;
}

TweenProgressBarValue* TweenProgressBarValue::Begin(SceneObject& object, float duration, float target)
{
    auto* tween = Tween::Begin<TweenProgressBarValue>(object, duration);
    if (!tween) return nullptr;
    tween->from = tween->Value();
    tween->to = target;
    tween->FinishBegin();
    return tween;
}
