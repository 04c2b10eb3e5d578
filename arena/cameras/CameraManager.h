#pragma once

#include "platform/engine/PerEngineStatic.h"
#include "arena/cameras/CameraData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

#include <vector>

namespace Platform {
class Camera;
}
namespace Ruvex {
class Car;
}
class CameraBehaviour;
class CameraBehaviourAnimation;
class CameraBehaviourCar;

enum class CameraState : int { Introduction = 0, Driving = 1, Photo = 2 };

// The race scene's camera: holds the intro, challenge intro and driving behaviour lists and the
// photo behaviour, makes one current, and writes its pose to the camera after everything else
// has moved. Chains the intro, cycles the driving cameras, keeps the player's choice in the
// profile, and holds a tournament's first-person rule on every way of changing camera.
class CameraManager : public Platform::Component {
public:
    PLATFORM_CLONEABLE(CameraManager)
    CameraManager() = default;
    CameraManager(const CameraManager&) = default;

    Platform::Ref<Platform::Camera> Camera;
    bool EnableCameraTilt = false;
    Platform::Event<CameraBehaviour*> OnCameraChange;
    bool LoopIntroCameraBehaviours = false;
    bool LoopChallengeModeCameraBehaviours = false;
    bool LoopDrivingCameraBehaviours = true;
    int firstPersonCameraIndex = 1;
    std::vector<Platform::Ref<CameraBehaviourAnimation>> IntroCameraBehaviours;
    std::vector<Platform::Ref<CameraBehaviourAnimation>> IntroChallengeModeCameraBehaviours;
    std::vector<Platform::Ref<CameraBehaviourCar>> DrivingCameraBehaviours;
    int _currentIntroIndex = 0;
    int _currentDrivingIndex = 0;
    Platform::Ref<CameraBehaviour> CurrentCameraBehaviour;
    Platform::Ref<CameraBehaviour> PhotoCameraBehaviour;
    bool ignorTimescale = false; // the replay state keeps cameras moving at time scale 0
    bool _cameraPreferenceLoaded = false;
    bool canChangeCamera = true;

    // The scene's manager (found on first use); may be none.
    static CameraManager* Instance();
    // A tournament race whose rules hold the first-person camera is being played.
    static bool FirstPersonRuleHolds();

    void SetCar(Ruvex::Car* car);
    void SetState(CameraState cameraState);
    // The next usable driving camera. Refused (nothing changes) while the tournament rule holds.
    void GoToNextDrivingCamera();
    void GoToNextIntroCamera();
    template <class T>
    void GoToNextCamera(std::vector<Platform::Ref<T>>& behaviours, int& index, bool loop);
    void UpdateCamera(CameraBehaviour& behaviour, bool initialize);
    // A NaN field of view is written (and handed back) as 50.
    void ApplyCameraData(::CameraData& cameraData);
    bool CameraBehaviourIsSet() const { return static_cast<bool>(CurrentCameraBehaviour); }

    int ExecutionOrder() const override { return 1000; } // after every other late update
    void OnCreate() override;
    void RemapReferences(const Platform::CloneMap& map) override;
    void OnDisable() override;
    void OnLateUpdate() override;

private:
    std::vector<Platform::Ref<CameraBehaviourAnimation>>& ActiveIntroList();
    bool ActiveIntroLoops() const;
    void ApplyTwiceAndAnnounce();
    static inline PerEngineStatic<struct CameraManagerInstanceTag, Platform::Ref<CameraManager>> _instance;
};
