#pragma once

#include <array>
#include <memory>

#include "debugtools/DebugTool.h"
#include "platform/engine/Ref.h"

class RewardManager;
class RewardOngoing;

// Feeds a reward manager moves by hand and raises test alerts. A move flag turning on starts an
// ongoing move, turning off completes it, `failed` fails every one still on. Single-move and
// alert flags act once and clear.
class UIAlertManagerTEST : public DebugTool {
public:
    PLATFORM_CLONEABLE(UIAlertManagerTEST)
    UIAlertManagerTEST() = default;
    UIAlertManagerTEST(const UIAlertManagerTEST& other);

    // Ongoing moves.
    bool slowMotion = false;
    bool nitro = false;
    bool vevozer = false;
    bool drift = false;
    bool crabbing = false;
    bool pathFollow = false;
    bool failed = false;
    // Single moves, each worth 200 with rating 3.
    bool donut = false;
    bool eight = false;
    bool jTurn = false;
    bool oneEighty = false;
    bool handbrakeTurn = false;
    bool closeCall = false;
    bool tyreBlowout = false;
    bool engineBlowout = false;
    bool testDouble = false; // two donuts
    // Alerts.
    bool moveRewardFlash = false;
    bool moveRewardHold = false;
    bool testFlash = false;
    bool testHold = false;
    bool achievement = false;
    bool rearTyresBlown = false;
    bool unlock = false;

    Platform::Ref<RewardManager> rewardManager;

    static constexpr float kSingleScore = 200.0f;
    static constexpr int kSingleRating = 3;

    void OnUpdate() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    static constexpr int kMoves = 6;
    std::array<bool*, kMoves> MoveFlags();
    void UpdateMoves(RewardManager& manager);
    void UpdateSingles(RewardManager& manager);
    void UpdateAlerts();

    std::array<bool, kMoves> m_wasOn{};
    std::array<std::shared_ptr<RewardOngoing>, kMoves> m_running;
};
