/*
 * Runs several tweens as one play with a single completion. Both directions go through Play, which
 * ends any earlier play before starting the coroutine; the coroutine subscribes to each tween,
 * starts it and compares m_finished with the number started at the end of each frame. Stopping,
 * finishing and destruction all drop the subscriptions.
 */
#include "ui/tweens/UITweenGroup.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/ui/Tween.h"

using namespace Platform;

void UITweenGroup::OnCreate()
{
    for (const auto& tween : Tweeners)
        if (UI::Tween* t = tween.Get()) t->SetEnabled(false);
}

void UITweenGroup::PlayAllForward(std::function<void()> onComplete) { Play(true, std::move(onComplete)); }

void UITweenGroup::PlayAllBackwards(std::function<void()> onComplete) { Play(false, std::move(onComplete)); }

void UITweenGroup::PlayForwardThenBackwards(std::function<void()> onComplete)
{
    if (_isBusy) {
        Log::Error("UITweenGroup: Busy playing already. Can't play right now.", &Object());
        return;
    }
    // The backward play starts from the forward play's completion, so a Cancel during the forward
    // half also drops the backward half and onComplete.
    PlayAllForward([this, onComplete = std::move(onComplete)] { PlayAllBackwards(onComplete); });
}

void UITweenGroup::Cancel()
{
    StopPlay();
    for (const auto& tween : Tweeners)
        if (UI::Tween* t = tween.Get()) {
            t->SetEnabled(false);
            t->ResetToBeginning();
        }
}

void UITweenGroup::OnDisable() { StopPlay(); }

void UITweenGroup::OnDestroy() { RemoveListeners(); }

void UITweenGroup::StopPlay()
{
    if (m_routine) StopRoutine(m_routine);
    m_routine = {};
    RemoveListeners();
    _isBusy = false;
}

void UITweenGroup::Play(bool forward, std::function<void()> onComplete)
{
    StopPlay();
    m_routine = StartRoutine(PlayRoutine(forward, std::move(onComplete)));
}

Routine UITweenGroup::PlayRoutine(bool forward, std::function<void()> onComplete)
{
    _isBusy = true;
    m_finished = 0;
    int count = 0;
    for (const auto& tween : Tweeners) {
        UI::Tween* t = tween.Get();
        // An empty reference isn't counted, since it could never report a finish and the wait
        // would not end.
        if (!t) continue;
        ++count;
        t->onFinished.Subscribe(this, [this] { ++m_finished; });
        // Remembered separately so RemoveListeners finds the subscribed tweens even if Tweeners is
        // edited during the play.
        m_listening.push_back(tween);
        // Played, reset and played again, so it restarts from the start of that direction.
        t->Play(forward);
        t->ResetToBeginning();
        t->Play(forward);
    }
    while (true) {
        // With nothing to play, count is 0 and the completion still comes, at the end of the
        // frame.
        co_await Wait::EndOfFrame();
        if (m_finished >= count) break;
    }
    RemoveListeners();
    _isBusy = false;
    // Cleared first: the completion may start the next play.
    m_routine = {};
    if (onComplete) onComplete();
}

void UITweenGroup::RemoveListeners()
{
    for (const auto& tween : m_listening)
        if (UI::Tween* t = tween.Get()) t->onFinished.Unsubscribe(this);
    m_listening.clear();
}

void UITweenGroup::RemapReferences(const CloneMap& map)
{
    for (auto& t : Tweeners) t = map.Remap(t);
}
