/*
 * Swaps two objects by flattening one on the y axis and then growing the other, in a coroutine
 * timed in real seconds. TransitionInProgress guards the whole sequence: it blocks a second toggle
 * and tells OnDisable that a half-done flip has to be finished by hand. A small click handler
 * drives the toggle.
 */
#include "ui/tweens/UITweenToggle.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/BoxCollider2D.h"
#include "platform/ui/EventCamera.h"
#include "platform/ui/TransformTweens.h"

using namespace Platform;

namespace {

void SetCollider(SceneObject* object, bool enabled)
{
    if (!object) return;
    if (auto* box = object->GetComponent<UI::BoxCollider2D>()) box->SetEnabled(enabled);
}

void Squash(SceneObject* object, float duration, const Vec3& scale)
{
    if (!object) return;
    if (UI::ScaleTween* tween = UI::ScaleTween::Begin(*object, duration, scale)) tween->method = UI::TweenMethod::EaseInOut;
}

} // namespace

void UITweenToggle::Toggle()
{
    if (TransitionInProgress) return;
    m_flip = StartRoutine(Flip());
}

Routine UITweenToggle::Flip()
{
    TransitionInProgress = true;
    // With FlipFlop false, A hides, B shows and the flag turns true, so the next toggle brings A
    // back.
    m_hiding = FlipFlop ? ObjectB : ObjectA;
    m_showing = FlipFlop ? ObjectA : ObjectB;
    FlipFlop = !FlipFlop;
    // Off before the squash, so the object leaving can't be clicked while it shrinks.
    SetCollider(m_hiding.Get(), false);
    Squash(m_hiding.Get(), Duration, Vec3(1.0f, 0.0f, 1.0f));
    co_await Wait::RealSeconds(Duration);
    Squash(m_showing.Get(), Duration, Vec3::One());
    co_await Wait::RealSeconds(Duration);
    SetCollider(m_showing.Get(), true);
    TransitionInProgress = false;
}

void UITweenToggle::OnDisable()
{
    if (!TransitionInProgress) return;
    if (m_flip) StopRoutine(m_flip);
    // The tweens are switched off before the scales are set, or a running one could overwrite the
    // final values.
    for (SceneObject* object : {m_hiding.Get(), m_showing.Get()})
        if (object)
            if (auto* tween = object->GetComponent<UI::ScaleTween>()) tween->SetEnabled(false);
    if (SceneObject* hiding = m_hiding.Get()) hiding->GetTransform().SetLocalScale(Vec3(1.0f, 0.0f, 1.0f));
    if (SceneObject* showing = m_showing.Get()) showing->GetTransform().SetLocalScale(Vec3::One());
    SetCollider(m_showing.Get(), true);
    TransitionInProgress = false;
}

void UITweenToggle::RemapReferences(const CloneMap& map)
{
    ObjectA = map.Remap(ObjectA);
    ObjectB = map.Remap(ObjectB);
}

void UIToggleTweenOnClick::OnPress(bool pressed)
{
    // Letting go after sliding off the object does nothing.
    if (pressed || UI::EventCamera::HoveredObject() != &Object()) return;
    if (UITweenToggle* toggle = TweenToggle.Get()) toggle->Toggle();
}

void UIToggleTweenOnClick::RemapReferences(const CloneMap& map) { TweenToggle = map.Remap(TweenToggle); }
