#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/ui/PointerHandler.h"

class WorkReceipt;

// On entering the garage: the blown-tyre panel when the active car's tyre is worn out (the worn
// tyre is swapped for retreads at once), then one work-complete alert per finished piece of work.
class GarageAlertManager : public Platform::Component {
public:
    PLATFORM_CLONEABLE(GarageAlertManager)
    GarageAlertManager() = default;
    GarageAlertManager(const GarageAlertManager& other)
        : Platform::Component(other), _objTireBlownAlert(other._objTireBlownAlert) {}

    bool _bIsWorkFinishedAlertsBlocked = true;
    Platform::Ref<Platform::SceneObject> _objTireBlownAlert;

    static constexpr const char* kAnchor = "WorkComplete";

    void OnCreate() override;
    void OnDestroy() override;

    Platform::Routine CheckForAlerts();
    Platform::Routine CheckIfPlayerHasBlownTires();
    // Shows every receipt gathered so far, each once; its argument is not read.
    void CheckForFinishedWork(const std::shared_ptr<WorkReceipt>& receipt);
};

// The blown-tyre panel's OK button: on to the store, scrolled to the tyre store.
class GarageAlertOkButton : public Platform::Component, public Platform::UI::PointerHandler {
public:
    PLATFORM_CLONEABLE(GarageAlertOkButton)
    GarageAlertOkButton() = default;
    GarageAlertOkButton(const GarageAlertOkButton&) = default;

    Platform::Ref<Platform::SceneObject> tyreStoreItem;

    void OnPress(bool pressed) override;

private:
    Platform::Routine SnapToTyreStore();
};
