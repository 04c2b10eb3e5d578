#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/math/Curve.h"
#include "platform/ui/Easing.h"
#include "platform/ui/ObjectMessage.h"

#include <optional>
#include <string>
#include <vector>

namespace Platform::UI {

enum class TweenStyle { Once, Loop, PingPong };
enum class TweenDirection { Reverse = -1, Toggle = 0, Forward = 1 };

// Base of the value tweens: moves a factor from 0 to 1 (or back) over `duration` seconds after
// `delay`, eases it and hands it to OnTweenUpdate. Runs on unscaled time unless told otherwise,
// so tweens keep moving while the game is paused.
class Tween : public Component {
public:
    TweenMethod method = TweenMethod::Linear;
    TweenStyle style = TweenStyle::Once;
    // Applied to the eased factor when set.
    std::optional<Curve> animationCurve;
    bool ignoreTimeScale = true;
    bool steeperCurves = false;
    float delay = 0.0f;
    float duration = 1.0f;
    int tweenGroup = 0;

    // Raised once in the frame a Once tween reaches its end, after it disabled itself.
    Event<> onFinished;
    // Finished listeners kept as data (they survive copying a template).
    std::vector<ObjectMessage> finishedMessages;

    float TweenFactor() const { return m_factor; }
    void SetTweenFactor(float factor);
    TweenDirection Direction() const { return m_amountPerDelta < 0.0f ? TweenDirection::Reverse : TweenDirection::Forward; }
    float AmountPerDelta() const;

    void Play(bool forward);
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    void Toggle();
    // Back to the start of the current direction; the delay applies again.
    void ResetToBeginning();
    // Applies the value for a raw factor.
    void Sample(float factor, bool isFinished);

    // The tween whose finished listeners are running, else null.
    static Tween* Current();

    void RemapReferences(const CloneMap& map) override;
    void OnUpdate() override;

    // Takes or adds a tween of type T on the object and restarts it from its beginning:
    // forward, Once, linear, no delay, no curve, unscaled time. A duration of 0 or less jumps to
    // the end at once and leaves the tween disabled.
    template <class T>
    static T* Begin(SceneObject& object, float duration)
    {
        T* tween = object.GetComponent<T>();
        if (!tween) tween = object.AddComponent<T>().get();
        if (!tween) return nullptr;
        tween->Restart(duration);
        return tween;
    }

protected:
    Tween() = default;
    Tween(const Tween&) = default;
    virtual void OnTweenUpdate(float factor, bool isFinished) = 0;
    // Finishes a Begin: snaps to the end for non-positive durations, else enables.
    void FinishBegin();

private:
    void Restart(float duration);
    void Finish();

    float m_factor = 0.0f;
    float m_amountPerDelta = 1.0f; // sign only; the size comes from the duration
    bool m_started = false;
    double m_startTime = 0.0;
};

} // namespace Platform::UI
