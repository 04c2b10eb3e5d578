#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Easing.h"

namespace Platform::UI {
class Label;
class ProgressBar;
class Widget;
} // namespace Platform::UI

// The player's level, the next level, the reputation earned in the level against what it needs
// and a bar; SetReputation animates up to a new reputation, filling the bar, stepping the level
// with a short fade and counting the earned amount. Levels passed on the way fill to their own
// span (earned shown as span/span), so the bar always reaches its end before the level steps.
class UIReputationSummary : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UIReputationSummary)
    UIReputationSummary() = default;
    UIReputationSummary(const UIReputationSummary& o)
        : Platform::Component(), repLevelUILabel(o.repLevelUILabel), repLevelNextUILabel(o.repLevelNextUILabel),
          repEarnedUILabelFront(o.repEarnedUILabelFront), repEarnedUILabelBack(o.repEarnedUILabelBack),
          repUIProgressBar(o.repUIProgressBar), fadeUIWidget(o.fadeUIWidget), uIProgressBarMin(o.uIProgressBarMin),
          animationDuration(o.animationDuration) {}

    Platform::Ref<Platform::UI::Label> repLevelUILabel, repLevelNextUILabel, repEarnedUILabelFront, repEarnedUILabelBack;
    Platform::Ref<Platform::UI::ProgressBar> repUIProgressBar;
    Platform::Ref<Platform::UI::Widget> fadeUIWidget;
    float uIProgressBarMin = 0.01f;
    float animationDuration = 3.0f;
    float progress = 0, duration = 0, progressTarget = 0;
    float currentRep = 0;
    int currentRepLevel = 0;
    float currentRepEarned = 0, currentRepNeeded = 0;
    bool updatingRepLevel = false, updatingRepEarned = false;
    bool test = false;
    float testRep = 0;
    int levelSteps = 0; // level steps run (each with its fade out and in)

    void Initilize();
    void SetReputation(float rep);
    void SetRepLevelText(int level);
    void SetRepEarnedText(float earned, float needed);
    float BarValue() const;

    void OnStart() override { Initilize(); }
    void OnUpdate() override;

private:
    void SetBar(float value);
    Platform::Routine Refresh(int level, float earned, float needed);
    Platform::Routine Earned(float target, Platform::UI::TweenMethod easing);
    Platform::Routine LevelStep();
    Platform::Routine Fade(float from, float to);
    Platform::RoutineHandle m_refresh;
    float m_bar = 0;
};
