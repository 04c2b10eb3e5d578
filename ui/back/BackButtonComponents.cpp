#include "ui/back/BackButtonComponents.h"

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "ui/back/AndroidBackButtonTracker.h"

void AndroidBackButtonBlocker::OnEnable() { AndroidBackButtonTracker::Register(this, &AndroidBackButtonBlocker::Swallow); }

void AndroidBackButtonBlocker::OnDisable()
{
    AndroidBackButtonTracker::Unregister(this, &AndroidBackButtonBlocker::Swallow);
}

void UIQuitOnClick::OnClick()
{
    Platform::Application::Quit();
    if (Platform::Engine* engine = Platform::Engine::Current())
        engine->Quit();
}
