#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/math/Color.h"

#include <string>
#include <vector>

namespace Platform {
class AudioSource;
namespace UI {
class Label;
}
} // namespace Platform

class UILabelPunch;

// A label that counts toward its target with critically damped smoothing in unscaled time,
// giving feedback that grows with the counting speed: a ticking sound rising in pitch and
// volume, a colour from the start colour through green to red, and a swelling scale.
class UINumber : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UINumber)
    UINumber() = default;
    UINumber(const UINumber&) = default;

    bool enable = true;
    std::vector<Platform::Ref<Platform::UI::Label>> numberLabel; // own label when empty
    std::string prefix, suffix;
    float number = 0.0f;
    float numberTarget = 0.0f;
    float numberVelocity = 0.0f;
    float numberVelocityMin = 10.0f;
    float numberVelocityMax = 1000.0f;
    float numberUpdateTime = 0.0f;
    float numberUpdateTimeMin = 0.2f;
    float numberUpdateTimeMax = 0.5f;
    float numberUpdateRate = 1000.0f;
    bool _numberUpdated = true;

    float feedbackIncreaseRate = 3.0f;
    float feedbackDecreaseRate = 1.0f;
    float feedback = 0.0f;
    float feedbackTarget = 0.0f;
    bool feedbackUpdated = false;

    bool enableFeebackAudio = true;
    Platform::Ref<Platform::AudioSource> feedbackAudio; // own source when unset
    bool feedbackAudioOverlap = false;
    float feedbackAudioTimeThreshold = 0.05f;
    float feedbackAudioScoreThreshold = 5.0f;
    float feedbackAudioTimeLastPlayed = 0.0f;
    float feedbackAudioScoreLastPlayed = 0.0f;
    float feedbackAudioMinVolume = 0.05f;
    float feedbackAudioMaxVolume = 0.2f;
    float feedbackAudioMinPitch = 1.0f;
    float feedbackAudioMaxPitch = 2.0f;
    float feedbackAudioPitchVariation = 0.0f;

    bool enableFeebackScale = true;
    float feedbackScale = 0.0f;
    float feedbackScaleMax = 1.2f;

    bool enableFeebackColor = true;
    Platform::Color feedbackColorStart = Platform::Color::White();
    Platform::Color feedbackColorLow{0.0f, 1.0f, 0.0f, 1.0f};
    Platform::Color feedbackColorHigh{1.0f, 0.0f, 0.0f, 1.0f};
    float feedbackHighColorStart = 0.8f;

    Platform::Ref<UILabelPunch> uILabelPunch;
    // Raised when the number reaches its target; Reset drops every listener.
    Platform::Event<> onFinish;

    bool IsUpdating() const { return _numberUpdated; }

    void Add(float value);
    void Add(float value, bool punch);
    void Set(float value) { Set(value, false); }
    // A lower value, or instant, jumps there without a callback.
    void Set(float value, bool instant);
    void Reset();
    // Jumps to the target; does not raise onFinish itself.
    void Finish();
    std::string GetString(float value) const;
    void Punch(float value);

    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    void UpdateText(const std::string& text);
    void UpdateColor(const Platform::Color& color);
    void UpdateScale(float scale);
    void ResetFeedback();
    void PlayAudioFeedback();
    void ResetPunch();
    float UpdateTimeFor(float change) const;
};
