#pragma once

#include "core/Singleton.h"

// When the player logs in, every remembered tab page is switched to the social leaderboard.
class UISettings : public Singleton<UISettings> {
public:
    PLATFORM_CLONEABLE(UISettings)
    UISettings() = default;
    UISettings(const UISettings& other) : Singleton<UISettings>(other) {}

    void RegisterToUpdateUITabSettings();
    void UpdateUITabSettings();

    void OnStart() override;
    void OnDestroy() override;
};
