/*
 * Chooses which camera behaviour is current and copies its pose to the render camera in each late
 * update. SetCar comes first: it hands the car to the behaviours and hooks the intro cameras'
 * finish event, after which SetState and the GoToNext methods switch between them. A switch resets
 * the old behaviour, initializes the new one and raises OnCameraChange. The intro and driving
 * indices outlast a switch, so returning to a state resumes at the camera it had reached.
 */
#include "arena/cameras/CameraManager.h"

#include "arena/cameras/CameraBehaviourAnimation.h"
#include "arena/cameras/CameraBehaviourCar.h"
#include "car/control/CarLinks.h"
#include "core/HelperMethods.h"
#include "core/gameplay/GameplayData.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "profile/ProfileSave.h"
#include "vehicle/Car.h"

#include <cmath>

CameraManager* CameraManager::Instance()
{
    CameraManager* current = _instance->Get();
    // A cached manager counts only if it belongs to the running engine; otherwise the scene is
    // searched again.
    if (current && &current->Object().GetEngine() == Platform::Engine::Current()) return current;
    _instance = Platform::SceneObject::FindObjectOfType<CameraManager>(false);
    return _instance->Get();
}

// False when no rule source is set or when it returns no rules.
bool CameraManager::FirstPersonRuleHolds()
{
    if (!CarLinks::tournamentRules) return false;
    std::optional<CarTournamentRules> rules = CarLinks::tournamentRules();
    return rules && rules->firstPersonCamera;
}

#include "platform/engine/CloneMap.h"

void CameraManager::RemapReferences(const Platform::CloneMap& map)
{
    Camera = map.Remap(Camera);
    // Both intro lists are remapped whatever the game mode, since the mode is looked up at each
    // use.
    for (auto* list : {&IntroCameraBehaviours, &IntroChallengeModeCameraBehaviours})
        for (auto& entry : *list) entry = map.Remap(entry);
    for (auto& entry : DrivingCameraBehaviours) entry = map.Remap(entry);
    CurrentCameraBehaviour = map.Remap(CurrentCameraBehaviour);
    PhotoCameraBehaviour = map.Remap(PhotoCameraBehaviour);
}

void CameraManager::OnCreate()
{
    _instance = this;
}

std::vector<Platform::Ref<CameraBehaviourAnimation>>& CameraManager::ActiveIntroList()
{
    GameplayData* data = GameplayData::Instance();
    return data && data->gameMode == GameMode::CHALLENGE ? IntroChallengeModeCameraBehaviours : IntroCameraBehaviours;
}

// Must test the same condition as ActiveIntroList, or one list would run with the other's loop
// setting.
bool CameraManager::ActiveIntroLoops() const
{
    GameplayData* data = GameplayData::Instance();
    return data && data->gameMode == GameMode::CHALLENGE ? LoopChallengeModeCameraBehaviours : LoopIntroCameraBehaviours;
}

namespace {

// Gives null for an index outside the list, so an empty list or a bad index leads to no camera.
template <class T>
CameraBehaviour* Entry(std::vector<Platform::Ref<T>>& list, int index)
{
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<std::size_t>(index)].Get();
}

} // namespace

void CameraManager::SetCar(Ruvex::Car* car)
{
    auto& intro = ActiveIntroList();
    _currentIntroIndex = 0;
    CurrentCameraBehaviour = Entry(intro, 0);
    // Read once, so a later SetCar keeps the camera chosen since then.
    if (!_cameraPreferenceLoaded) {
        _cameraPreferenceLoaded = true;
        if (const auto& live = ProfileSave::Live()) _currentDrivingIndex = live->DrivingCameraIndex;
    }
    // Comes after the saved choice is loaded, so the tournament rule wins over it. When no rules
    // are returned, canChangeCamera keeps its value.
    if (CarLinks::tournamentRules) {
        if (std::optional<CarTournamentRules> rules = CarLinks::tournamentRules()) {
            if (rules->firstPersonCamera) _currentDrivingIndex = firstPersonCameraIndex;
            canChangeCamera = !rules->firstPersonCamera;
        }
    }
    // A null car clears the targets, and GoToNextCamera passes over behaviours without one.
    Platform::Transform* target = car ? &car->GetTransform() : nullptr;
    for (auto* list : {&IntroCameraBehaviours, &IntroChallengeModeCameraBehaviours})
        for (auto& behaviour : *list) {
            if (!behaviour) continue;
            behaviour->SetTargetTransform(target);
            // Removing first keeps one subscription per camera when SetCar runs again; a second
            // would advance the intro twice on one finish.
            behaviour->OnFinish.Unsubscribe(this, &CameraManager::GoToNextIntroCamera);
            behaviour->OnFinish.Subscribe(this, &CameraManager::GoToNextIntroCamera);
        }
    for (auto& behaviour : DrivingCameraBehaviours)
        if (behaviour) behaviour->SetTargetTransform(target);
    // Needs the targets set above. This prepares the behaviour's pose but does not move the render
    // camera yet.
    if (CameraBehaviour* first = Entry(intro, _currentIntroIndex)) first->UpdateCameraData(true);
    if (PhotoCameraBehaviour) PhotoCameraBehaviour->SetTargetTransform(target);
}

void CameraManager::SetState(CameraState cameraState)
{
    if (CurrentCameraBehaviour) CurrentCameraBehaviour->Reset();
    switch (cameraState) {
    case CameraState::Photo: CurrentCameraBehaviour = PhotoCameraBehaviour; break;
    case CameraState::Driving:
        // The saved index may not fit this list, so it is wrapped into range before use.
        if (!DrivingCameraBehaviours.empty())
            _currentDrivingIndex = HelperMethods::WrapNumber(_currentDrivingIndex, static_cast<int>(DrivingCameraBehaviours.size()) - 1);
        CurrentCameraBehaviour = Entry(DrivingCameraBehaviours, _currentDrivingIndex);
        break;
    case CameraState::Introduction: CurrentCameraBehaviour = Entry(ActiveIntroList(), _currentIntroIndex); break;
    }
    ApplyTwiceAndAnnounce();
}

void CameraManager::ApplyTwiceAndAnnounce()
{
    CameraBehaviour* current = CurrentCameraBehaviour.Get();
    // With no behaviour for the state, the render camera keeps its last pose and no change is
    // announced.
    if (!current) return;
    // The crane and the blend read their own last pose: the second pass starts from the first.
    UpdateCamera(*current, true);
    UpdateCamera(*current, true);
    // Raised after the pose is applied, so listeners find the render camera already in place.
    OnCameraChange.Raise(current);
}

template <class T>
void CameraManager::GoToNextCamera(std::vector<Platform::Ref<T>>& behaviours, int& index, bool loop)
{
    int count = static_cast<int>(behaviours.size());
    if (count == 0) return;
    // On the last camera of a list that does not loop, the current behaviour stays, without a
    // reset.
    if (!loop && index == count - 1) return;
    if (CameraBehaviour* old = Entry(behaviours, HelperMethods::WrapNumber(index, count - 1))) old->Reset();
    CurrentCameraBehaviour = nullptr;
    // Tries the others first and the starting camera last: from index 1 of 3 it goes 2, 0, 1. If
    // none has a target, the current behaviour stays null.
    for (int step = 0; step < count; ++step) {
        index = HelperMethods::WrapNumber(index + 1, count - 1);
        CameraBehaviour* candidate = Entry(behaviours, index);
        if (candidate && candidate->TargetTransform) {
            CurrentCameraBehaviour = candidate;
            return;
        }
    }
}

// The template body lives in this source file, so both list types are instantiated here for
// callers elsewhere.
template void CameraManager::GoToNextCamera(std::vector<Platform::Ref<CameraBehaviourAnimation>>&, int&, bool);
template void CameraManager::GoToNextCamera(std::vector<Platform::Ref<CameraBehaviourCar>>&, int&, bool);

// canChangeCamera holds what SetCar found; the rule is also asked afresh, so one that begins to
// apply later still counts.
void CameraManager::GoToNextDrivingCamera()
{
    // Every way of changing camera (pad button, on-screen button, replay) comes through here, so
    // a tournament's first-person rule is held here and not only by the on-screen button.
    if (!canChangeCamera || FirstPersonRuleHolds()) return;
    GoToNextCamera(DrivingCameraBehaviours, _currentDrivingIndex, LoopDrivingCameraBehaviours);
    ApplyTwiceAndAnnounce();
}

// Runs when an intro camera finishes. It initializes the next pose once and leaves applying it to
// the late update.
void CameraManager::GoToNextIntroCamera()
{
    GoToNextCamera(ActiveIntroList(), _currentIntroIndex, ActiveIntroLoops());
    CameraBehaviour* current = CurrentCameraBehaviour.Get();
    if (!current) return;
    current->UpdateCameraData(true);
    OnCameraChange.Raise(current);
}

void CameraManager::UpdateCamera(CameraBehaviour& behaviour, bool initialize)
{
    behaviour.UpdateCameraData(initialize);
    ::CameraData copy = behaviour.CameraData;
    // Works on a copy, so the replacement of a bad field of view does not reach the behaviour's
    // own data.
    ApplyCameraData(copy);
}

void CameraManager::ApplyCameraData(::CameraData& cameraData)
{
    // NaN would otherwise go straight into the render camera's field of view.
    if (std::isnan(cameraData.FieldOfView)) cameraData.FieldOfView = 50.0f;
    Platform::Camera* camera = Camera.Get();
    if (!camera) return;
    camera->GetTransform().SetPosition(cameraData.Position);
    camera->GetTransform().SetRotation(cameraData.Rotation);
    camera->fieldOfView = cameraData.FieldOfView;
}

void CameraManager::OnLateUpdate()
{
    CameraBehaviour* current = CurrentCameraBehaviour.Get();
    if (!current) return;
    // Zero delta time means the game is paused, and the pose then holds unless the behaviour or
    // the manager ignores the time scale.
    if (current->ignoreTimescale || Platform::Time::DeltaTime() != 0.0f || ignorTimescale) UpdateCamera(*current, false);
}

void CameraManager::OnDisable()
{
    // Under the first-person rule the player's own choice stays as it was.
    if (!canChangeCamera) return;
    // SetCar reads this value back as the starting driving camera.
    if (const auto& live = ProfileSave::Live()) live->DrivingCameraIndex = _currentDrivingIndex;
}
