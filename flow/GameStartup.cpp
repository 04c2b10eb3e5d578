/*
 * Records the build kind and the device's memory before installing the links, so both are set when
 * the links run.
 */
#include "flow/GameStartup.h"

#include "flow/GameLinks.h"
#include "platform/engine/Application.h"

void StartGame()
{
#ifndef NDEBUG
    Platform::Application::SetDebugBuild(true);
#endif
    Platform::Application::SetSystemMemoryMB(Platform::Application::DetectSystemMemoryMB());
    InstallGameLinks();
}

void StopGame() { RemoveGameLinks(); }
