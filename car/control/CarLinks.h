#pragma once

#include <functional>
#include <optional>

#include "car/hud/PowerUp.h"

class CarControl;
namespace Platform {
class SceneObject;
}

enum class ControlState : int { Full = 0, AccelerateOnly = 1, Stopping = 2, Stopped = 3, ReplayMode = 4, Network = 5, NetworkAccelerateOnly = 6, NetworkStopping = 7 };
enum class CarTurnDirection : int { Left = 0, Right = 1, None = 2 };
enum class CarDrivingDirection : int { Forward = 0, Stopped = 1, Backward = 2 };

// Rules of a tournament race that bind the car's controls.
struct CarTournamentRules {
    bool noReverse = false;
    bool noNitros = false;
    bool firstPersonCamera = false; // the driving camera is held at first person
};

// What the car reaches in the layers above it (cameras, power-ups, the race screen, the game
// flow, tournaments). Each owner installs its hook at start-up; a missing hook does nothing
// and reads as its default.
struct CarLinks {
    // The camera manager moves to its next driving camera.
    static inline std::function<void(CarControl&)> nextDrivingCamera;
    // The player's reward manager starts a power-up (slow motion or nitro, asked by swipe or button).
    static inline std::function<void(CarControl&, PowerUp)> startPowerUp;
    // The player's boost is running (default false).
    static inline std::function<bool(CarControl&)> isBoosting;
    // The rules of the tournament being played; none outside tournament races.
    static inline std::function<std::optional<CarTournamentRules>()> tournamentRules;
    // The game is in its play or head-to-head race state; without a hook, the current state's
    // class name is "InGamePlayState" or "MultiPlayerState".
    static inline std::function<bool()> isRacing;
    // Follows the boosts of the car's boost component: `onBoost(started, nitro)` for each boost
    // that starts or ends, under `key`; false when the car has no boost component.
    static inline std::function<bool(Platform::SceneObject& car, const void* key, std::function<void(bool started, bool nitro)> onBoost)>
        subscribeBoosts;
    static inline std::function<void(Platform::SceneObject& car, const void* key)> unsubscribeBoosts;

    // The active camera behaviour's engine-sound volume factor (default 1).
    static inline std::function<float(Platform::SceneObject& car)> engineVolumeMultiplier;

    // The garage camera has a finger on the car (it revs in the menus); default false.
    static inline std::function<bool()> garageCarAccelerating;

    static bool IsRacing();
    // Removes every hook (tests, shutdown).
    static void Reset();
};
