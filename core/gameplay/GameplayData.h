#pragma once

#include "platform/engine/PerEngineStatic.h"
#include <vector>

#include "core/gameplay/GameMode.h"
#include "core/gameplay/PerformanceTarget.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

// The race being set up and played: its game mode, the stars already earned on the level and
// the three targets it is measured against. The race set-up fills the targets (score targets
// for freestyle and demonstration drives, time targets for challenges).
class GameplayData : public Platform::Component {
public:
    PLATFORM_CLONEABLE(GameplayData)
    GameplayData() = default;
    GameplayData(const GameplayData& other);

    GameMode gameMode = GameMode::DEFAULT;
    int PreviousStarRating = 0;
    std::vector<PerformanceTargetTime> TimePerformanceTargets;
    std::vector<PerformanceTargetScore> ScorePerformanceTargets;

    // The recorded instance, else the first in the loaded scenes (then recorded); none when
    // there is none.
    static GameplayData* Instance();

    // From the freestyle opponents 2, 1, 0 in that order; scores floored.
    void SetScoreTargets();
    // From the challenge metadata of the level to load, targets 2, 1, 0 in that order; those
    // below the stars already earned count as completed.
    void SetTimeTargets();

    void OnCreate() override;
    void OnDestroy() override;

private:
    static inline PerEngineStatic<struct GameplayDataInstanceTag, Platform::Ref<GameplayData>> _instance;
};
