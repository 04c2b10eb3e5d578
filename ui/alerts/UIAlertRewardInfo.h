#pragma once

#include "ui/alerts/UIAlert.h"

class UIAlertSpriteManager;

// One row of the race's move statistics: name, measure, reputation, points and move icon.
class UIAlertRewardInfo : public UIAlert {
public:
    PLATFORM_CLONEABLE(UIAlertRewardInfo)
    UIAlertRewardInfo() = default;
    UIAlertRewardInfo(const UIAlertRewardInfo&) = default;

    Platform::Ref<Platform::UI::Label> reputationLabel;
    Platform::Ref<Platform::UI::Label> scoreLabel;
    Platform::Ref<Platform::UI::Label> infoLabel;
    Platform::Ref<UIAlertSpriteManager> uIAlertSpriteManager;

    // The measure shown for a move: its time or distance with the unit, or its count.
    static std::string InfoText(const RewardInfo& rewardInfo);

    using UIAlert::SetProperties;
    bool SetProperties(UIAlertAnchor* anchor, UIAlertBehaviour behaviour, const RewardInfo& rewardInfo) override;

    void RemapReferences(const Platform::CloneMap& map) override;
};
