/*
 * Fills a level-up alert with its number, colour and icon for either a player or a car; each
 * widget is optional.
 */
#include "ui/alerts/UIAlertLevelUp.h"

#include "platform/engine/CloneMap.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "ui/colours/UIColorManager.h"

using namespace Platform;

bool UIAlertLevelUp::SetProperties(UIAlertAnchor* anchor, UIAlertBehaviour behaviour, LevelUpType levelUpType, int level)
{
    StoreRequest(anchor, behaviour);
    bool car = levelUpType == LevelUpType::Car;
    if (UI::Label* levelLabel = levelUILabel.Get()) {
        // Without a colour manager the label keeps the colour it has.
        if (UIColorManager* colours = UIColorManager::Instance())
            levelLabel->SetColor(colours->GetColor(car ? carReputationColor : playerReputationColor));
        levelLabel->SetText(std::to_string(level));
    }
    if (iconUISprite) iconUISprite->SetSpriteName(car ? carUISpriteName : playerUISpriteName);
    // Returning true tells the manager's Request to keep the copy and queue it.
    return true;
}

void UIAlertLevelUp::RemapReferences(const CloneMap& map)
{
    UIAlert::RemapReferences(map);
    levelUILabel = map.Remap(levelUILabel);
    iconUISprite = map.Remap(iconUISprite);
}
