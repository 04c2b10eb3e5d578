#pragma once

#include "ui/alerts/UIAlert.h"

namespace Platform::UI {
class Sprite;
}

// A player or car reputation level reached.
class UIAlertLevelUp : public UIAlert {
public:
    PLATFORM_CLONEABLE(UIAlertLevelUp)
    UIAlertLevelUp() = default;
    UIAlertLevelUp(const UIAlertLevelUp&) = default;

    Platform::Ref<Platform::UI::Label> levelUILabel;
    // Named colour types of the colour library.
    std::string playerReputationColor = "PlayerReputation";
    std::string carReputationColor = "CarReputation";
    Platform::Ref<Platform::UI::Sprite> iconUISprite;
    std::string playerUISpriteName;
    std::string carUISpriteName;

    using UIAlert::SetProperties;
    bool SetProperties(UIAlertAnchor* anchor, UIAlertBehaviour behaviour, LevelUpType levelUpType, int level) override;

    void RemapReferences(const Platform::CloneMap& map) override;
};
