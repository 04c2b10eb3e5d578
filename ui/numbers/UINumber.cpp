#include "ui/numbers/UINumber.h"

#include "core/HelperMethods.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/math/Random.h"
#include "platform/math/Scalar.h"
#include "platform/ui/Label.h"
#include "ui/numbers/UILabelPunch.h"

using namespace Platform;

float UINumber::UpdateTimeFor(float change) const
{
    return Clamp(change / numberUpdateRate, numberUpdateTimeMin, numberUpdateTimeMax);
}

void UINumber::Add(float value)
{
    if (value == 0.0f) return;
    numberTarget += value;
    numberUpdateTime = UpdateTimeFor(value);
}

void UINumber::Add(float value, bool punch)
{
    Add(value);
    if (punch) Punch(value);
}

void UINumber::Set(float value, bool instant)
{
    if (value == number) return;
    if (value < number || instant) {
        number = numberTarget = value;
        UpdateText(GetString(number));
        return;
    }
    numberTarget = value;
    numberUpdateTime = UpdateTimeFor(value - number);
}

void UINumber::Reset()
{
    number = numberTarget = 0.0f;
    feedbackAudioTimeLastPlayed = 0.0f;
    feedbackAudioScoreLastPlayed = 0.0f;
    UpdateText(GetString(0.0f));
    ResetFeedback();
    onFinish.Clear();
    ResetPunch();
}

void UINumber::Finish()
{
    feedbackAudioTimeLastPlayed = 0.0f;
    feedbackAudioScoreLastPlayed = 0.0f;
    number = numberTarget;
    UpdateText(GetString(number));
    ResetFeedback();
    ResetPunch();
}

std::string UINumber::GetString(float value) const { return prefix + HelperMethods::FloatToCurrency(value) + suffix; }

void UINumber::Punch(float value)
{
    UILabelPunch* punch = uILabelPunch.Get();
    UI::Label* first = numberLabel.empty() ? nullptr : numberLabel.front().Get();
    if (punch && first) punch->Punch(GetString(value), first->GetColor());
}

void UINumber::ResetPunch()
{
    if (UILabelPunch* punch = uILabelPunch.Get()) punch->ResetUILabelPunch();
}

void UINumber::OnStart()
{
    if (numberLabel.empty()) {
        if (auto* own = GetComponent<UI::Label>()) {
            numberLabel.emplace_back(own);
            feedbackColorStart = own->GetColor();
        } else {
            Log::Warning("[UINumber] No label to show the number on '" + Object().Name() + "'.", &Object());
            enable = false;
        }
    }
    if (!feedbackAudio) {
        feedbackAudio = Ref<AudioSource>(GetComponent<AudioSource>());
        if (!feedbackAudio) enableFeebackAudio = false;
    }
}

void UINumber::OnUpdate()
{
    if (!enable) return;
    float dt = Time::UnscaledDeltaTime();
    if (!Approximately(number, numberTarget)) {
        numberVelocity = std::max(numberVelocity, numberVelocityMin);
        number = SmoothDamp(number, numberTarget, numberVelocity, numberUpdateTime, dt);
        UpdateText(GetString(number));
        feedbackTarget = HelperMethods::Remap(numberVelocity, numberVelocityMin, numberVelocityMax, 0.0f, 1.0f, true);
        _numberUpdated = true;
    } else if (_numberUpdated) {
        _numberUpdated = false;
        feedbackTarget = 0.0f;
        number = numberTarget;
        UpdateText(GetString(number));
        onFinish.Raise();
    }

    if (feedbackTarget > 0.0f || feedback > 0.01f) {
        float rate = feedbackTarget > feedback ? feedbackIncreaseRate : feedbackDecreaseRate;
        feedback += (feedbackTarget - feedback) * Clamp01(rate * dt);
        float level = Clamp01(feedback);
        if (enableFeebackAudio) {
            if (AudioSource* source = feedbackAudio.Get()) {
                float variation = feedbackAudioPitchVariation != 0.0f
                                      ? Random::Engine().Range(-feedbackAudioPitchVariation, feedbackAudioPitchVariation)
                                      : 0.0f;
                float pitch = Lerp(feedbackAudioMinPitch, feedbackAudioMaxPitch, level) + variation;
                source->pitch = Clamp(pitch, 0.1f, 5.0f);
                source->volume = Lerp(feedbackAudioMinVolume, feedbackAudioMaxVolume, level);
                float now = static_cast<float>(Time::RealtimeSinceStartup());
                if (number - feedbackAudioScoreLastPlayed >= feedbackAudioScoreThreshold &&
                    now - feedbackAudioTimeLastPlayed > feedbackAudioTimeThreshold &&
                    (feedbackAudioOverlap || !source->IsPlaying()))
                    PlayAudioFeedback();
            }
        }
        if (enableFeebackColor) {
            Color color;
            if (feedback < feedbackHighColorStart)
                color = Color::Lerp(feedbackColorStart, feedbackColorLow, Clamp01(feedback / feedbackHighColorStart));
            else
                color = Color::Lerp(feedbackColorLow, feedbackColorHigh,
                                    Clamp01(HelperMethods::Remap(feedback, feedbackHighColorStart, 1.0f, 0.0f, 1.0f)));
            UpdateColor(color);
        }
        if (enableFeebackScale) {
            feedbackScale = SmoothStep(1.0f, feedbackScaleMax, level);
            UpdateScale(feedbackScale);
        }
        feedbackUpdated = true;
    } else if (feedbackUpdated) {
        feedbackUpdated = false;
        ResetFeedback();
    }
}

void UINumber::OnDisable() { Finish(); }

void UINumber::UpdateText(const std::string& text)
{
    for (const auto& label : numberLabel)
        if (UI::Label* l = label.Get()) l->SetText(text);
}

void UINumber::UpdateColor(const Color& color)
{
    for (const auto& label : numberLabel)
        if (UI::Label* l = label.Get()) l->SetColor(color);
}

void UINumber::UpdateScale(float scale)
{
    for (const auto& label : numberLabel)
        if (UI::Label* l = label.Get()) l->GetTransform().SetLocalScale(Vec3(scale, scale, scale));
}

void UINumber::ResetFeedback()
{
    feedback = 0.0f;
    if (enableFeebackColor) UpdateColor(feedbackColorStart);
    if (enableFeebackScale) UpdateScale(1.0f);
}

void UINumber::PlayAudioFeedback()
{
    AudioSource* source = feedbackAudio.Get();
    if (!source) return;
    source->Play();
    feedbackAudioTimeLastPlayed = static_cast<float>(Time::RealtimeSinceStartup());
    feedbackAudioScoreLastPlayed = number;
}

void UINumber::RemapReferences(const CloneMap& map)
{
    for (auto& l : numberLabel) l = map.Remap(l);
    feedbackAudio = map.Remap(feedbackAudio);
    uILabelPunch = map.Remap(uILabelPunch);
}
