/*
 * Turns a press of the capture button into one screenshot request, made in the late update rather
 * than in the press itself. StartCapture switches the displays and raises a flag; OnLateUpdate
 * consumes it, finds the capture component and asks for the shot, whose completion event switches
 * the displays back.
 */
#include "arena/photo/UIPhotoPanel.h"

#include "arena/photo/ScreenCapture.h"
#include "core/gameplay/BuildConfig.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

void UIPhotoPanel::OnCreate()
{
    if (Platform::SceneObject* overlay = christmasOverlay.Get()) overlay->SetActive(BuildConfig::isChristmas);
}

void UIPhotoPanel::StartCapture()
{
    SetUI(true);
    startCapture = true;
}

void UIPhotoPanel::SetUI(bool isCapturing)
{
    if (Platform::SceneObject* shown = capturing.Get())
        shown->SetActive(isCapturing);
    else
        Platform::Log::Error("Unable to toggle capturing photo UI!", &Object());
    if (Platform::SceneObject* idle = ready.Get())
        idle->SetActive(!isCapturing);
    else
        Platform::Log::Error("Unable to toggle ready photo UI!", &Object());
}

void UIPhotoPanel::OnCaptureComplete()
{
    SetUI(false);
}

void UIPhotoPanel::OnLateUpdate()
{
    if (!startCapture) return;
    // Cleared before the lookup, so a failed search logs once per press, not every frame.
    startCapture = false;
    Platform::SceneObject* object = Platform::SceneObject::Find("CameraCapture");
    CameraCapture* capture = object ? object->GetComponent<CameraCapture>() : nullptr;
    if (!capture) {
        Platform::Log::Error("Unable to find CameraCapture!", &Object());
        return;
    }
    // The subscription outlives a shot; removing it first keeps repeated captures from stacking
    // handlers.
    capture->OnCaptureComplete.Unsubscribe(this, &UIPhotoPanel::OnCaptureComplete);
    capture->OnCaptureComplete.Subscribe(this, &UIPhotoPanel::OnCaptureComplete);
    capture->TakeShot();
}
