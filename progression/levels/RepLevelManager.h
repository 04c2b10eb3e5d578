#pragma once

#include <optional>
#include <vector>

#include "nlohmann/json_fwd.hpp"
#include "platform/engine/Component.h"

// The player's reputation levels from one table of thresholds T (T[k] starts level k + 1) and the
// span of each level P. Levels count from 1; 0 means there is no table. One manager per engine,
// kept across loads; a second one destroys its own object.
class RepLevelManager : public Platform::Component {
public:
    PLATFORM_CLONEABLE(RepLevelManager)
    RepLevelManager() = default;
    RepLevelManager(const RepLevelManager& o)
        : Platform::Component(), _iRepLevelNumber(o._iRepLevelNumber), iRoundValue(o.iRoundValue),
          _iTotalRepLevelsNeeded(o._iTotalRepLevelsNeeded), _iRepLevelsNeeded(o._iRepLevelsNeeded) {}

    int _iRepLevelNumber = 0;
    int iRoundValue = 1;
    std::vector<int> _iTotalRepLevelsNeeded; // T, ascending
    std::vector<int> _iRepLevelsNeeded;      // P

    // The registered one, else the first found in the scene (then cached). None without either.
    static RepLevelManager* Instance();

    static float GetCurrentRep();
    int GetCurrentRepLevel() const;
    int GetLevelFromRep(float rep) const;
    float GetMinRepForLevelFromRep(float rep) const;
    float GetMaxRepForLevelFromRep(float rep) const;
    float GetRepLevelProgress(float rep) const;
    float GetRepInLevel(float rep) const;
    int GetMaxLevel() const { return static_cast<int>(_iTotalRepLevelsNeeded.size()); }
    // The start of the top level; 0 without a table.
    float GetMaxRepLevel() const;
    float GetPlayerProgress() const;
    // level / GetMaxLevel, 0 without a table.
    float LevelFraction(int level) const;
    // A reputation below the start of its level is raised to it (a negative one to 0).
    void UpdateRepOnGarageEntry();

    // The thresholds from data; refused (tables left empty, reason logged) when T is not ascending.
    bool Load(const nlohmann::json& data);
    // "Progression/RepLevels".
    bool LoadFromResources();

    void OnCreate() override;
    void OnDestroy() override;
    void OnPause(bool paused) override;
};

// Index i with T[i] <= target < T[i + 1], the last index at or above the last entry, -1 below
// the first or for an empty list. Binary search over an ascending list; with equal neighbours
// it moves right past them (comparing equal neighbours as one stopped the search on the first
// of a repeat and gave the level below).
template <class T>
int GetIndexOfHighestValueLessThanTarget(const std::vector<T>& list, T target) {
    const int n = static_cast<int>(list.size());
    if (n == 0) return -1;
    int lo = 0, hi = n - 1, mid = 0, last = 0;
    for (int pass = 0; pass < n && lo <= hi; ++pass) {
        mid = (lo + hi) / 2;
        last = target < list[mid] ? -1 : (mid < n - 1 && target >= list[mid + 1]) ? 1 : 0;
        if (last == 0) return mid;
        if (last < 0) hi = mid - 1;
        else lo = mid + 1;
    }
    if (last < 0) return -1;
    return mid < 0 ? 0 : mid > n - 1 ? n - 1 : mid;
}
