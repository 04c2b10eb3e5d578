#pragma once

#include <optional>
#include <string>

// What the race set-up reads of the layers built above the core: the freestyle opponents and
// the local player's reward table (scoring), the level about to load and its challenge
// targets (catalogue), and the stars already earned on a level (profile). Each owner installs
// its source at start-up and removes it before it goes.
namespace GameplayDataSources {

// One freestyle opponent's target.
struct FreestyleOpponentTarget {
    float score = 0.0f;
    float reward = 0.0f;
    std::string strOppoentName;
    std::string strOpponentPicture;
};

// The scene's freestyle opponent manager.
class IFreestyleOpponents {
public:
    virtual ~IFreestyleOpponents() = default;
    // Opponent index 0..2; none when the manager is absent or has no such opponent.
    virtual std::optional<FreestyleOpponentTarget> Opponent(int index) const = 0;
};

// The local player's reward manager.
class IPlayerRewardTable {
public:
    virtual ~IPlayerRewardTable() = default;
    // The reputation paid for star index 0..2; none when there is no reward manager.
    virtual std::optional<float> ReputationForEventStars(int star) const = 0;
};

// One challenge target of a level's metadata.
struct ChallengeTarget {
    float time = 0.0f;
    float money = 0.0f;
    float reputation = 0.0f;
};

// The level factory.
class ILevelLoadInfo {
public:
    virtual ~ILevelLoadInfo() = default;
    // The level set to load next ("" when none).
    virtual std::string LevelToLoad() const = 0;
    // Target index 0..2 of that level's challenge metadata; none when it has none.
    virtual std::optional<ChallengeTarget> Challenge(int index) const = 0;
};

// The profile's level statistics.
class ILevelStars {
public:
    virtual ~ILevelStars() = default;
    // Stars (0..3) earned on the level, creating its save entries when missing.
    virtual int PreviousStarCount(const std::string& level) = 0;
};

void SetFreestyleOpponents(IFreestyleOpponents* source);
IFreestyleOpponents* FreestyleOpponents();
void SetPlayerRewardTable(IPlayerRewardTable* source);
IPlayerRewardTable* PlayerRewardTable();
void SetLevelLoadInfo(ILevelLoadInfo* source);
ILevelLoadInfo* LevelLoadInfo();
void SetLevelStars(ILevelStars* source);
ILevelStars* LevelStars();

} // namespace GameplayDataSources
