#pragma once

// Registers the game's alert templates under "UI/UIAlert/<name>" for the current engine:
// UIAlertBasic, UIAlertAchievement, UIAlertRewardInfo, UIAlertRewardInfoSmall, UIAlertNumber,
// UIAlertNumberSocial, UIAlertUnlock, UIAlertWorkComplete and UIAlertLevelUp. Their clips are
// data under "UI/UIAlert/". The move alert's template belongs to the scoring layer.
void RegisterUIAlertTemplates();
