#pragma once

#include <functional>
#include <string>

#include "core/gameplay/GameMode.h"
#include "platform/engine/PerEngineStatic.h"

// A target a race is measured against and what reaching it pays. The results report checks it;
// the summary screens pay it out on their counters (Reward).
struct PerformanceTarget {
    float Target = 0.0f;
    float MoneyReward = 0.0f;
    float ReputationReward = 0.0f;
    bool Completed = false; // earned in an earlier run
    bool Rewarded = false;  // paid out on the summary screen

    PerformanceTarget() = default;
    PerformanceTarget(float target, float reputation, float money)
        : Target(target), MoneyReward(money), ReputationReward(reputation) {}
    virtual ~PerformanceTarget() = default;
    PerformanceTarget(const PerformanceTarget&) = default;
    PerformanceTarget& operator=(const PerformanceTarget&) = default;

    // Reached with this score (or time).
    virtual bool Check(float value) const { return value >= Target; }
    // Pays into the summary's counters once; the base pays nothing.
    virtual void Reward() {}

    // A time to the nearest 1/100 s in single precision, ties to even.
    static float RoundToHundredths(float seconds);
};

// The summary screens' animated counters (money, reputation; the flag animates). Their owner
// installs them in its engine; empty: nothing is shown.
struct SummaryCounters {
    std::function<void(float, bool)> addMoney;
    std::function<void(float, bool)> addReputation;
};
struct PerformanceTargetLinks {
    static inline PerEngineStatic<struct FreestyleSummaryCountersTag, SummaryCounters> freestyle;
    static inline PerEngineStatic<struct ChallengeSummaryCountersTag, SummaryCounters> challenge;
};

// A freestyle score target, named after the opponent who set it.
struct PerformanceTargetScore : PerformanceTarget {
    std::string targetName;
    std::string targetSpriteName;

    PerformanceTargetScore() = default;
    PerformanceTargetScore(float target, float reputation, float money, std::string name, std::string sprite)
        : PerformanceTarget(target, reputation, money), targetName(std::move(name)), targetSpriteName(std::move(sprite)) {}
    void Reward() override;
};

// A challenge time target: met by a time at or under it.
struct PerformanceTargetTime : PerformanceTarget {
    using PerformanceTarget::PerformanceTarget;
    bool Check(float value) const override { return Target >= RoundToHundredths(value); }
    void Reward() override;
};

// A tournament opponent's result: a score to beat in freestyle, a time otherwise. Pays nothing
// itself (both rewards 0).
struct PerformanceTargetTournament : PerformanceTarget {
    ::GameMode GameMode = ::GameMode::FREESTYLE;
    std::string FacebookProfile; // the opponent's id

    PerformanceTargetTournament() = default;
    PerformanceTargetTournament(std::string profile, float target, ::GameMode mode)
        : PerformanceTarget(target, 0.0f, 0.0f), GameMode(mode), FacebookProfile(std::move(profile)) {}
    bool Check(float value) const override {
        return GameMode == ::GameMode::FREESTYLE ? value >= Target : Target >= RoundToHundredths(value);
    }
    void Reward() override;
};
