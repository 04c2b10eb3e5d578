#pragma once

#include "flow/race/RaceChallenge.h"
#include "flow/race/RaceScript.h"
#include "flow/race/RaceTutorial.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace Platform {
class Engine;
}
namespace Ruvex {
class RUVEXCar;
}
class CameraManager;
class CarMonitor;
class CarMoveMonitor;
class RewardManager;
class RewardStatistics;
class TimeManager;
struct RaceScreen;

// One race being run: what the harness built, for the hooks that join it.
struct RaceSession {
    Platform::Engine* engine = nullptr;
    Ruvex::RUVEXCar* car = nullptr;
    RewardManager* rewardManager = nullptr;
    RewardStatistics* statistics = nullptr;
    CarMonitor* carMonitor = nullptr;
    CarMoveMonitor* moveMonitor = nullptr;
    TimeManager* timer = nullptr;
    CameraManager* cameras = nullptr;
    RaceScreen* screen = nullptr; // the race screen's widgets
    float time = 0.0f; // race seconds driven so far
};

// A move as it was banked into the race totals.
struct RaceMove {
    float time = 0.0f;
    std::string name;
    int rating = 0;
    float score = 0.0f;
    int reputation = 0;
};

struct RaceReport {
    bool ran = false;
    std::string arena, level, car;
    std::vector<RaceMove> moves;
    float score = 0.0f;
    int reputation = 0;
    int frames = 0;
    // Positions, velocities, engine and totals at the end: equal for equal runs.
    std::uint64_t stateHash = 0;
    // False when the sound asked for (RaceOptions::audioPath) could not be written whole.
    bool soundWritten = true;
    std::optional<ChallengeOutcome> challenge; // on a challenge level
    std::optional<TutorialOutcome> tutorial;   // on the tutorial level
};

struct RaceOptions {
    std::string arena;      // a level name or an arena scene; empty: the first freestyle level
    // As the game starts: without a level or a script asked for, a player who has not done the
    // tutorial on this device races the tutorial level first (TutorialRouting).
    bool startUp = false;
    std::string car;        // a car type of the profile or the catalogue; empty: the active car
    std::string scriptPath; // empty: `script`, else the built-in demonstration driver
    std::optional<RaceScript> script;
    float seconds = 60.0f;  // length of the race clock, 0 to 86400 (a day); else refused
    float frameTime = 0.02f;
    bool printMoves = true;
    // After the race, frames go on in real time for at most this long while the backend has
    // calls unanswered, so a command-line race does not end its sign-in halfway. 0: none.
    float onlineGraceSeconds = 0.0f;
    // One line a second of what the detection reads: speed, gear, inputs, rear wheels' slips
    // and amounts, the monitors' slip and flags.
    float telemetry = 0.0f; // seconds between lines; 0: none
    // The race's sound, mixed frame by frame into this wave file (16-bit stereo); empty: none.
    std::string audioPath;
    // Joins the race: after set-up (false stops it), after every frame, at the end.
    std::function<bool(RaceSession&)> onSetUp;
    std::function<void(RaceSession&)> onFrame;
    std::function<void(RaceSession&, RaceReport&)> onFinish;
    // Drives instead of the script: the controls for the coming frame. Without a script a
    // challenge level is driven by its ChallengeDriver, the tutorial by its TutorialDriver.
    std::function<RaceInputKey(RaceSession&)> driver;
    // The game client to race in (its save system, services and live profile kept across the
    // race's scene load); none: an engine of the race's own on the caller's live profile.
    Platform::Engine* engine = nullptr;
};

// A whole race headless, faster than real time and the same each run: a fresh engine,
// the arena and level from the level factory, the profile's car spawned and assembled, the race
// timer, the reward manager with its move alerts, the car and move monitors, the play state,
// and a driver script fed through the controller actions frame by frame. Prints each banked
// move and a summary on `out`. On the tutorial level (game mode TUTORIAL) the tutorial car
// races without a clock until the last lesson is passed, each lesson's prompt over the play
// state. The game's links must be installed (StartGame).
RaceReport RunRace(std::ostream& out, const RaceOptions& options);

// `vevozer race`: RunRace with a report; 0 when the race ran and its sound, if asked for
// (`audioPath`), was written.
int RunRaceCommand(std::ostream& out, const RaceOptions& options);
