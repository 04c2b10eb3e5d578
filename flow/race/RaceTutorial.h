#pragma once

#include "flow/race/RaceScript.h"
#include "scoring/race/InGameTutorials.h"

#include <string>

struct RaceSession;

// How a tutorial race ended: every lesson passed and the race ended, or how far it got.
struct TutorialOutcome {
    bool finished = false;
    int stepsPassed = 0; // of kSteps
    int prompts = 0;     // prompt screens opened: the lessons' and their hints'
    static constexpr int kSteps = 7;
};

// The tutorial mode in the headless race: the tutorial object with the lessons' prompt and
// hint panels from the content ("Content/TutorialRace"), started where the race intro would
// end; a player who reads each prompt for a second and taps it away.
class RaceTutorial {
public:
    static constexpr const char* kContentPath = "Content/TutorialRace";
    static constexpr float kReadSeconds = 1.0f; // unscaled, from the prompt's opening

    // Builds the tutorial from its content on an interface root of its own; false, with a
    // "[Tutorial]" line, when the content cannot be read. `car`: the tutorial car's type.
    bool Build(std::string& car, const char* path = kContentPath);
    // The race intro's end.
    void Start();
    // After each frame: counts the prompts, puts the praise away when the next prompt opens, and
    // taps an open prompt once it has been read.
    void Frame();
    TutorialOutcome Outcome() const;
    InGameTutorials* Tutorials() const { return m_tutorials.Get(); }

private:
    Platform::Ref<InGameTutorials> m_tutorials;
    bool m_promptWasActive = false;
    bool m_tapping = false;
    int m_prompts = 0;
};

// The built-in driver of the tutorial race: it does what the current lesson asks (drives off
// and turns, burns the tyres, swings a handbrake turn, turns donuts, mixes tricks, slows time
// down) and stops the car while a lesson is passed and its next prompt waits.
class TutorialDriver {
public:
    RaceInputKey Drive(const RaceSession& session, const InGameTutorials& tutorials);

private:
    InGameTutorials::TutorialState m_step = InGameTutorials::TutorialState::None;
    float m_since = 0.0f; // race time the lesson's driving began
    float m_lastPress = -10.0f;
    bool m_buttonHeld = false;
};
