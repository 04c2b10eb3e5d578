/*
 * Holds one plain pointer per source, which a setter replaces and a getter returns unchanged.
 * Nothing is owned or checked here: a getter returns null until its source is installed, so
 * callers test the result first.
 */
#include "core/gameplay/GameplayDataSources.h"

namespace GameplayDataSources {

namespace {
IFreestyleOpponents* s_opponents = nullptr;
IPlayerRewardTable* s_rewards = nullptr;
ILevelLoadInfo* s_levelInfo = nullptr;
ILevelStars* s_levelStars = nullptr;
} // namespace

void SetFreestyleOpponents(IFreestyleOpponents* source) { s_opponents = source; }
IFreestyleOpponents* FreestyleOpponents() { return s_opponents; }
void SetPlayerRewardTable(IPlayerRewardTable* source) { s_rewards = source; }
IPlayerRewardTable* PlayerRewardTable() { return s_rewards; }
void SetLevelLoadInfo(ILevelLoadInfo* source) { s_levelInfo = source; }
ILevelLoadInfo* LevelLoadInfo() { return s_levelInfo; }
void SetLevelStars(ILevelStars* source) { s_levelStars = source; }
ILevelStars* LevelStars() { return s_levelStars; }

} // namespace GameplayDataSources
