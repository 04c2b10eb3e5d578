#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

#include <functional>
#include <vector>

namespace Platform::UI {
class Tween;
}

// Plays a list of tweens together and reports once, at the end of the frame in which the last
// of them finished.
class UITweenGroup : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UITweenGroup)
    UITweenGroup() = default;
    UITweenGroup(const UITweenGroup& other) : Component(other), Tweeners(other.Tweeners) {}

    std::vector<Platform::Ref<Platform::UI::Tween>> Tweeners;
    bool _isBusy = false;

    // Each restarts every tween from its start in that direction; a play already running is
    // dropped with its completion.
    void PlayAllForward(std::function<void()> onComplete = {});
    void PlayAllBackwards(std::function<void()> onComplete = {});
    // Refused with an error while a play runs.
    void PlayForwardThenBackwards(std::function<void()> onComplete = {});
    void Cancel();

    void OnCreate() override;
    void OnDisable() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    void Play(bool forward, std::function<void()> onComplete);
    Platform::Routine PlayRoutine(bool forward, std::function<void()> onComplete);
    void StopPlay();
    void RemoveListeners();

    std::vector<Platform::Ref<Platform::UI::Tween>> m_listening;
    int m_finished = 0;
    Platform::RoutineHandle m_routine;
};
