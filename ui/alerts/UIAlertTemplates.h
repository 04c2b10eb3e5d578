#pragma once

#include "platform/math/Vec3.h"

#include <string>

namespace Platform {
class SceneObject;
namespace UI {
class Label;
}
} // namespace Platform
class UIAlertSpriteManager;

// Registers the game's alert templates under "UI/UIAlert/<name>" for the current engine:
// UIAlertBasic, UIAlertAchievement, UIAlertRewardInfo, UIAlertRewardInfoSmall, UIAlertNumber,
// UIAlertNumberSocial, UIAlertUnlock, UIAlertWorkComplete and UIAlertLevelUp. Their clips are
// data under "UI/UIAlert/". The move alert's template belongs to the scoring layer.
void RegisterUIAlertTemplates();

// Parts the alert templates share: a sized label, and one inactive icon per move type under a
// new "Icons" child at x (its sprite manager is returned).
Platform::UI::Label* AddAlertLabel(Platform::SceneObject& parent, const std::string& name,
                                   const Platform::Vec3& position, int width, int fontSize);
UIAlertSpriteManager* AddMoveIcons(Platform::SceneObject& parent, float x, int size);
