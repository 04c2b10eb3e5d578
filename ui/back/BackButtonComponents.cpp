/*
 * Lets components take the back button while they are enabled and quits the application on a
 * click, with back handlers joining the tracker in OnEnable and leaving it in OnDisable under the
 * same object and method pair.
 */
#include "ui/back/BackButtonComponents.h"

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "ui/back/AndroidBackButtonTracker.h"
#include "ui/widgets/ClickHelpers.h"

void AndroidBackButtonBlocker::OnEnable() { AndroidBackButtonTracker::Register(this, &AndroidBackButtonBlocker::Swallow); }

void AndroidBackButtonBlocker::OnDisable()
{
    AndroidBackButtonTracker::Unregister(this, &AndroidBackButtonBlocker::Swallow);
}

void HidePanelOnClickBackButtonTrigger::ProcessBack()
{
    // Leaving the tracker before hiding makes this handler act once per enable; the next OnEnable
    // registers it again.
    AndroidBackButtonTracker::Unregister(this, &HidePanelOnClickBackButtonTrigger::ProcessBack);
    if (auto* hide = GetComponent<HidePanelOnClick>())
        hide->ProcessPress();
}

void HidePanelOnClickBackButtonTrigger::OnEnable()
{
    AndroidBackButtonTracker::Register(this, &HidePanelOnClickBackButtonTrigger::ProcessBack);
}

void HidePanelOnClickBackButtonTrigger::OnDisable()
{
    AndroidBackButtonTracker::Unregister(this, &HidePanelOnClickBackButtonTrigger::ProcessBack);
}

void UIQuitOnClick::OnClick()
{
    Platform::Application::Quit();
    if (Platform::Engine* engine = Platform::Engine::Current())
        engine->Quit();
}
