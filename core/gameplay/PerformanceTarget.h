#pragma once

#include <string>

// A target a race is measured against and what reaching it pays. Results and summaries (in
// the progression layer) mark them completed and rewarded.
struct PerformanceTarget {
    float Target = 0.0f;
    float MoneyReward = 0.0f;
    float ReputationReward = 0.0f;
    bool Completed = false;
    bool Rewarded = false;
};

// A freestyle score target, named after the opponent who set it.
struct PerformanceTargetScore : PerformanceTarget {
    std::string targetName;
    std::string targetSpriteName;
};

// A challenge time target.
struct PerformanceTargetTime : PerformanceTarget {};
