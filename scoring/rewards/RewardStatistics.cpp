/*
 * Keeps a running tally for the kinds of move and turns it into summary rows. The tallies are
 * plain named fields, and GroupOf is the one place that ties a RewardType to its own set, so
 * counting, recording, resetting and the summary all work through the pointers it returns. A kind
 * without a tally comes back with null pointers, and Count, RecordMove and the reset test the
 * count pointer for that before going on. Recording and resetting write the fields, while the
 * summary reads them and builds fresh rows.
 */
#include "scoring/rewards/RewardStatistics.h"

#include "platform/math/Scalar.h"
#include "platform/ui/Localization.h"
#include "scoring/rewards/RewardManager.h"
#include "scoring/rewards/Rewards.h"

#include <algorithm>

using namespace Platform;

// The pointers lead into this object, so they must not outlive it, and a write through them
// changes the tally itself. A new kind needs a case here; Count, RecordMove and the reset then
// pick it up unaided, but the summary needs a row as well.
RewardStatistics::Group RewardStatistics::GroupOf(RewardType type)
{
    switch (type) {
    case RewardType::Vevozer: return {&vevozerCount, &vevozerDistance, &vevozerDuration, &vevozerReputation, &vevozerScore};
    case RewardType::Drift: return {&driftCount, &driftDistance, &driftDuration, &driftReputation, &driftScore};
    case RewardType::Crabbing: return {&crabbingCount, &crabbingDistance, &crabbingDuration, &crabbingReputation, &crabbingScore};
    case RewardType::PathFollow:
        return {&pathFollowCount, &pathFollowDistance, &pathFollowDuration, &pathFollowReputation, &pathFollowScore};
    // The values are matched by position (count, distance, duration, reputation, score), so a
    // nullptr has to hold the place of a measure the kind does not keep.
    case RewardType::Crowd: return {&crowdCount, nullptr, &crowdDuration, &crowdReputation, &crowdScore};
    case RewardType::SlowMo: return {&slowMoCount, nullptr, &slowMoDuration, &slowMoReputation, &slowMoScore};
    case RewardType::Nitro: return {&nitroCount, nullptr, &nitroDuration, &nitroReputation, &nitroScore};
    case RewardType::Donut: return {&donutCount, &donutDistance, &donutDuration, &donutReputation, &donutScore};
    case RewardType::Eight: return {&eightCount, nullptr, nullptr, &eightReputation, &eightScore};
    case RewardType::CloseCall: return {&closeCallCount, nullptr, nullptr, &closeCallReputation, &closeCallScore};
    case RewardType::Crash: return {&crashCount, nullptr, nullptr, &crashReputation, &crashScore};
    case RewardType::OneEightyTurn:
        return {&oneEightyTurnCount, nullptr, nullptr, &oneEightyTurnReputation, &oneEightyTurnScore};
    case RewardType::ThreeSixtyTurn:
        return {&threeSixtyTurnCount, nullptr, nullptr, &threeSixtyTurnReputation, &threeSixtyTurnScore};
    case RewardType::FiveFortyTurn:
        return {&fiveFortyTurnCount, nullptr, nullptr, &fiveFortyTurnReputation, &fiveFortyTurnScore};
    case RewardType::SevenTwentyTurn:
        return {&sevenTwentyTurnCount, nullptr, nullptr, &sevenTwentyTurnReputation, &sevenTwentyTurnScore};
    case RewardType::HandbrakeTurn:
        return {&handbrakeTurnCount, nullptr, nullptr, &handbrakeTurnReputation, &handbrakeTurnScore};
    case RewardType::JTurn: return {&jTurnCount, nullptr, nullptr, &jTurnReputation, &jTurnScore};
    case RewardType::TyreBlowout: return {&tyreBlowoutCount, nullptr, nullptr, &tyreBlowoutReputation, &tyreBlowoutScore};
    case RewardType::EngineBlowout:
        return {&engineBlowoutCount, nullptr, nullptr, &engineBlowoutReputation, &engineBlowoutScore};
    case RewardType::TyreFlames:
        return {&tyreFlamesCount, nullptr, &tyreFlamesDuration, &tyreFlamesReputation, &tyreFlamesScore};
    case RewardType::RideBonus: break;
    }
    return {};
}

// Not const because GroupOf hands out writable pointers, though nothing is changed here.
int RewardStatistics::Count(RewardType type)
{
    Group group = GroupOf(type);
    return group.count ? *group.count : 0;
}

void RewardStatistics::RecordMove(const Reward& reward, int reputationPerRewardStar, bool roundScore)
{
    Group group = GroupOf(reward.rewardType);
    // Testing count is enough for the writes below: each case of GroupOf that sets count also sets
    // reputation and score. Only distance and duration need their own tests.
    if (!group.count) return;
    ++*group.count;
    // Only a RewardOngoing carries measures. A single move still adds its count, reputation and
    // score, and leaves distance and duration alone.
    if (const auto* ongoing = dynamic_cast<const RewardOngoing*>(&reward)) {
        if (group.distance) *group.distance += ongoing->distance;
        if (group.duration) *group.duration += ongoing->duration;
    }
    // A reputation of 10 with a rating of 3 at 5 per star adds 10 + 15 = 25.
    float reputation = static_cast<float>(reward.reputation) + static_cast<float>(reward.rating * reputationPerRewardStar);
    *group.reputation += RoundToInt(reputation);
    *group.score += roundScore ? RoundHalfEven(reward.score) : reward.score;
}

void RewardStatistics::ResetRewardStatistics()
{
    // Stepping through the numeric values of RewardType reaches the same fields that RecordMove
    // writes, so a kind added to GroupOf is reset without a change here. This relies on the values
    // running from 0 to kRewardTypeCount - 1.
    for (int t = 0; t < kRewardTypeCount; ++t) {
        Group group = GroupOf(static_cast<RewardType>(t));
        if (!group.count) continue;
        *group.count = 0;
        if (group.distance) *group.distance = 0;
        if (group.duration) *group.duration = 0;
        *group.reputation = 0;
        *group.score = 0;
    }
}

std::vector<std::shared_ptr<RewardInfo>> RewardStatistics::GetRewardStatistics() const
{
    // GroupOf is not const, so the cast is needed to call it from here. The pointers it gives must
    // only be read in this method.
    auto& self = const_cast<RewardStatistics&>(*this);
    // The localization key for the row's name, the kind whose tally fills it, and whether the row
    // also carries duration and distance.
    struct Row {
        const char* key;
        RewardType type;
        bool complex;
    };
    // The order matters for ties, because the sort below keeps it. Donut has both measures in its
    // tally, but its row is a plain one and leaves them out.
    static const Row rows[] = {
        {"Reward_Vevozer", RewardType::Vevozer, true},
        {"Reward_Drift", RewardType::Drift, true},
        {"Reward_Crabbing", RewardType::Crabbing, true},
        {"Reward_Path", RewardType::PathFollow, true},
        {"Reward_Crowd", RewardType::Crowd, true},
        {"Reward_Slow-Mo", RewardType::SlowMo, true},
        {"Reward_Nitro", RewardType::Nitro, true},
        {"Reward_TyreFire", RewardType::TyreFlames, true},
        {"Reward_Donut", RewardType::Donut, false},
        {"Reward_Eight", RewardType::Eight, false},
        {"Reward_CloseCall", RewardType::CloseCall, false},
        {"Reward_Crash", RewardType::Crash, false},
        {"Reward_180", RewardType::OneEightyTurn, false},
        {"Reward_360", RewardType::ThreeSixtyTurn, false},
        {"Reward_540", RewardType::FiveFortyTurn, false},
        {"Reward_720", RewardType::SevenTwentyTurn, false},
        {"Reward_HandbrakeTurn", RewardType::HandbrakeTurn, false},
        {"Reward_JTurn", RewardType::JTurn, false},
        {"Reward_TyreBlowout", RewardType::TyreBlowout, false},
        {"Reward_EngineBlowout", RewardType::EngineBlowout, false},
    };
    std::vector<std::shared_ptr<RewardInfo>> result;
    // The 20 rows of the table plus the ride bonus added after the loop.
    result.reserve(21);
    for (const Row& row : rows) {
        // The pointers to count, reputation and score are read unchecked below, so the table may
        // list only kinds that have a case in GroupOf.
        Group g = self.GroupOf(row.type);
        std::string name = UI::Localization::Get(row.key);
        if (row.complex)
            result.push_back(std::make_shared<RewardInfoComplex>(row.type, name, *g.reputation, *g.score, *g.count,
                                                                 g.duration ? *g.duration : 0.0f,
                                                                 g.distance ? *g.distance : 0.0f));
        else
            result.push_back(std::make_shared<RewardInfo>(row.type, name, *g.reputation, *g.score, *g.count));
    }
    // The ride bonus has no tally, so its row is built by hand with score 0 and count 0. Without a
    // local manager its reputation is 0.
    RewardManager* local = RewardManager::Local();
    result.push_back(std::make_shared<RewardInfo>(RewardType::RideBonus, UI::Localization::Get("Reward_RideBonus"),
                                                  local ? local->carReputationBonus : 0, 0.0f, 0));
    // Stable, so rows with equal scores keep the order in which they were added: scores of 0, 50,
    // 0 become 50 and then the two zeros in their old order. The ride bonus, added last with 0,
    // comes after the other rows at 0.
    std::stable_sort(result.begin(), result.end(), [](const auto& a, const auto& b) { return a->score > b->score; });
    return result;
}
