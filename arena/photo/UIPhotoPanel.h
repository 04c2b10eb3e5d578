#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

// The photo screen's capture button and its two displays: "ready" while no capture runs,
// "capturing" from the press until the capture completes.
class UIPhotoPanel : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UIPhotoPanel)
    UIPhotoPanel() = default;
    UIPhotoPanel(const UIPhotoPanel&) = default;

    Platform::Ref<Platform::SceneObject> ready;
    Platform::Ref<Platform::SceneObject> capturing;
    Platform::Ref<Platform::SceneObject> christmasOverlay;
    bool startCapture = false;

    // Bound to the capture button.
    void StartCapture();
    void SetUI(bool isCapturing);
    void OnCaptureComplete();

    int ExecutionOrder() const override { return 1150; } // before the capture's own late hook
    void OnCreate() override;
    void OnLateUpdate() override;
};
