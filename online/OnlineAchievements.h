#pragma once

#include "core/Singleton.h"
#include "platform/services/GameServices.h"

// The player's achievements on the backend account: the platform's game services keep them
// here while the player is logged in to the backend, beside the device's own copy. One per
// engine, made with the other online managers; it is the engine's store while it lives.
class OnlineAchievements : public Singleton<OnlineAchievements>, public Platform::AchievementStore {
public:
    PLATFORM_CLONEABLE(OnlineAchievements)
    OnlineAchievements() = default;
    OnlineAchievements(const OnlineAchievements& other) : Singleton<OnlineAchievements>(other) {}

    void OnCreate() override;
    void OnDestroy() override;

    void Load(std::function<void(bool, std::vector<Platform::AchievementProgress>)> done) override;
    void Report(const std::string& id, double percent, std::function<void(bool)> done) override;
};
