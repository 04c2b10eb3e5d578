#pragma once

#include "car/hud/PowerUp.h"
#include "catalogue/PlayerManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/math/Curve.h"
#include "scoring/rewards/Rewards.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Ruvex {
class RUVEXCar;
}
class CarBoost;
class RewardScoring;
class RewardStatistics;

const char* ToString(PowerUp kind);

// The score keeper of one car. Every move enters through AddReward; its move alert banks it
// later through AddScore into this manager, whichever player has the interface. It also keeps
// the power-up meter: rated moves fill it in half-level steps, partial levels leak away, and
// StartPowerUp spends it on slow motion, fast motion or nitro.
class RewardManager : public Platform::Component, public IPlayerComponent {
public:
    PLATFORM_CLONEABLE(RewardManager)
    RewardManager() = default;
    RewardManager(const RewardManager&) = default;

    // The per-frame leak rates are per frame of this length; other frame times scale them.
    static constexpr float kLeakReferenceFrame = 1.0f / 60.0f;

    Platform::Ref<Ruvex::RUVEXCar> m_car;
    int playerID = -1; // the slot the players list registered this manager under
    Platform::Ref<RewardStatistics> stats;
    Platform::Ref<RewardScoring> scoring;
    int carReputationBonus = 0;
    Platform::Ref<CarBoost> carBoost;
    bool onlyacceleratemoniter = true;
    float score = 0.0f;
    int reputation = 0;
    int reputationPerRewardStar = 1;
    std::array<int, 3> reputationForEventStars{50, 100, 150};
    float reputaionBonusScoreMax = 3000.0f;
    float reputaionBonusMax = 1.0f;
    float reputaionBonusRate = 1.0f;
    std::vector<std::shared_ptr<RewardOngoing>> ongoingRewards;

    // Power-ups.
    float powerUpScore = 0.0f; // points made while the power-up runs, for display
    int powerUpLevelMax = 3;
    float powerUpLevel = 0.0f;
    float powerUpMeterLevel = 0.0f;
    float powerUpMeterLevelOld = 0.0f;
    float powerUpIncrement = 0.5f;
    float powerUpDropRateMin = 0.1f, powerUpDropRateMax = 0.1f;
    Platform::Curve powerUpDropRateCurve;
    PowerUp powerUpState = PowerUp::Null;
    float slowMotionMin = 0.75f, slowMotionMax = 0.25f;
    float slowMotionMinDuration = 4.0f, slowMotionMaxDuration = 10.0f;
    float fastMotionMin = 1.2f, fastMotionMax = 2.0f;
    float fastMotionMinDuration = 4.0f, fastMotionMaxDuration = 10.0f;
    float nitroTorqueMin = 300.0f, nitroTorqueMax = 500.0f;
    float nitroPushMin = 500.0f, nitroPushMax = 1200.0f;
    float nitroMinDuration = 4.0f, nitroMaxDuration = 10.0f;

    float excitementDistributionSpread = 0.2f;
    float rewardScoreMin = 0.0f, rewardScoreMax = 1000.0f;
    float rewardExcitmentMin = 0.1f, rewardExcitmentMax = 1.0f;

    Platform::Event<const std::shared_ptr<Reward>&> OnRewardAdded;
    // A reward has joined the race totals (after its alert, or its delay).
    Platform::Event<const std::shared_ptr<Reward>&> OnRewardBanked;

    // The manager bound to that car (none).
    static RewardManager* OfCar(const Ruvex::RUVEXCar* car);
    // The local player's reward manager in the players list (none).
    static RewardManager* Local();
    // The id of the player whose interface is shown (-1: nobody, so no move alerts).
    static int UIFocusID();

    // The car's player slot (the registered one when no car is bound; -1 when neither is known).
    int PlayerID() const;
    PlayerRole PlayerComponentRole() const override { return PlayerRole::RewardManager; }
    // Written by the players list; the scoring on the same object gets it too.
    void SetPlayerID(int id) override;
    bool HasUIFocus() const;

    void SetCar(Ruvex::RUVEXCar* car);
    void AddReward(const std::shared_ptr<Reward>& reward);
    // Banks the reward into the race totals, after delay seconds of game time.
    void AddScore(const std::shared_ptr<Reward>& reward, float delay = 0.0f);
    int HighestOngoingRewardLevel() const;
    void FinishOngoingRewards();
    void ResetRewardManager();
    float GetReputationBonus(float scoreExcess) const;
    void RoundResult();
    void ResetCombos() {}

    void StartPowerUp(PowerUp kind);
    void ResetPowerUp();
    // One level step: only in play, below the top level and with no power-up running.
    void AddPowerUpLevelAmount();
    // The score a power-up's own move carries: what it started with. The moves made while it
    // runs are banked by their own alerts, so the power-up move does not carry them again.
    float PowerUpRewardScore() const { return powerUpStartScore; }

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    Platform::Routine PowerUpSteps(int steps);
    Platform::Routine Bank(std::shared_ptr<Reward> reward, float delay);
    void UpdatePowerUpMeter();
    void QueueAlert(const std::shared_ptr<Reward>& reward);

    float powerUpStartScore = 0.0f;
    bool subscribedToTimer = false;
};

// Registers "DisposableManagers/RewardManager": the object made for each registered player,
// carrying its RewardStatistics, RewardScoring and RewardManager.
void RegisterRewardManagerTemplate();
