#pragma once

#include <functional>
#include <optional>

#include "core/gameplay/GameMode.h"
#include "platform/math/Vec3.h"

class CarControl;

// A car's condition as the car monitor measures it, for the gauges and the pause panel.
struct CarCondition {
    float engineHeat = 0.0f;
    float engineWarningHeat = 1.0f;
    float startingEngineHeat = 0.0f;
    float tyreHeat = 0.0f;
    float tyreWear = 0.0f;
    float tyreWarningWear = 1.0f;
    bool isTyreOnFire = false;
    bool tyresBlown = false;
    bool engineBlown = false;
};

// What the race screen reads of the layers above the car: the car monitors, the race states,
// the race timer, the crowd, challenges, cameras and tournaments. The owners install each hook
// at start-up (flow/GameLinks); an unset hook reads as the default noted beside it.
struct HudLinks {
    // The condition of the car the screen follows (none: no gauge reading).
    static inline std::function<std::optional<CarCondition>()> focusedCarCondition;
    // The condition of the local player's car (none: no car monitor).
    static inline std::function<std::optional<CarCondition>()> localCarCondition;
    // Whether the game is in a race state: intro, countdown, play, cool-down, replay or
    // head-to-head (false).
    static inline std::function<bool()> inRaceState;
    // Whether there is a race timer, and its time (false and 0 without a hook).
    static inline std::function<bool()> raceTimerExists;
    static inline std::function<float()> raceTimerTime;
    // A tournament race with a selected tournament (none otherwise): whether its intro views
    // the qualifier, and whether it forbids nitros.
    struct Tournament {
        bool viewingQualifier = false;
        bool noNitros = false;
    };
    static inline std::function<std::optional<Tournament>()> tournament;
    // The replay being played comes from a tournament (false).
    static inline std::function<bool()> isTournamentReplay;
    // The camera manager's tilt follows the device (nothing when unset).
    static inline std::function<void(bool)> enableCameraTilt;
    // The crowd's average excitement (false: no crowd) and the followed car's crowd-move
    // threshold (false: no move monitor).
    static inline std::function<bool(float& average)> crowdExcitement;
    static inline std::function<bool(float& threshold)> crowdExcitementThreshold;
    // A time-scale shift is running on the race timer (false).
    static inline std::function<bool()> timeScaleShiftRunning;
    // The challenge's direction: the forward of its helper transform (false: no challenge).
    static inline std::function<bool(Platform::Vec3& forward)> challengeDirection;

    static std::optional<CarCondition> FocusedCarCondition() { return focusedCarCondition ? focusedCarCondition() : std::nullopt; }
    static std::optional<CarCondition> LocalCarCondition() { return localCarCondition ? localCarCondition() : std::nullopt; }
    static bool InRaceState() { return inRaceState && inRaceState(); }
    static bool RaceTimerExists() { return raceTimerExists && raceTimerExists(); }
    static float RaceTimerTime() { return raceTimerTime ? raceTimerTime() : 0.0f; }
    static std::optional<Tournament> CurrentTournament() { return tournament ? tournament() : std::nullopt; }
    // Removes every hook (tests, shutdown).
    static void Reset();
};
