#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "catalogue/TemplateAsset.h"
#include "core/gameplay/GameMode.h"
#include "platform/math/Vec3.h"

// One solid box of an arena or a level's props, in world space (rotation in degrees).
struct ArenaBox {
    std::string Name;
    Platform::Vec3 Center, Size{1, 1, 1}, Rotation;
    bool Ramp = false; // a ramp is a box tilted about x; tagged for the surface code
    // Shown or hidden for one level of the arena (SetObjectEnabledStateDuringLevel); none: always there.
    struct LevelState {
        std::string Level;
        bool Enabled = true;
        bool InverseElsewhere = false;
    };
    std::optional<LevelState> DuringLevel;
};

// The scene a level is played in: the ground, its solid pieces and where cars start.
struct ArenaAsset {
    std::string Scene;
    float GroundSize = 100.0f;
    Platform::Vec3 SpawnPosition, SpawnRotation;
    std::vector<ArenaBox> Boxes;
};

// The unlock requirement of a level: its catalogue item (named like the level) and the amount.
struct LevelUnlockMetaData {
    int32_t _iUnlockAmount = 0;
    std::string _ullUnlockTracker; // unlock name of the level's catalogue item

    // True when the item is missing, else the item's state.
    bool IsUnlocked() const;
    int GetUnlockLevel() const;
    // Content tool: the level's catalogue entry (a star-count challenge unlock of _iUnlockAmount
    // stars) when the catalogue has none of that name; either way the tracker then names it.
    void CreateNewUnlock(const std::string& levelName);
};

// One modifier icon of a level.
struct Modifiers {
    std::string _strSpriteName;
};

struct LevelIconData {
    std::string _strRaceSelectSceneSpriteName;
    std::string _strDisplayUnlockSceneSpriteName;
    int32_t LevelDisplayNumber = 0;
    std::string _strLevelName;
    std::string _strLevelDescription;
    int32_t _iOrder = 0;
    bool isHidden = false;
    std::string saveDataLevelIdWhenHidden;
    std::vector<Modifiers> _modModifiers;
};

struct ChallengeLevelMetaData {
    std::array<float, 3> ChallengeTimeTargets{45.0f, 30.0f, 15.0f}; // seconds; target i earns star i + 1
    std::array<float, 3> ChallengeRewardMoney{};
    std::array<float, 3> ChallengeRewardReputation{};
    std::string PrevChallenge, NextChallenge; // neighbouring challenge levels among their siblings
    nlohmann::json Tasks = nlohmann::json::array(); // the challenge's tasks, built by the scoring's challenge builder
    std::optional<LevelUnlockMetaData> _unlockData; // the level's unlock requirement, taken at load

    // Whether the player has the stars the challenge asks for (true without a requirement).
    bool HasEnoughStars() const { return !_unlockData || _unlockData->IsUnlocked(); }
    int StarRequirement() const { return _unlockData ? _unlockData->GetUnlockLevel() : 0; }
};

// Markers of the levels' kinds on their resource nodes, found by type.
struct FreestyleLevelMetadata : ResourceComponent {};
struct MultiplayerLevelMetaData : ResourceComponent {};
struct TestDriveLevelMetadata : ResourceComponent {};
// A level's money price on its node.
struct LevelCost : ResourceComponent {
    explicit LevelCost(float cost) : _fLevelCost(cost) {}
    float _fLevelCost;
};

class LevelSaveEntry;

// One scored event of a freestyle level: the score to reach, its entry cost and its modifiers.
struct FreestyleEvent {
    std::string Name;
    float TargetScore = 0.0f;
    float EntryCost = 0.0f;
    std::vector<std::string> Modifiers;
};

// A level node: where it is played, the state that loads it, its mode and the optional parts.
struct LevelMetaData {
    std::string Name;
    int32_t PersistantID = -1;
    std::string _sclTargetScene;
    std::string _stlStateList = "DynamicLoadLevelState";
    GameMode _gmdGameMode = GameMode::DEFAULT;
    std::string friendlyName;
    std::string TranslationKey;
    std::string facebookPageLink; // the real-world pad's page, opened by the race-select screen
    std::string realWorldPadDescription;
    std::string realWorldPadImageName;

    std::optional<LevelUnlockMetaData> Unlock;
    std::optional<LevelIconData> Icon;
    std::optional<float> _fLevelCost; // LevelCost
    std::optional<ChallengeLevelMetaData> Challenge;
    bool Freestyle = false, Multiplayer = false, TestDrive = false; // the marker components
    std::vector<FreestyleEvent> Events;
    std::vector<ArenaBox> Props; // the level's own pieces, spawned under "LevelRoot"

    // The level's statistics entry in the live profile (none without one); created when
    // missing only with create.
    std::shared_ptr<LevelSaveEntry> GetLevelSave(bool create) const;
    std::shared_ptr<LevelSaveEntry> CreateLevelSaveEntry(bool overwrite) const;
    void DeleteLevelSaveEntry() const;
};
