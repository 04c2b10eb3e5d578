#include "core/demo/LoggingDemoStates.h"

#include "core/states/States.h"
#include "platform/engine/Log.h"

void LoggingDemoState::Write(const std::string& line) const { Platform::Log::Info(line, &Object()); }

void LoggingDemoState::OnEnter() { Write(" " + StateClassName() + " Enter"); }

void LoggingDemoState::OnExit() { Write(StateClassName() + " Exit"); }

void LoggingDemoState::OnPaused() { Write(StateClassName() + " Paused"); }

void LoggingDemoState::OnResume() { Write(StateClassName() + " Resume"); }

void TestState1::OnEnter()
{
    Write(" TestState1 Enter");
    States::ChangeState("TestState2");
    Write("AfterState Redirect");
}
