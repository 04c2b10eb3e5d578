/*
 * Shows a reputation value as level labels, an earned/needed text and a bar, and animates them
 * upwards when the value grows. Initilize puts everything in place at once from the profile and
 * the level table; SetReputation then works out the target and starts Refresh as a routine.
 * Refresh awaits Earned to fill the bar and LevelStep to move on by one level, so the steps run
 * strictly one after another. They pass state through currentRepLevel, currentRepEarned and
 * currentRepNeeded, which hold what is on screen at that moment.
 */
#include "progression/ui/UIReputationSummary.h"

#include <cmath>
#include <string>

#include "platform/engine/Time.h"
#include "platform/math/Scalar.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Widget.h"
#include "profile/ProfileSave.h"
#include "progression/levels/RepLevelManager.h"

using Platform::UI::TweenMethod;

namespace {

constexpr float kFadeTime = 0.2f;

// The span of a level (levels from 1) as the level table gives it.
float SpanOfLevel(const RepLevelManager& levels, int level) {
    // The table is indexed from 0, so level 3 reads entry 2. A level outside the table gives 0,
    // which Earned takes as a bar that fills at once.
    const auto& t = levels._iTotalRepLevelsNeeded;
    if (level < 1 || static_cast<std::size_t>(level) > t.size()) return 0.0f;
    return levels.GetRepInLevel(static_cast<float>(t[static_cast<std::size_t>(level - 1)]));
}

} // namespace

// m_bar stands in when no progress bar is assigned, so the animation still has a value to start
// from and to derive the earned amount from.
float UIReputationSummary::BarValue() const { return repUIProgressBar ? repUIProgressBar->Value() : m_bar; }

void UIReputationSummary::SetBar(float value) {
    m_bar = value;
    if (repUIProgressBar) repUIProgressBar->SetValue(value);
}

// With a level that starts at 500 and spans 200, a reputation of 550 gives 50 earned, the text
// "50/200" and a bar at 0.25. Without a level table the level and the span are 0, and the bar
// stays empty instead of dividing by zero.
void UIReputationSummary::Initilize() {
    const auto& profile = ProfileSave::Live();
    currentRep = profile ? profile->GetPlayerRep() : 0.0f;
    const RepLevelManager* levels = RepLevelManager::Instance();
    currentRepLevel = levels ? levels->GetLevelFromRep(currentRep) : 0;
    currentRepEarned = currentRep - (levels ? levels->GetMinRepForLevelFromRep(currentRep) : 0.0f);
    currentRepNeeded = levels ? levels->GetRepInLevel(currentRep) : 0.0f;
    SetBar(currentRepNeeded > 0 ? currentRepEarned / currentRepNeeded : 0.0f);
    SetRepLevelText(currentRepLevel);
    SetRepEarnedText(currentRepEarned, currentRepNeeded);
}

void UIReputationSummary::SetRepLevelText(int level) {
    if (repLevelUILabel) repLevelUILabel->SetText(std::to_string(level));
    if (repLevelNextUILabel) repLevelNextUILabel->SetText(std::to_string(level + 1));
}

void UIReputationSummary::SetRepEarnedText(float earned, float needed) {
    const std::string text =
        std::to_string(Platform::RoundToInt(earned)) + "/" + std::to_string(Platform::RoundToInt(needed));
    if (repEarnedUILabelFront) repEarnedUILabelFront->SetText(text);
    if (repEarnedUILabelBack) repEarnedUILabelBack->SetText(text);
}

// Setting test plays the animation to testRep once; the flag is cleared first so that the next
// frame does not start it again.
void UIReputationSummary::OnUpdate() {
    if (!test) return;
    test = false;
    SetReputation(testRep);
}

void UIReputationSummary::SetReputation(float rep) {
    if (rep == currentRep) return;
    const RepLevelManager* levels = RepLevelManager::Instance();
    if (!levels) return;
    const int level = levels->GetLevelFromRep(rep);
    const float earned = rep - levels->GetMinRepForLevelFromRep(rep);
    const float needed = levels->GetRepInLevel(rep);
    if (level > currentRepLevel || earned > currentRepEarned) {
        // Two running Refresh routines would both write the bar and the current values, so the
        // earlier one is stopped before the new one starts.
        if (m_refresh) m_refresh.Stop();
        m_refresh = StartRoutine(Refresh(level, earned, needed));
    }
}

Platform::Routine UIReputationSummary::Refresh(int level, float earned, float needed) {
    if (level == currentRepLevel) {
        currentRepNeeded = needed;
        co_await Earned(earned, TweenMethod::EaseInOut);
        co_return;
    }
    // Going from level 2 to 4 fills level 2, steps, fills level 3, steps, and leaves the loop on
    // level 4 with 0 earned.
    while (currentRepLevel < level) {
        // A level passed on the way fills to its own span.
        co_await Earned(currentRepNeeded, TweenMethod::Linear);
        co_await LevelStep();
    }
    currentRepNeeded = needed;
    // A reputation exactly on the level's threshold has 0 earned, which the last step already
    // shows, so there is no final fill.
    if (currentRepEarned != earned) co_await Earned(earned, TweenMethod::EaseOut);
}

Platform::Routine UIReputationSummary::Earned(float target, TweenMethod easing) {
    updatingRepEarned = true;
    const float needed = currentRepNeeded;
    progress = needed > 0 ? target / needed : 1.0f;
    // With an animationDuration of 3, filling to the end from 25 of 100 takes 3 * 0.75 = 2.25
    // seconds, while a target of 75 of 100 takes 3 * 0.25 = 0.75. A span of 0 takes no time, so
    // the loop is skipped and the bar goes straight to full.
    duration = needed <= 0 ? 0.0f
               : target == needed ? animationDuration * (1.0f - currentRepEarned / needed)
                                  : animationDuration * (1.0f - target / needed);
    duration = std::max(duration, 0.0f);
    // Starting from the bar as it stands lets a fill that replaces a stopped one carry on without
    // a jump.
    const float from = BarValue();
    progressTarget = progress;
    for (float t = 0; t < duration;) {
        co_await Platform::Wait::NextFrame();
        t += Platform::Time::DeltaTime();
        const float f = Platform::UI::Ease(easing, std::min(t / duration, 1.0f));
        SetBar(from + (progress - from) * f);
        currentRepEarned = BarValue() * needed;
        SetRepEarnedText(currentRepEarned, needed);
    }
    // The exact target is written after the loop, so rounding in the per-frame values does not
    // carry over into the next fill.
    SetBar(progress);
    currentRepEarned = target;
    SetRepEarnedText(currentRepEarned, needed);
    updatingRepEarned = false;
}

Platform::Routine UIReputationSummary::Fade(float from, float to) {
    for (float t = 0; t < kFadeTime;) {
        co_await Platform::Wait::NextFrame();
        t += Platform::Time::DeltaTime();
        const float f = Platform::UI::Ease(TweenMethod::EaseInOut, std::min(t / kFadeTime, 1.0f));
        if (fadeUIWidget) fadeUIWidget->SetAlpha(from + (to - from) * f);
    }
    if (fadeUIWidget) fadeUIWidget->SetAlpha(to);
}

Platform::Routine UIReputationSummary::LevelStep() {
    updatingRepLevel = true;
    // The level, the text and the bar change between the two fades, while fadeUIWidget is at alpha
    // 0. The level is raised before its span is looked up, because the next fill runs against the
    // new level's span.
    co_await Fade(1.0f, 0.0f);
    ++currentRepLevel;
    ++levelSteps;
    SetRepLevelText(currentRepLevel);
    currentRepEarned = 0;
    const RepLevelManager* levels = RepLevelManager::Instance();
    currentRepNeeded = levels ? SpanOfLevel(*levels, currentRepLevel) : 0.0f;
    SetRepEarnedText(currentRepEarned, currentRepNeeded);
    SetBar(0);
    co_await Fade(0.0f, 1.0f);
    updatingRepLevel = false;
}
