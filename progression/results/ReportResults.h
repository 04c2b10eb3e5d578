#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "core/gameplay/PerformanceTarget.h"
#include "platform/engine/Component.h"
#include "platform/engine/PerEngineStatic.h"

// Links the results report reads from layers that settle a race around it; their owners
// install them, empty ones read as absent.
struct ReportResultsLinks {
    // The freestyle summary's performance bar top (its maximum input value); none without the
    // summary, and then no score bonus is paid.
    std::function<std::optional<float>()> freestyleBarMaximum;
    // The daily missions' challenge check with the round's rating.
    std::function<void(int)> checkChallengeMissions;
};

// The one place where a settled race becomes money, reputation and stars in the profile: its
// targets give the rating and rewards, the doublers and the score bonus apply, the profile
// records the round, analytics hear of it and the profile is saved. One per race scene.
class ReportResults : public Platform::Component {
public:
    PLATFORM_CLONEABLE(ReportResults)
    ReportResults() = default;
    ReportResults(const ReportResults&) : Platform::Component() {}

    // Each engine's own: the race screen and missions that install them belong to one client.
    static inline PerEngineStatic<struct ReportResultsLinksTag, ReportResultsLinks> links;

    // What the summary shows: the amounts before doubling and the multipliers.
    float CurrentReputationEarned = 0, CurrentReputationMultipler = 1;
    float CurrentCreditsEarned = 0, CurrentCreditMultipler = 1;

    static ReportResults* Instance();
    void Report();

    // Every met target adds 1 to the rating and its rewards, also targets earned before.
    template <class Target>
    static void CalculateResults(const std::vector<Target>& targets, float value, int& rating, float& reputation,
                                 float& money) {
        for (const auto& target : targets) {
            if (!target.Check(value)) continue;
            ++rating;
            money += target.MoneyReward;
            reputation += target.ReputationReward;
        }
    }
    static void CalculateFreeStyleResults(const std::vector<PerformanceTargetScore>& targets, float score, int& rating,
                                          float& reputation, float& money) {
        CalculateResults(targets, score, rating, reputation, money);
    }
    static void CalculateChallengeResults(const std::vector<PerformanceTargetTime>& targets, float time, int& rating,
                                          float& reputation, float& money) {
        CalculateResults(targets, time, rating, reputation, money);
    }
    void ApplyRewardMultipliers(float& money, float& reputation);

    void OnCreate() override;
    void OnDestroy() override;
};
