#pragma once

#include <array>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace Platform::UI {
class Widget;
}

// The race screen's information widgets, in this order.
enum class DrivingInfo : int {
    Reputation = 0,
    Score = 1,
    Rewards = 2,
    Tachometer = 3,
    PowerUpMeter = 4,
    Timer = 5,
    PauseButton = 6,
    CrowdMeter = 7,
    ChallengeInstructions = 8,
    DrivingCameraButton = 9,
};

// Shows or hides the race screen's information widgets by game mode when a race is set up, and
// fades them as the race states change. The rewards widget anchors the move alerts.
class UIDrivingInfoPanelManager : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UIDrivingInfoPanelManager)
    UIDrivingInfoPanelManager() = default;
    UIDrivingInfoPanelManager(const UIDrivingInfoPanelManager&) = default;

    static constexpr int kCount = 10;
    static UIDrivingInfoPanelManager* Instance();

    Platform::Ref<Platform::UI::Widget> reputation, score, rewards, tachometer, powerUpMeter, timer, pauseButton,
        crowdMeter, challengeInstructions, drivingCameraButton;
    Platform::Ref<Platform::UI::Widget>& Widget(DrivingInfo info);

    // By the round's game mode.
    void Initilize();
    void SetDrivingInfoVisibility(float delay, float duration, float alpha);
    void SetDrivingInfoVisibility(DrivingInfo drivingInfo, float delay, float duration, float alpha);
    static void TweenInfoAlpha(Platform::SceneObject* object, float delay, float duration, float alpha);

    void OnCreate() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};

struct DrivingInfoVisibilitySetting {
    DrivingInfoVisibilitySetting(DrivingInfo info, float delayValue, float durationValue, float alphaValue)
        : drivingInfo(info), delay(delayValue), duration(durationValue), alpha(alphaValue)
    {
    }
    DrivingInfo drivingInfo;
    float delay, duration, alpha;
};

// Applies its fades to the race screen's widgets when enabled.
class UISetDrivingInfoVisibility : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UISetDrivingInfoVisibility)
    UISetDrivingInfoVisibility() = default;
    UISetDrivingInfoVisibility(const UISetDrivingInfoVisibility&) = default;

    std::vector<DrivingInfoVisibilitySetting> drivingInfoSettings;

    void Initialize();
    void OnEnable() override { Initialize(); }
};
