#pragma once

#include <optional>
#include <string>
#include <vector>

#include "nlohmann/json_fwd.hpp"

// One chassis' car levels: C holds the start of each level (C[0] normally 0), A the reputation
// each level takes. Car levels count from 0.
class RepLevelMap {
public:
    std::string name; // the chassis name
    bool _bBuildRepTotal = false, _bBuildRepIncrease = false, _bReBuildRepTotal = false, _bReBuildRepIncrease = false;
    int _iRepLevels = 0;
    std::vector<float> _fRepInLevel;             // A
    std::vector<float> _fTotalRepNeededForLevel; // C, ascending

    int GetLevelFromRep(float rep) const;
    float GetMinRepForLevelFromRep(float rep) const;
    float GetRepInLevel(float rep) const;
    float GetRepLevelProgress(float rep) const;
    float GetRepEarntInLevel(float rep) const;
    float GetMaxRep() const;

    // A map from its data; none (with the reason logged) for a missing name, a non-number or a
    // table that is not ascending.
    static std::optional<RepLevelMap> FromJson(const nlohmann::json& data);
};
