#pragma once

#include "flow/race/RaceScript.h"

#include <optional>
#include <string>

class ChallengeManager;
struct LevelMetaData;
struct RaceSession;

// How a challenge race ended: finished with its time and the stars its time targets give, or
// not finished, shown with the time limit as its time and no stars.
struct ChallengeOutcome {
    bool finished = false;
    float time = 0.0f; // seconds on the race clock
    int stars = 0;
    int tasks = 0;
    int tasksDone = 0;
};

// The race flow of the challenge mode in the headless race: the car goes to the challenge's
// spawn point, the countdown previews the first task, play shows the instructions panel and
// starts the challenge, and the finish time is taken when the last task is done.
class RaceChallenge {
public:
    // The level's challenge (none for other levels or one without tasks).
    static ChallengeManager* Find();
    // Moves the spawn point to the challenge's own, when it has one.
    static void PlaceSpawn();
    // The instructions panel of the race screen, on an interface root of its own.
    static void BuildInstructionsPanel();

    // Binds the car and previews the first task (the countdown).
    void SetUp(RaceSession& session, const LevelMetaData& level);
    // Play: shows the instruction lines and starts the first task.
    void Start();
    // Takes the finish time in the frame the challenge finishes.
    void Frame(const RaceSession& session);
    ChallengeOutcome Outcome() const;
    bool Active() const { return m_manager != nullptr; }

private:
    ChallengeManager* m_manager = nullptr;
    const LevelMetaData* m_level = nullptr;
    float m_timeLimit = 0.0f;
    std::optional<float> m_finishTime;
};

// The built-in driver of challenge levels: it heads for the current task and does what the
// task asks (drives through check points and pins, follows the path's target, parks, burns the
// tyres for a vevozer, turns donuts), steering by the car's own position each frame.
class ChallengeDriver {
public:
    float cruiseSpeed = 38.0f;  // km/h toward a target
    float followSpeed = 22.0f;  // km/h behind a path's target
    float steerPerDegree = 1.0f / 25.0f;

    RaceInputKey Drive(const RaceSession& session);
};
