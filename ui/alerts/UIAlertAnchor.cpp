/*
 * Shows queued alerts one after another at a named spot and runs the dimmer and close button
 * around them. AddAlert fills the queue, and each update ProcessAlerts prunes it and shows a
 * waiting alert once currentAlert has reached showNextAlertAtState. A non-empty queue also brings
 * up the dimmer, which a routine holds until the last current alert is gone. An alert may vanish
 * between frames, so its reference is tested before use.
 */
#include "ui/alerts/UIAlertAnchor.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Widget.h"
#include "platform/ui/WidgetTweens.h"
#include "ui/alerts/UIAlert.h"
#include "ui/alerts/UIAlertManager.h"

#include <algorithm>

using namespace Platform;

void UIAlertAnchor::Warn(const std::string& text) const { Log::Warning("[UIAlertAnchor] " + text, &Object()); }
void UIAlertAnchor::Inform(const std::string& text) const { Log::Info("[UIAlertAnchor] " + text, &Object()); }

void UIAlertAnchor::OnCreate()
{
    // The manager files the anchor under the name it has at this moment, so the name must be set
    // before creation; a later change does not move the entry.
    if (UIAlertManager* manager = UIAlertManager::Instance())
        manager->RegisterAnchor(this);
    else {
        // Nothing can reach an anchor that is not registered.
        Warn("No UIAlertManager found to register anchor '" + name + "' on '" + Object().Name() + "'.");
        SetEnabled(false);
    }
}

void UIAlertAnchor::OnEnable()
{
    if (UI::Widget* button = closeButtonUIWidget.Get()) {
        // The reporter is stored so that OnDisable unsubscribes from the very object subscribed to
        // here, even if the button reference has changed meanwhile.
        inputReport = Ref<UI::PointerEvents>(button->Object().GetComponent<UI::PointerEvents>());
        if (UI::PointerEvents* report = inputReport.Get())
            report->onPress.Subscribe(this, &UIAlertAnchor::OnPressCloseAlert);
    }
}

void UIAlertAnchor::OnDisable()
{
    if (UI::PointerEvents* report = inputReport.Get())
        report->onPress.Unsubscribe(this, &UIAlertAnchor::OnPressCloseAlert);
}

void UIAlertAnchor::OnUpdate() { ProcessAlerts(); }

void UIAlertAnchor::FadeWidget(UI::Widget& widget, float alpha, float duration, float delay)
{
    if (UI::AlphaTween* tween = UI::AlphaTween::Begin(widget.Object(), duration, alpha, delay))
        tween->method = UI::TweenMethod::EaseInOut;
}

void UIAlertAnchor::OnPressCloseAlert(bool pressed)
{
    if (pressed) {
        // An alert already leaving is not sent back to its exit clip.
        UIAlert* current = currentAlert.Get();
        if (current && current->alertState < UIAlertState::Exiting) current->SetState(UIAlertState::Exiting);
    }
    if (UI::Widget* button = closeButtonUIWidget.Get()) FadeWidget(*button, 0.0f, closeButtonFadeOutDuration, 0.0f);
}

void UIAlertAnchor::AddAlert(UIAlert* alert)
{
    if (alert) alerts.emplace_back(alert);
}

void UIAlertAnchor::InsertAlert(UIAlert*, int)
{
    Warn("UIAlertAnchor does not support the insert method!");
}

void UIAlertAnchor::RemoveAlert(UIAlert* alert)
{
    // Dead entries go in the same pass. currentAlert is left alone, so a removed alert that still
    // exists can hold back the next one.
    std::erase_if(alerts, [&](const Ref<UIAlert>& a) { return a.Get() == alert || !a; });
}

void UIAlertAnchor::ClearAlerts()
{
    std::vector<SceneObject*> children;
    Transform& t = GetTransform();
    // The children are collected first because deactivating and destroying them could change the
    // child list while it is being walked.
    for (int i = 0; i < t.ChildCount(); ++i) children.push_back(&t.Child(i)->Object());
    for (SceneObject* child : children) {
        child->SetActive(false);
        SceneObject::Destroy(child);
    }
    // currentAlert is not reset here; the next ProcessAlerts finds the queue empty and does it.
    alerts.clear();
}

void UIAlertAnchor::PruneQueue()
{
    std::erase_if(alerts, [](const Ref<UIAlert>& a) { return !a; });
}

void UIAlertAnchor::ShowCloseButton()
{
    UI::Widget* button = closeButtonUIWidget.Get();
    if (!button) return;
    if (!button->Object().ActiveSelf()) button->Object().SetActive(true);
    // A fade-in time of 0 skips the tween, and with it closeButtonFadeDelay.
    if (closeButtonFadeInDuration != 0.0f)
        FadeWidget(*button, closeButtonAlpha, closeButtonFadeInDuration, closeButtonFadeDelay);
    else
        button->SetAlpha(closeButtonAlpha);
    closeButtonIsVisible = true;
}

void UIAlertAnchor::ProcessAlerts()
{
    PruneQueue();
    if (alerts.empty()) {
        currentAlert.Reset();
        alertCount = 0.0f;
        return;
    }
    // Showing may change the queue (an alert can leave at once), so walk a snapshot.
    std::vector<Ref<UIAlert>> queue = alerts;
    for (const Ref<UIAlert>& entry : queue) {
        UIAlert* alert = entry.Get();
        if (!alert || alert->alertState != UIAlertState::Waiting) continue;
        UIAlert* current = currentAlert.Get();
        // The state order matters: an earlier state than showNextAlertAtState blocks the queue.
        // With no live current alert, the next waiting one shows at once.
        if (current && current->alertState < showNextAlertAtState) continue;
        currentAlert = entry;
        alertCount += 1.0f;
        alert->ShowAlert();
        ShowCloseButton();
        // Without this stop, the loop goes on and tests the next waiting alert against the one
        // just shown.
        if (processOneAlertPerFrame) break;
    }
    // The flag lets the fade-in start once per run of alerts; WaitForLastAlert clears it so that
    // the next run can dim again.
    if (UI::Widget* blackout = blackoutUIWidget.Get(); blackout && !blackoutIsVisible) {
        blackoutIsVisible = true;
        if (!blackout->Object().ActiveSelf()) blackout->Object().SetActive(true);
        FadeWidget(*blackout, 1.0f, blackoutFadeDuration, 0.0f);
        // An earlier waiter must not survive, or it could fade the dimmer out during this run.
        StopAllRoutines();
        StartRoutine(WaitForLastAlert());
    }
}

Routine UIAlertAnchor::WaitForLastAlert()
{
    // Keeps hold of the final alert, since currentAlert is reset as soon as the queue is empty,
    // while the alert's object may still be there.
    Ref<UIAlert> last;
    while (currentAlert) {
        last = currentAlert;
        co_await Wait::NextFrame();
    }
    while (last)
        co_await Wait::NextFrame();
    blackoutIsVisible = false;
    if (UI::Widget* blackout = blackoutUIWidget.Get()) FadeWidget(*blackout, 0.0f, blackoutFadeDuration, 0.0f);
}

void UIAlertAnchor::PositionAlerts() { Warn("UIAlertAnchor does not need its alert positions updated!"); }

void UIAlertAnchor::RemapReferences(const CloneMap& map)
{
    // Copying an anchor copies its references unchanged, so without this step a clone would go on
    // using the source's alerts and widgets.
    for (auto& a : alerts) a = map.Remap(a);
    currentAlert = map.Remap(currentAlert);
    blackoutUIWidget = map.Remap(blackoutUIWidget);
    closeButtonUIWidget = map.Remap(closeButtonUIWidget);
    inputReport = map.Remap(inputReport);
}
