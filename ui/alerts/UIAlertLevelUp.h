/*
 * Declares the level-up alert, whose widgets, colours and sprite names come in a player and a car
 * variant.
 */
#pragma once

#include "ui/alerts/UIAlert.h"
#include "ui/colours/UIColorType.h"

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
    // The colour library's types for the level's number.
    UIColorType playerReputationColor = UIColorType::Reputation;
    UIColorType carReputationColor = UIColorType::ReputationCar;
    Platform::Ref<Platform::UI::Sprite> iconUISprite;
    std::string playerUISpriteName;
    std::string carUISpriteName;

    using UIAlert::SetProperties;
    // The using line keeps the base's other overloads visible; this declaration alone would hide
    // them from calls made through this class.
    bool SetProperties(UIAlertAnchor* anchor, UIAlertBehaviour behaviour, LevelUpType levelUpType, int level) override;

    void RemapReferences(const Platform::CloneMap& map) override;
};
