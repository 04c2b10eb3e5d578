#pragma once

namespace Platform {
class Camera;
}
namespace Ruvex {
class Car;
}
class CameraManager;

// The race scene's cameras as one template ("Cameras/RaceCameraRig"): the manager with its
// intro chain (two authored clips around the car), the driving cameras (chase, cockpit at
// first-person index 1, bonnet, the arena cranes blended by the car's side, a track-side
// spline) and the photo orbit, plus the screenshot component ("CameraCapture").
namespace RaceCameraRig {

inline constexpr const char* kTemplatePath = "Cameras/RaceCameraRig";
inline constexpr const char* kChasePoint = "CameraRig_Chase";
inline constexpr const char* kCockpitMount = "CameraMount_Cockpit";
inline constexpr const char* kBonnetMount = "CameraMount_Bonnet";

// Registers the template in the current engine.
void Register();
// A copy of the rig driving `camera`, which becomes the audio listener; null (logged) when the
// template is missing.
CameraManager* Spawn(Platform::Camera& camera);
// The race's cameras on `car`: the scene's main camera (one is made, tagged "MainCamera", when
// the arena has none), the rig driving it, the car's rig points, and the rig bound to the car
// with its intro current. Null (logged) when the rig cannot be made.
CameraManager* SetUpForCar(Ruvex::Car& car);
// Gives a car the rig points its driving cameras look for, sized from its body, when it lacks
// them.
void AddRigPoints(Ruvex::Car& car);

} // namespace RaceCameraRig
