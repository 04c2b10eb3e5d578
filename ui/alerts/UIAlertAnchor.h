#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "ui/alerts/UIAlertTypes.h"

#include <string>
#include <vector>

namespace Platform::UI {
class PointerEvents;
class Widget;
} // namespace Platform::UI

class UIAlert;

// A named spot of a screen where queued alerts appear one after another. It registers with
// the alert manager at creation; its alerts are children of its object. An optional dimmer
// shows while it has alerts, and an optional close button sends the current alert on.
class UIAlertAnchor : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UIAlertAnchor)
    UIAlertAnchor() = default;
    UIAlertAnchor(const UIAlertAnchor&) = default;

    bool debug = false;
    std::string name; // the name it registers under
    // The state the current alert must reach before the next one shows.
    UIAlertState showNextAlertAtState = UIAlertState::Waiting;
    bool processOneAlertPerFrame = true;
    std::vector<Platform::Ref<UIAlert>> alerts; // the queue, in arrival order
    Platform::Ref<UIAlert> currentAlert;
    // Alerts shown since the queue was last empty; each new alert's speed.
    float alertCount = 0.0f;

    Platform::Ref<Platform::UI::Widget> blackoutUIWidget;
    float blackoutFadeDuration = 0.5f;
    bool blackoutIsVisible = false;

    Platform::Ref<Platform::UI::Widget> closeButtonUIWidget;
    // The press reporter on the close button's object.
    Platform::Ref<Platform::UI::PointerEvents> inputReport;
    float closeButtonAlpha = 0.5f;
    float closeButtonFadeDelay = 0.5f;
    float closeButtonFadeInDuration = 0.2f; // 0 shows it at once
    float closeButtonFadeOutDuration = 0.5f;
    bool closeButtonIsVisible = false;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    virtual void OnPressCloseAlert(bool pressed);
    virtual void AddAlert(UIAlert* alert);
    // Plain anchors refuse inserts (the alert stays an inactive child until cleared).
    virtual void InsertAlert(UIAlert* alert, int position);
    virtual void RemoveAlert(UIAlert* alert);
    // Destroys every object below the anchor and empties the queue.
    virtual void ClearAlerts();
    virtual void ProcessAlerts();
    virtual void PositionAlerts();

    void RemapReferences(const Platform::CloneMap& map) override;

protected:
    // Alpha tween of a widget's object, ease-in-out.
    static void FadeWidget(Platform::UI::Widget& widget, float alpha, float duration, float delay);
    // Drops queue entries whose alert is gone.
    void PruneQueue();
    void Warn(const std::string& text) const;
    void Inform(const std::string& text) const;

private:
    Platform::Routine WaitForLastAlert();
    void ShowCloseButton();
};
