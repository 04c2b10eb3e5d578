#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/PointerHandler.h"

// The driving HUD's next-camera button: a release over the button moves the camera manager on.
// In a tournament race held at first person it shows the first-person sign and does nothing.
class GoToNextCamera : public Platform::Component, public Platform::UI::PointerHandler {
public:
    PLATFORM_CLONEABLE(GoToNextCamera)
    GoToNextCamera() = default;
    GoToNextCamera(const GoToNextCamera&) = default;

    Platform::Ref<Platform::SceneObject> firstPersonCameraSprite;
    bool canChangeCamera = true;

    void OnCreate() override;
    void OnPress(bool pressed) override;
};
