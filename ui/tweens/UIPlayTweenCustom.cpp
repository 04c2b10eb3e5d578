/*
 * Maps enable, press, release and click events to PlayTweens according to _playCondition, with the
 * derived classes doing the actual playing. Each derived class records its tweens' start and end
 * values in OnCreate, in lists that match the tween list index by index. The alpha and position
 * classes begin a new run toward a recorded value, while the scale class plays its tweens
 * directly. With _resetOnDisable, disabling restores the recorded starts.
 */
#include "ui/tweens/UIPlayTweenCustom.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/TransformTweens.h"
#include "platform/ui/WidgetTweens.h"

using namespace Platform;

void UIPlayTweenCustom::Inform(const std::string& text) const
{
    Log::Info("[" + TypeName() + "] " + text, &Object());
}

void UIPlayTweenCustom::OnEnable()
{
    if (debug) Inform("OnEnable");
    if (_playCondition == PlayTweenCondition::WhenEnabled) PlayTweens(false);
}

void UIPlayTweenCustom::OnDisable()
{
    if (debug) Inform("OnDisable");
    OnDisableHandler();
}

void UIPlayTweenCustom::OnClick()
{
    if (debug) Inform("OnClick");
    if (_playCondition == PlayTweenCondition::OnClick) PlayTweens(false);
}

void UIPlayTweenCustom::OnPress(bool pressed)
{
    if (debug) Inform(std::string("OnPress ") + (pressed ? "True" : "False"));
    // Only a release can play in reverse: with OnPressAndRelease and the reverse flag set,
    // pressing calls PlayTweens(false) and releasing calls PlayTweens(true).
    if (pressed) {
        if (_playCondition == PlayTweenCondition::OnPress || _playCondition == PlayTweenCondition::OnPressAndRelease)
            PlayTweens(false);
    } else if (_playCondition == PlayTweenCondition::OnPressRelease ||
               _playCondition == PlayTweenCondition::OnPressAndRelease) {
        PlayTweens(_playOnPressReleaseInReverse);
    }
}

namespace {

// The value a recorded list holds for index i (its tween's own value when short).
template <class T>
T At(const std::vector<T>& values, std::size_t i, const T& fallback)
{
    return i < values.size() ? values[i] : fallback;
}

} // namespace

void UIPlayTweenAlpha::OnCreate()
{
    // A clone copies the recorded lists too, so they are emptied before being filled again.
    _fromAlpha.clear();
    _toAlpha.clear();
    for (const auto& t : _tweenAlpha) {
        // An empty reference still gets an entry, or later indexes would no longer match
        // _tweenAlpha.
        _fromAlpha.push_back(t ? t->from : 1.0f);
        _toAlpha.push_back(t ? t->to : 1.0f);
    }
}

void UIPlayTweenAlpha::PlayTweens(bool reverse)
{
    for (std::size_t i = 0; i < _tweenAlpha.size(); ++i) {
        UI::AlphaTween* t = _tweenAlpha[i].Get();
        if (!t) continue;
        // Aims at the recorded ends, so later changes to t->from or t->to do not shift the target.
        UI::AlphaTween::Begin(t->Object(), t->duration, reverse ? At(_fromAlpha, i, t->from) : At(_toAlpha, i, t->to));
    }
}

void UIPlayTweenAlpha::OnDisableHandler()
{
    if (!_resetOnDisable) return;
    for (std::size_t i = 0; i < _tweenAlpha.size(); ++i)
        if (UI::AlphaTween* t = _tweenAlpha[i].Get()) t->SetValue(At(_fromAlpha, i, t->from));
}

void UIPlayTweenAlpha::RemapReferences(const CloneMap& map)
{
    for (auto& t : _tweenAlpha) t = map.Remap(t);
}

void UIPlayTweenPosition::OnCreate()
{
    _fromPosition.clear();
    _toPosition.clear();
    for (const auto& t : _tweenPosition) {
        _fromPosition.push_back(t ? t->from : Vec3::Zero());
        _toPosition.push_back(t ? t->to : Vec3::Zero());
    }
}

void UIPlayTweenPosition::PlayTweens(bool reverse)
{
    for (std::size_t i = 0; i < _tweenPosition.size(); ++i) {
        UI::PositionTween* t = _tweenPosition[i].Get();
        if (!t) continue;
        // worldSpace is passed on so the new run reads the recorded vector in the same space as
        // the tween.
        UI::PositionTween::Begin(t->Object(), t->duration,
                                 reverse ? At(_fromPosition, i, t->from) : At(_toPosition, i, t->to), t->worldSpace);
    }
}

void UIPlayTweenPosition::OnDisableHandler()
{
    if (!_resetOnDisable) return;
    for (std::size_t i = 0; i < _tweenPosition.size(); ++i)
        if (UI::PositionTween* t = _tweenPosition[i].Get()) t->SetValue(At(_fromPosition, i, t->from));
}

void UIPlayTweenPosition::RemapReferences(const CloneMap& map)
{
    for (auto& t : _tweenPosition) t = map.Remap(t);
}

void UIPlayTweenScale::OnCreate()
{
    _fromScale.clear();
    _toScale.clear();
    for (const auto& t : _tweenScale) {
        // Empty references record unit scale as filler; PlayTweens and the reset skip them.
        _fromScale.push_back(t ? t->from : Vec3::One());
        _toScale.push_back(t ? t->to : Vec3::One());
    }
}

void UIPlayTweenScale::PlayTweens(bool reverse)
{
    // Play takes a forward flag, hence the negation; the recorded ends are not used here.
    for (const auto& tween : _tweenScale)
        if (UI::ScaleTween* t = tween.Get()) t->Play(!reverse);
}

void UIPlayTweenScale::OnDisableHandler()
{
    if (!_resetOnDisable) return;
    for (std::size_t i = 0; i < _tweenScale.size(); ++i)
        if (UI::ScaleTween* t = _tweenScale[i].Get()) {
            // Rewinding comes first so that the recorded start scale has the last word over
            // t->from.
            t->ResetToBeginning();
            t->GetTransform().SetLocalScale(At(_fromScale, i, t->from));
        }
}

void UIPlayTweenScale::RemapReferences(const CloneMap& map)
{
    for (auto& t : _tweenScale) t = map.Remap(t);
}
