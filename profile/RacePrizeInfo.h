#pragma once

#include <cstdint>

#include "core/DateTime.h"

// Countdown of races to the next race prize, on the trusted clock.
class LastRacePrizeInfo {
public:
    DateTime PrizeClaimTime;
    float NumRacesLeftForPrize = 0.0f;
    bool HasEverClaimedPrize = false;

    void ResetRacesTillNextPrize();
    int NumRacesTillNextPrize() const;
    TimeSpan TimeTillNextPrize() const;

    friend bool operator==(const LastRacePrizeInfo&, const LastRacePrizeInfo&) = default;
};

// Daily reward-point bookkeeping of surveys; read and written back unchanged.
class LastRewardPointsInfo {
public:
    static constexpr int MaxRewardPointsPerDay = 150;
    static constexpr int InitialFreeRewardPoints = 50;

    DateTime prizeClaimTime = DateTime::MinValue();
    int32_t numRewardPointsToday = 0;
    bool hasClickedSurveyButton = false;

    // One day after the claim, minus the device's local now.
    TimeSpan TimeTillNextAvailableSurvey() const;

    friend bool operator==(const LastRewardPointsInfo&, const LastRewardPointsInfo&) = default;
};
