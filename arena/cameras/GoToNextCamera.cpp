/*
 * Reads the tournament rules once, on creation, and checks the stored flag on each release.
 */
#include "arena/cameras/GoToNextCamera.h"

#include "arena/cameras/CameraManager.h"
#include "car/control/CarLinks.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/EventCamera.h"

void GoToNextCamera::OnCreate()
{
    // Without a rules hook, or when it returns no rules, canChangeCamera keeps the value it
    // already had.
    if (CarLinks::tournamentRules)
        if (std::optional<CarTournamentRules> rules = CarLinks::tournamentRules()) canChangeCamera = !rules->firstPersonCamera;
    if (Platform::SceneObject* sprite = firstPersonCameraSprite.Get()) sprite->SetActive(!canChangeCamera);
}

void GoToNextCamera::OnPress(bool pressed)
{
    if (pressed || !canChangeCamera) return;
    if (Platform::UI::EventCamera::HoveredObject() != &Object()) return;
    if (CameraManager* manager = CameraManager::Instance()) manager->GoToNextDrivingCamera();
}
