/*
 * Builds the race cameras as a registered template and attaches a copy of it to a car. Build fills
 * the template root with the manager, its behaviours and their helper objects; Spawn instantiates
 * a copy for a camera, registering the template first when needed. SetUpForCar ties the steps
 * together: find or make the main camera, add the rig points, spawn the rig, then bind the car.
 * The chase, cockpit and bonnet behaviours name their places on the car, so their TargetName
 * constants must match the points AddRigPoints creates.
 */
#include "arena/cameras/RaceCameraRig.h"

#include "arena/cameras/CameraBehaviourAnimation.h"
#include "arena/cameras/CameraBehaviourCar3rdPerson.h"
#include "arena/cameras/CameraBehaviourCarAttached.h"
#include "arena/cameras/CameraBehaviourCarBlend.h"
#include "arena/cameras/CameraBehaviourCarCrane.h"
#include "arena/cameras/CameraBehaviourPhoto.h"
#include "arena/cameras/CameraBehaviourSpline.h"
#include "arena/cameras/CameraManager.h"
#include "arena/cameras/SplineCurve.h"
#include "arena/photo/ScreenCapture.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/audio/AudioListener.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/math/Bounds.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "vehicle/Car.h"

#include <algorithm>
#include <cmath>

using Platform::SceneObject;
using Platform::Vec3;

namespace RaceCameraRig {
namespace {

SceneObject* Child(SceneObject& parent, const char* name)
{
    // The shared pointer from Create is dropped here, so callers hold a plain pointer and rely on
    // the parent to keep the child alive.
    return SceneObject::Create(name, &parent).get();
}

// Adds one intro to both the normal and the challenge-mode list, so the order of the calls in
// Build is the order in both lists. A clip that fails to load is logged, but its behaviour is
// still added.
void AddIntro(CameraManager& manager, SceneObject& root, const char* name, const char* clipPath)
{
    SceneObject* object = Child(root, name);
    auto player = object->AddComponent<Platform::ClipPlayer>();
    player->clip = Platform::AnimationClip::Load(clipPath);
    if (!player->clip) Platform::Log::Error(std::string("[RaceCameraRig] Missing intro clip ") + clipPath);
    auto intro = object->AddComponent<CameraBehaviourAnimation>();
    intro->Animation = player.get();
    intro->MakeTargetPositionOrigin = intro->MakeTargetRotationOrigin = true;
    intro->UseInitialTargetTransform = true;
    intro->FieldOfView = 50.0f;
    manager.IntroCameraBehaviours.push_back(intro.get());
    manager.IntroChallengeModeCameraBehaviours.push_back(intro.get());
}

// Makes two sibling objects, for example "CraneNorth" for the behaviour and "CraneNorthRig" for
// the transform it takes as its parent. Only the first rig position becomes an object; the second
// is handed over as a plain vector.
CameraBehaviourCarCrane* AddCrane(SceneObject& root, const char* name, const Vec3& rig, const Vec3& secondRig)
{
    SceneObject* rigObject = Child(root, (std::string(name) + "Rig").c_str());
    rigObject->GetTransform().SetPosition(rig);
    SceneObject* object = Child(root, name);
    auto crane = object->AddComponent<CameraBehaviourCarCrane>();
    crane->ParentTransform = &rigObject->GetTransform();
    crane->enableInheritMovement = crane->enableLift = crane->enableZoom = true;
    crane->inheritMovementMultiplier = {0.25f, 0.0f, 0.35f};
    crane->zoomMin = 55.0f;
    crane->zoomMax = 20.0f;
    crane->clampMinX = crane->clampMinZ = -80.0f;
    crane->clampMaxX = crane->clampMaxZ = 80.0f;
    crane->useSecondRig = true;
    crane->secondRigMovementMultiplier = {0.35f, 0.0f, 0.45f};
    crane->secondRigMovementPosition = secondRig;
    crane->useIntroLead = true;
    crane->introLead = {-8.0f, 0.0f, 0.0f};
    return crane.get();
}

void Build(SceneObject& root)
{
    auto manager = root.AddComponent<CameraManager>();
    AddIntro(*manager, root, "IntroOrbit", "Cameras/IntroOrbit");
    AddIntro(*manager, root, "IntroLowPass", "Cameras/IntroLowPass");

    auto chase = Child(root, "Chase")->AddComponent<CameraBehaviourCar3rdPerson>();
    // The target is given by name because the template is built without a car; the point itself is
    // made later by AddRigPoints.
    chase->TargetName = kChasePoint;
    chase->FieldOfView = 55.0f;
    auto cockpit = Child(root, "Cockpit")->AddComponent<CameraBehaviourCarAttached>();
    cockpit->TargetName = kCockpitMount;
    cockpit->FieldOfView = 65.0f;
    cockpit->InheritCarRotation = true;
    cockpit->LookForward = 0.8f;
    cockpit->SpringAmountX = cockpit->SpringAmountZ = 4.0f;
    auto bonnet = Child(root, "Bonnet")->AddComponent<CameraBehaviourCarAttached>();
    bonnet->TargetName = kBonnetMount;
    bonnet->FieldOfView = 60.0f;
    bonnet->InheritCarRotation = true;
    bonnet->LookForward = 0.6f;
    bonnet->SpringAmountX = bonnet->SpringAmountZ = 3.0f;

    // The two cranes stay out of the driving list below and are handed to the blend, which is the
    // single entry that stands for both.
    CameraBehaviourCarCrane* north = AddCrane(root, "CraneNorth", {-10.0f, 9.0f, -70.0f}, {0.0f, 11.0f, -55.0f});
    CameraBehaviourCarCrane* east = AddCrane(root, "CraneEast", {70.0f, 10.0f, -10.0f}, {55.0f, 12.0f, 0.0f});
    auto blend = Child(root, "Cranes")->AddComponent<CameraBehaviourCarBlend>();
    blend->CameraBehaviourA = north;
    blend->CameraBehaviourB = east;
    blend->MinPosition = 0.0f;
    blend->MaxPosition = 40.0f;
    blend->BlendSmoothTime = 0.6f;

    SceneObject* curveObject = Child(root, "TrackSideCurve");
    auto curve = curveObject->AddComponent<SplineCurve>();
    // Nine points run along z from -80 to 80 in steps of 20 at height 4, while the sine keeps x
    // between -36 and -24. Point 4, for example, lies at z 0 and x about -34.5.
    for (int i = 0; i < 9; ++i) {
        SceneObject* point = Child(*curveObject, ("Point_" + std::to_string(i)).c_str());
        float z = -80.0f + 20.0f * static_cast<float>(i);
        point->GetTransform().SetPosition({-30.0f + 6.0f * std::sin(static_cast<float>(i)), 4.0f, z});
        curve->splinePositions.emplace_back(&point->GetTransform());
    }
    auto spline = Child(root, "TrackSide")->AddComponent<CameraBehaviourSpline>();
    spline->Curve = curve.get();
    spline->enableZoom = true;
    spline->cameraSpeedCurve = Platform::Curve::Linear(0.0f, 10.0f, 40.0f, 60.0f);

    // The list order gives the camera indices: chase 0, cockpit 1, bonnet 2, cranes 3, track side
    // 4. Moving the cockpit means changing firstPersonCameraIndex with it.
    for (CameraBehaviourCar* driving : std::initializer_list<CameraBehaviourCar*>{chase.get(), cockpit.get(), bonnet.get(), blend.get(), spline.get()})
        manager->DrivingCameraBehaviours.push_back(driving);
    manager->firstPersonCameraIndex = 1;
    manager->PhotoCameraBehaviour = Child(root, "PhotoCamera")->AddComponent<CameraBehaviourPhoto>().get();
    Child(root, "CameraCapture")->AddComponent<CameraCapture>();
}

} // namespace

void Register()
{
    Platform::Resources::RegisterTemplate(kTemplatePath, Build);
}

CameraManager* Spawn(Platform::Camera& camera)
{
    // Registering on demand lets a caller spawn the rig without having called Register; a template
    // already present under this path is used as it is.
    if (!Platform::Resources::HasTemplate(kTemplatePath)) Register();
    std::shared_ptr<SceneObject> prototype = Platform::Resources::LoadTemplate(kTemplatePath);
    if (!prototype) return nullptr;
    std::shared_ptr<SceneObject> rig = SceneObject::Instantiate(*prototype);
    rig->SetName("RaceCameras");
    CameraManager* manager = rig->GetComponent<CameraManager>();
    if (manager) manager->Camera = &camera;
    // The player hears from where they look: the car's sounds pan and fade around this camera.
    if (!camera.Object().GetComponent<Platform::AudioListener>()) camera.Object().AddComponent<Platform::AudioListener>();
    // Null when the copied template carries no CameraManager, so callers have to check the result.
    return manager;
}

CameraManager* SetUpForCar(Ruvex::Car& car)
{
    Platform::Camera* camera = Platform::Camera::Main();
    // The settings below apply only to a camera made here; a main camera already in the scene
    // keeps its own. The mask draws every layer except UI.
    if (!camera) {
        auto object = SceneObject::Create("RaceCamera");
        object->SetTag("MainCamera");
        camera = object->AddComponent<Platform::Camera>().get();
        camera->clearFlags = Platform::CameraClearFlags::SolidColor;
        camera->backgroundColor = Platform::Color(0.55f, 0.7f, 0.9f, 1.0f);
        camera->cullingMask = ~Platform::Layers::Mask(Platform::Layers::NameToLayer("UI"));
        camera->farClipPlane = 600.0f;
    }
    // The points go on before SetCar, so they exist by the time the rig is bound to the car.
    AddRigPoints(car);
    CameraManager* cameras = Spawn(*camera);
    if (!cameras) {
        Platform::Log::Error("[RaceCameraRig] The race cameras could not be made");
        return nullptr;
    }
    cameras->SetCar(&car);
    return cameras;
}

void AddRigPoints(Ruvex::Car& car)
{
    Platform::Transform& body = car.GetTransform();
    Platform::Collider* collider = car.Object().GetComponentInChildren<Platform::Collider>(false);
    Platform::Bounds bounds = collider ? collider->Bounds() : Platform::Bounds(body.Position(), {1.8f, 1.3f, 4.2f});
    Vec3 half = bounds.extents;
    // The larger horizontal extent counts as the length, whether it lies along x or z.
    float length = std::max(half.x, half.z);
    // Offsets are local to the car and grow with its extents. With extents of 0.9, 0.65 and 2.1
    // the length is 2.1, which puts the chase point at (0, 2.35, -7.14), the cockpit at (-0.315,
    // 0.3575, 0.105) and the bonnet at (0, 0.6825, 1.155).
    struct Point {
        const char* name;
        Vec3 local;
        float pitch;
    } points[] = {{kChasePoint, {0.0f, 1.7f + half.y, -3.4f * length}, 12.0f},
                  {kCockpitMount, {-0.35f * half.x, 0.55f * half.y, 0.05f * length}, 0.0f},
                  {kBonnetMount, {0.0f, 1.05f * half.y, 0.55f * length}, 2.0f}};
    for (const Point& p : points) {
        // A point the car already has is kept with its own placement, so a second call adds no
        // duplicates.
        if (CameraBehaviourCar::GetChild(&body, p.name)) continue;
        SceneObject* point = SceneObject::Create(p.name, &car.Object()).get();
        point->GetTransform().SetLocalPosition(p.local);
        point->GetTransform().SetLocalRotation(Platform::Quat::Euler(p.pitch, 0.0f, 0.0f));
    }
}

} // namespace RaceCameraRig
