/*
 * Animates what is seen in the engine bay from the car's revs and throttle. One component shakes
 * the engine block and turns the intake valves, reading the car directly. The animator and the
 * belt instead share a throttle value that chases its source at a limited rate. They also meet
 * through the chassis: the animator writes the blown flag there each frame, and the belt stops
 * scrolling while it is set.
 */
#include "car/parts/CarEngineAnimation.h"

#include "car/control/CarControl.h"
#include "car/control/CarLinks.h"
#include "car/parts/CarChassis.h"
#include "platform/animation/Animator.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/math/Quat.h"
#include "platform/math/Scalar.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "profile/CarProfile.h"
#include "profile/ProfileSave.h"
#include "vehicle/Car.h"

#include <algorithm>
#include <cmath>

using Platform::Clamp01;

namespace {

// Returns a reference, so callers assign through it. Any value other than X or Y selects z.
float& Axis(Platform::Vec3& v, TransformAxis axis) { return axis == TransformAxis::X ? v.x : axis == TransformAxis::Y ? v.y : v.z; }

// Walks the whole tree below the given transform, leaving out the transform itself. The text may
// stand anywhere in a name, and the search goes on beneath a match, so nested valves are found
// too.
void CollectValves(Platform::Transform& t, std::vector<Platform::Transform*>& out)
{
    for (int i = 0; i < t.ChildCount(); ++i) {
        Platform::Transform* child = t.Child(i);
        if (child->Object().Name().find("Intake_Rotate") != std::string::npos &&
            std::find(out.begin(), out.end(), child) == out.end())
            out.push_back(child);
        CollectValves(*child, out);
    }
}

// With no loaded save or no active car the engine counts as not blown.
bool EngineBlownInProfile()
{
    const auto& save = ProfileSave::Live();
    if (!save) return false;
    std::shared_ptr<CarProfile> car = save->ActiveCarProfile();
    return car && car->IsEngineBlown();
}

} // namespace

// Copies only the settings. The valve list holds plain pointers into the source's own hierarchy,
// so a clone starts with an empty list and fills it in OnStart.
CarEngineAnim::CarEngineAnim(const CarEngineAnim& other)
    : Component(other), enableEngineAnimation(other.enableEngineAnimation), engineWobbleAxis(other.engineWobbleAxis),
      engineWobbleAmplitude(other.engineWobbleAmplitude), engineWobbleSpeedMin(other.engineWobbleSpeedMin),
      engineWobbleSpeedMax(other.engineWobbleSpeedMax), engineWobbleSmoothRate(other.engineWobbleSmoothRate),
      enableValveAnimation(other.enableValveAnimation), valveAnimAxis(other.valveAnimAxis), valveRotationMax(other.valveRotationMax),
      valveRotationSmoothRate(other.valveRotationSmoothRate)
{
}

void CarEngineAnim::OnStart()
{
    // The car must sit on the root object itself. If it does not, enable stays false and the
    // update does nothing.
    car = GetTransform().Root().Object().GetComponent<Ruvex::Car>();
    if (!car) return;
    valveTranforms.clear();
    CollectValves(GetTransform(), valveTranforms);
    enable = true;
}

void CarEngineAnim::OnUpdate()
{
    Ruvex::Car* c = car.Get();
    if (!enable || !c) return;
    float dt = Platform::Time::DeltaTime();
    if (enableEngineAnimation) {
        float span = c->engineRevLimiter() - c->engineIdleRPM();
        // Zero is idle and one is the limiter: with idle at 1000 and the limiter at 7000, 4000 rpm
        // gives 0.5. The test avoids dividing by zero when the two are equal.
        engineInput = span != 0.0f ? (c->rpm() - c->engineIdleRPM()) / span : 0.0f;
        // The phase is added up frame by frame, so a change of speed does not make the shake jump.
        // An input of 0.5 with the default speeds gives 100 a second, or 2 radians in a 0.02
        // second frame.
        engineWobbleIncrement += dt * (engineWobbleSpeedMin + Clamp01(engineInput) * (engineWobbleSpeedMax - engineWobbleSpeedMin));
        float target = engineWobbleAmplitude * std::cos(static_cast<float>(Platform::Time::Time()) + engineWobbleIncrement) * (1.0f - engineInput);
        engineWobbleAmountOld = engineWobbleAmount;
        // Clamping the fraction makes a long frame land on the target instead of passing it. At
        // the default rate, 0.02 seconds covers 0.3 of the gap and 0.1 seconds covers all of it.
        engineWobbleAmount += (target - engineWobbleAmount) * Clamp01(engineWobbleSmoothRate * dt);
        Axis(engineWobble, engineWobbleAxis) = engineWobbleAmount;
        // All three angles are replaced, so a rotation that other code gives this object does not
        // last while the shake is on.
        GetTransform().SetLocalEulerAngles(engineWobble);
    }
    if (enableValveAnimation && !valveTranforms.empty()) {
        // The throttle acts as a switch here. With the defaults and 0.02 second frames, opening
        // valves go from 0 to -36 and then to -57.6 degrees.
        float target = c->accelerate() > 0.1f ? valveRotationMax : 0.0f;
        valveRotationAmountOld = valveRotationAmount;
        valveRotationAmount += (target - valveRotationAmount) * Clamp01(valveRotationSmoothRate * dt);
        Axis(valveRotation, valveAnimAxis) = valveRotationAmount;
        for (Platform::Transform* valve : valveTranforms) valve->SetLocalEulerAngles(valveRotation);
    }
}

// The car is searched for upwards from the given object. The control and chassis are then found
// through that car, so they stay unset when there is none.
void EngineBayThrottle::Find(Platform::SceneObject& from)
{
    _parentCar = from.GetComponentInParent<Ruvex::Car>();
    if (Ruvex::Car* car = _parentCar.Get()) {
        _carInstance = car->Object().GetComponentInChildren<CarControl>(true);
        _carChassis = car->Object().GetComponent<CarChassis>();
    }
}

void EngineBayThrottle::Chase(float dt)
{
    CarControl* control = _carInstance.Get();
    float target;
    if (!control || control->controlState == ControlState::Stopped)
        target = CarLinks::garageCarAccelerating && CarLinks::garageCarAccelerating() ? 1.0f : 0.0f;
    else
        target = control->accel;
    // At the default speed of 5, a full swing from 0 to 1 takes 0.2 seconds.
    _accel = Platform::MoveTowards(_accel, target, AccelChaseSpeed * dt);
}

void EngineAnimator::OnStart()
{
    _anim = GetComponent<Platform::Animator>();
    Find(Object());
}

void EngineAnimator::OnUpdate()
{
    Platform::Animator* anim = _anim.Get();
    Ruvex::Car* car = _parentCar.Get();
    if (!anim || !car) return;
    bool blown = EngineBlownInProfile();
    // The chassis carries the flag to the belt, which does not read the profile itself.
    if (CarChassis* chassis = _carChassis.Get()) chassis->bIsEngineBlown = blown;
    anim->SetEnabled(!blown);
    Chase(Platform::Time::DeltaTime());
    // This must follow the chase, since it replaces the chased value: a replay shows the car's own
    // throttle without the delay.
    if (CarControl* control = _carInstance.Get(); control && control->controlState == ControlState::ReplayMode) _accel = car->accelerate();
    anim->SetFloat("Acceleration", _accel);
}

// The throttle base is built with its defaults here, so its chase speed has to be copied by hand.
// The throttle value and the references start afresh.
EngineBeltMaterialUpdater::EngineBeltMaterialUpdater(const EngineBeltMaterialUpdater& other)
    : Component(other), SpinSpeedMin(other.SpinSpeedMin), SpinSpeedMax(other.SpinSpeedMax)
{
    AccelChaseSpeed = other.AccelChaseSpeed;
}

void EngineBeltMaterialUpdater::OnStart()
{
    if (auto* renderer = GetComponent<Platform::Renderer>()) _material = renderer->GetMaterial();
    Find(Object());
}

void EngineBeltMaterialUpdater::OnUpdate()
{
    if (!_parentCar) return;
    // A blown engine leaves the belt at its last offset, because neither the throttle nor the
    // scroll advances.
    if (CarChassis* chassis = _carChassis.Get(); chassis && chassis->bIsEngineBlown) return;
    float dt = Platform::Time::DeltaTime();
    Chase(dt);
    // Scroll speed runs from the minimum to the maximum with the throttle. Half throttle with the
    // default limits moves the texture 0.5 a second.
    _offset.x += dt * (SpinSpeedMin + (SpinSpeedMax - SpinSpeedMin) * Clamp01(_accel));
    if (Platform::Material* m = _material.get()) {
        m->SetTextureOffset("_MainTex", _offset);
        // The blur properties are optional, so each is tested first. The blurred texture gets the
        // same offset to keep it aligned with the main one.
        if (m->HasProperty("_Blured")) m->SetTextureOffset("_Blured", _offset);
        if (m->HasProperty("_BlurFactor")) m->SetFloat("_BlurFactor", _accel);
    }
}
