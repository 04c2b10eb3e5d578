#pragma once

#include "core/states/BaseState.h"

// States for test scenes of the state tree: each writes one line at every hook, always (not
// gated by BaseState::enableLogs), so the order of a change reads straight off the log. The
// hooks do not call the base ones: no camera freeze, no gated lines.
class LoggingDemoState : public BaseState {
public:
    // " <Name> Enter".
    void OnEnter() override;
    // "<Name> Exit", "<Name> Paused", "<Name> Resume".
    void OnExit() override;
    void OnPaused() override;
    void OnResume() override;

protected:
    LoggingDemoState() = default;
    LoggingDemoState(const LoggingDemoState&) = default;
    void Write(const std::string& line) const;
};

#define VEVOZER_LOGGING_DEMO_STATE(Name)                                                           \
    class Name : public LoggingDemoState {                                                          \
        VEVOZER_STATE(Name)                                                                         \
    public:                                                                                         \
        Name() = default;                                                                           \
        Name(const Name&) = default;                                                                \
    };

VEVOZER_LOGGING_DEMO_STATE(DynamicChild1)
VEVOZER_LOGGING_DEMO_STATE(DynamicStateParent1)
VEVOZER_LOGGING_DEMO_STATE(StateParent1)
VEVOZER_LOGGING_DEMO_STATE(StateParent2)
VEVOZER_LOGGING_DEMO_STATE(TestState2)
VEVOZER_LOGGING_DEMO_STATE(TestState3)

#undef VEVOZER_LOGGING_DEMO_STATE

// Redirects its own entry: asks for "TestState2" from inside OnEnter, which stops the change
// running now in favour of that one.
class TestState1 : public LoggingDemoState {
    VEVOZER_STATE(TestState1)

public:
    TestState1() = default;
    TestState1(const TestState1&) = default;

    // " TestState1 Enter", the request, then "AfterState Redirect".
    void OnEnter() override;
};

// States with the base behaviour only.
class LearningState : public BaseState {
    VEVOZER_STATE(LearningState)

public:
    LearningState() = default;
    LearningState(const LearningState&) = default;
};

class SceneAState1 : public BaseState {
    VEVOZER_STATE(SceneAState1)

public:
    SceneAState1() = default;
    SceneAState1(const SceneAState1&) = default;
};
