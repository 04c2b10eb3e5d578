#pragma once

#include <array>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "core/ScaledAnimationCurve.h"
#include "core/gameplay/GameplayDataSources.h"
#include "platform/engine/Component.h"
#include "platform/math/Curve.h"

// One invented opponent of the freestyle events: who they are, and how likely they are picked
// for a difficulty and after how many rounds unseen.
class OpponentProfile {
public:
    std::string _strOppoentName;
    std::string _strOpponentPicture;
    ScaledAnimationCurve _sacSelectionDifficultyWeighting{0.0f, 1.0f};
    ScaledAnimationCurve _sacSelectionTimeWeighting{0.0f, 1.0f};
    int _iRoundsSinceLastSelected = INT_MAX;
    int _iSelectionHistoryLength = 5;

    // 0 for the opponent picked last round.
    float GetProbabilityOfBeingSelected(float difficulty) const;
};

// Sets a freestyle event's three target scores from the player's recent results and a
// difficulty following their win rate and reputation, the prize money of each place from
// their reputation level, and the three opponents whose weighting suits each score.
class FreestyleOpponentManager : public Platform::Component {
public:
    PLATFORM_CLONEABLE(FreestyleOpponentManager)
    FreestyleOpponentManager();
    FreestyleOpponentManager(const FreestyleOpponentManager&) = default;

    static constexpr const char* kSettingsPath = "Content/FreestyleOpponents";
    static FreestyleOpponentManager* s_fomInstance();
    static bool IsSetup() { return s_fomInstance() != nullptr; }
    // Sets the scores and opponents when there are none yet; false without a manager.
    static bool EnforceOpponentSetup();

    // The player's reputation level as the progression layer reports it (none: no
    // reputation-level manager).
    struct RepLevels {
        int currentLevel = 0;
        int levelCount = 1;
        float maxRep = 1.0f;       // reputation of the last level
        float levelProgress = 0.0f; // 0..1 through the current level
    };
    static inline std::function<std::optional<RepLevels>()> repLevels;

    float _fWinLossDifficultyMultiplyer = 1.0f;
    Platform::Curve _amcWinLossDifficultyCurve = Platform::Curve::Linear(0, 0, 1, 1);
    float _fCareerProgressDifficultyMultiplyer = 0.5f;
    Platform::Curve _amcCareerRepDifficultyCurve = Platform::Curve::Linear(0, 0, 1, 1);
    float _fRepLevelProgressDifficultyMultiplyer = 0.25f;
    Platform::Curve _amcRepLevelProgressMultiplyer = Platform::Curve::Linear(0, 0, 1, 1);
    ScaledAnimationCurve _sacMoneyEarntAtRepLevel{500.0f, 5000.0f};
    float _fRoundingValue = 100.0f;
    float _fBonusMoneyPercent = 0.1f;
    float _fFirstPlaceMoneyPercent = 1.0f, _fSecondPlaceMoneyPercent = 0.75f, _fThirdPlaceMoneyPercent = 0.5f;
    float _fLastPlaceMoneyPercent = 0.25f;
    std::vector<OpponentProfile> _fsoFreestyleOpponent;
    float _fDifficultyEffectMultiplyer = 1.0f;
    float _fAbsoluteMinAverageScore = 1000.0f;
    float _fMaxTopScorePositiveDifference = 5000.0f;
    float _fMinTopScoreAsPercentOfPlayerAverage = 0.5f;
    float _fScoreVariationAsAPercent = 0.1f;
    float _fMinScorePercentBetweenOpponents = 0.1f;
    float _fMinScorePercentOfSecondOpponent = 0.5f;
    float _fMinScorePercentOfLastOpponent = 0.25f;
    float _fBonusStartPercent = 1.25f;
    float _fBonusScore = 0.0f;
    std::vector<float> _fScoreArray;
    std::array<const OpponentProfile*, 3> _fsoOpponentArray{};
    std::array<float, 3> _fRewardArray{};
    float _fBonusReward = 0.0f;
    float _fDefaultWinLossRatio = 0.5f;
    float _fDefaultScore = 5000.0f;
    int _iHistoryLength = 10;
    int _iInitalFillCount = 5;

    void UpdateScoresAndOpponents();
    float Difficulty() const;
    // The weighted pick for a difficulty (none for an empty pool).
    OpponentProfile* GetOpponentByScore(float score);
    OpponentProfile* PickOpponent(float difficulty);
    // Reads the settings and the opponent pool from a data asset; false (logged) when missing
    // or malformed, the settings then stay as they were.
    bool LoadSettings(std::string_view path = kSettingsPath);

    void OnCreate() override;
    void OnDestroy() override;

private:
    float RoundDown(float value) const;
};

// The race set-up's view of the scene's opponent manager: opponent i is score i (highest
// first) with the prize money of place i.
class FreestyleOpponentSource final : public GameplayDataSources::IFreestyleOpponents {
public:
    std::optional<GameplayDataSources::FreestyleOpponentTarget> Opponent(int index) const override;
};
