#pragma once

#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/math/Color.h"
#include "platform/math/Vec3.h"
#include "ui/alerts/UIAlert.h"

#include <cstdint>
#include <memory>
#include <string>

class RewardManager;
class UIAlertSpriteManager;

enum class ScoreState : int32_t { Null = 0, Instant = 1, Ongoing = 2, Banked = 3, Lost = 4 };

// The star display of a banked move, built by the race results screens.
class IRewardStarRating {
public:
    virtual ~IRewardStarRating() = default;
    virtual void SetSpeed(float pitch, float speed) = 0;
    virtual void ShowStarRating(int rating) = 0;
};

// The move toast: where moves are banked. A single move banks when its alert is presented; an
// ongoing move's alert counts the move live and banks it 0.55 s after it completes, or turns
// red and is dropped when it fails. It banks into the manager of the car that earned the move.
class UIAlertReward : public UIAlert {
public:
    PLATFORM_CLONEABLE(UIAlertReward)
    UIAlertReward() = default;
    UIAlertReward(const UIAlertReward&) = default;

    static constexpr float kOngoingBankDelay = 0.55f;

    std::shared_ptr<Platform::AnimationClip> enterAnimationOngoing, exitAnimationOngoing, exitAnimationOngoingFailed;
    Platform::Vec3 ongoingStartingProposedScale = Platform::Vec3::One();
    Platform::Vec3 ongoingBankedScale = Platform::Vec3::One();
    Platform::Ref<Platform::UI::Label> scoreLabel, scoreTitleLabel, reputationLabel, reputationTitleLabel;
    std::shared_ptr<Reward> m_reward;
    ScoreState scoreState = ScoreState::Null;
    Platform::Color scoreBankedColor{0, 1, 0, 1};
    Platform::Color scoreLostColor{1, 0, 0, 1};
    Platform::Color reputationBankedColor{0.5f, 1, 0, 1};
    Platform::Color reputationLostColor{1, 0, 0, 1};
    Platform::Ref<UIAlertSpriteManager> uIAlertSpriteManager;
    Platform::Ref<Platform::Component> uIStarRating; // an IRewardStarRating
    // The manager the move is banked into (set when the alert is queued).
    Platform::Ref<RewardManager> rewardManager;

    using UIAlert::SetProperties;
    bool SetProperties(UIAlertAnchor* anchor, const std::shared_ptr<Reward>& reward) override;
    void SetState(UIAlertState state) override;
    void ShowAlert() override;
    void SetAlertSpeed(float speed) override;
    const Reward* ShownReward() const override { return m_reward.get(); }

    void ShowScoreState(float delay = 0.0f);
    void SetScoreState(ScoreState state) { scoreState = state; }

    // "Vevozer 4sec", "Drift 12m"; none for kinds without a live measure.
    static std::string OngoingText(const Reward& reward);

    void RemapReferences(const Platform::CloneMap& map) override;

private:
    void RefreshLabels();
    RewardManager* Bank() const;
    Platform::Routine WatchOngoing();
    Platform::Routine ScoreStateRoutine(float delay);
};

// Registers the move alert template "UI/UIAlert/UIAlertMoveReward".
void RegisterMoveAlertTemplate();
