#include "ui/alerts/UIAlertLevelUp.h"

#include "platform/engine/CloneMap.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "ui/alerts/UIServiceHooks.h"

using namespace Platform;

bool UIAlertLevelUp::SetProperties(UIAlertAnchor* anchor, UIAlertBehaviour behaviour, LevelUpType levelUpType, int level)
{
    StoreRequest(anchor, behaviour);
    bool car = levelUpType == LevelUpType::Car;
    if (UI::Label* levelLabel = levelUILabel.Get()) {
        if (auto color = UIServiceHooks::GetColor(car ? carReputationColor : playerReputationColor))
            levelLabel->SetColor(*color);
        levelLabel->SetText(std::to_string(level));
    }
    if (iconUISprite) iconUISprite->SetSpriteName(car ? carUISpriteName : playerUISpriteName);
    return true;
}

void UIAlertLevelUp::RemapReferences(const CloneMap& map)
{
    UIAlert::RemapReferences(map);
    levelUILabel = map.Remap(levelUILabel);
    iconUISprite = map.Remap(iconUISprite);
}
