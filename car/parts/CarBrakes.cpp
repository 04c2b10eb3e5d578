/*
 * Keeps a car's brake parts in step with the car: calipers stay still on turning wheels, rotors
 * take the size of the chosen brake, and lights follow the brake pedal. The rotor owns the scale.
 * Its update writes the scale each frame, a running size change overwrites it, and the caliper
 * copies it in the late update, so both parts grow together. The lights work on their own, fading
 * one shared intensity and applying it to materials and lights whenever it changes.
 */
#include "car/parts/CarBrakes.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/math/Quat.h"
#include "platform/math/Scalar.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "vehicle/Car.h"
#include "vehicle/IWheel.h"
#include "vehicle/scene/WheelAccessor.h"

using Platform::Quat;
using Platform::Vec3;

// Caliper

CarBrakeCaliper::CarBrakeCaliper(const CarBrakeCaliper& other)
    : Component(other), wheelAccessor(other.wheelAccessor), carBrakeRotor(other.carBrakeRotor),
      caliperRotationOffset(other.caliperRotationOffset), carSide(other.carSide), _bIsOnFrontWheel(other._bIsOnFrontWheel)
{
}

// The copy constructor takes both references as they stand, so without this step a cloned caliper
// would go on following the source car's wheel and rotor.
void CarBrakeCaliper::RemapReferences(const Platform::CloneMap& map)
{
    wheelAccessor = map.Remap(wheelAccessor);
    carBrakeRotor = map.Remap(carBrakeRotor);
}

// Fills in only the references that are still unset, so links made beforehand are kept. Both are
// looked up from the parent, and a caliper with no parent is left as it is.
void CarBrakeCaliper::Initialize()
{
    Platform::Transform* parent = GetTransform().Parent();
    if (!parent) return;
    if (!wheelAccessor) wheelAccessor = parent->Object().GetComponent<Ruvex::RUVEXWheelAccessor>();
    if (!carBrakeRotor)
        for (int i = 0; i < parent->ChildCount(); ++i) {
            Platform::SceneObject& sibling = parent->Child(i)->Object();
            // The name must begin with "Rotor" and the object must carry the component. The first
            // sibling that meets both wins.
            if (sibling.Name().starts_with("Rotor"))
                if (auto* rotor = sibling.GetComponent<CarBrakeRotor>()) {
                    carBrakeRotor = rotor;
                    break;
                }
        }
}

void CarBrakeCaliper::PlaceAtRest()
{
    Platform::Transform& t = GetTransform();
    if (CarBrakeRotor* rotor = carBrakeRotor.Get()) t.SetLocalScale(rotor->RotorScale());
    // This is the late update's angle with a roll of zero. An offset of 30 gives -30 on the right
    // and 210 on the left, where the part is turned half round.
    float angle = carSide == CarSide::Right ? -caliperRotationOffset : caliperRotationOffset + 180.0f;
    t.SetLocalRotation(Quat::AngleAxis(angle, Vec3::Right()));
}

void CarBrakeCaliper::OnLateUpdate()
{
    CarBrakeRotor* rotor = carBrakeRotor.Get();
    Ruvex::RUVEXWheelAccessor* accessor = wheelAccessor.Get();
    Ruvex::IWheel* wheel = accessor ? accessor->wheel() : nullptr;
    if (!rotor || !wheel) return;
    float roll = wheel->rollAngle();
    // The roll enters with opposite signs on the two sides. With an offset of 30 and a roll of 90,
    // the right caliper is set to 60 and the left to 120.
    float angle = carSide == CarSide::Right ? roll - caliperRotationOffset : caliperRotationOffset + 180.0f - roll;
    Platform::Transform& t = GetTransform();
    t.SetLocalRotation(Quat::AngleAxis(angle, Vec3::Right()));
    t.SetLocalScale(rotor->RotorScale());
}

// Rotor

CarBrakeRotor::CarBrakeRotor(const CarBrakeRotor& other)
    : Component(other), rotorSize(other.rotorSize), oldRotorSize(other.oldRotorSize), rotorScale(other.rotorScale),
      rotorScaleMin(other.rotorScaleMin), rotorScaleMax(other.rotorScaleMax), instantSizeChange(other.instantSizeChange),
      rotorResizeRate(other.rotorResizeRate), rotorScaleFactor(other.rotorScaleFactor)
{
}

// Medium and Large lie 33 and 66 percent of the way between the two limits. With the default
// limits of 1 and 2 the four sizes give 1, 1.33, 1.66 and 2.
float CarBrakeRotor::SizeFactor(BrakeRotorSize size) const
{
    switch (size) {
    case BrakeRotorSize::Stock: return rotorScaleMin;
    case BrakeRotorSize::Medium: return rotorScaleMin + (rotorScaleMax - rotorScaleMin) * 0.33f;
    case BrakeRotorSize::Large: return rotorScaleMin + (rotorScaleMax - rotorScaleMin) * 0.66f;
    case BrakeRotorSize::ExtraLarge: return rotorScaleMax;
    }
    return 1.0f;
}

void CarBrakeRotor::InstantRotorSizeChange()
{
    float factor = SizeFactor(rotorSize);
    // Only y and z follow the size. The x scale keeps its value, so a larger rotor gets no
    // thicker.
    rotorScale.y = rotorScale.z = factor;
    GetTransform().SetLocalScale(rotorScale);
}

void CarBrakeRotor::RotorSize(BrakeRotorSize size)
{
    rotorSize = size;
    // Asking for the size already applied does nothing, and while a change is running no second
    // one is started.
    if (rotorSize != oldRotorSize && !changingRotorSize) {
        // The current factor has to be saved before it is replaced, because the gradual change
        // starts from it.
        rotorScaleOld = rotorScaleFactor;
        rotorScaleFactor = SizeFactor(rotorSize);
        if (instantSizeChange) {
            rotorScale.y = rotorScale.z = rotorScaleFactor;
            GetTransform().SetLocalScale(rotorScale);
        } else {
            StartRoutine(ChangeSize(rotorScaleOld, rotorScaleFactor));
        }
        oldRotorSize = rotorSize;
    }
}

// Eases from one factor to the other, one step a frame. The curve is flat at both ends: a quarter
// of the way through, s is 0.15625, so going from 1 to 2 shows 1.15625.
Platform::Routine CarBrakeRotor::ChangeSize(float from, float to)
{
    changingRotorSize = true;
    interpolation = 0.0f;
    while (interpolation < 1.0f - 1e-5f) { // twenty steps of 0.05 end at 1 give or take a rounding
        // One step a frame, after the frame's own instant size (so this is what shows).
        co_await Platform::Wait::NextFrame();
        interpolation += rotorResizeRate;
        float t = Platform::Clamp01(interpolation);
        float s = 3.0f * t * t - 2.0f * t * t * t;
        float factor = to * s + from * (1.0f - s);
        rotorScale.y = rotorScale.z = factor;
        GetTransform().SetLocalScale(rotorScale);
    }
    changingRotorSize = false;
}

void CarBrakeRotor::OnUpdate()
{
    // The size the rotor has now, every frame; a running change writes over it after.
    InstantRotorSizeChange();
}

// Brake lights

CarBrakeLights::CarBrakeLights(const CarBrakeLights& other)
    : Component(other), m_car(other.m_car), renderers(other.renderers), brakeLights(other.brakeLights)
{
}

void CarBrakeLights::RemapReferences(const Platform::CloneMap& map)
{
    m_car = map.Remap(m_car);
    for (auto& r : renderers) r = map.Remap(r);
    for (auto& l : brakeLights) l = map.Remap(l);
}

void CarBrakeLights::Reset()
{
    // The car is searched for from the top of the hierarchy, while renderers and lights are taken
    // from this object downwards.
    Platform::SceneObject& root = GetTransform().Root().Object();
    m_car = root.GetComponentInChildren<Ruvex::Car>(true);
    renderers.clear();
    brakeLights.clear();
    for (Platform::Renderer* r : Object().GetComponentsInChildren<Platform::Renderer>(true)) renderers.emplace_back(r);
    for (Platform::Light* l : Object().GetComponentsInChildren<Platform::Light>(true)) brakeLights.emplace_back(l);
}

void CarBrakeLights::OnCreate()
{
    if (!m_car) m_car = GetTransform().Root().Object().GetComponentInChildren<Ruvex::Car>(true);
    if (!m_car) {
        SetEnabled(false);
        return;
    }
    m_lightIntensityStore.clear();
    // Stores each light's full intensity before the first Apply scales it to zero. An empty slot
    // stores 0 so that the indexes still match those of brakeLights.
    for (const auto& light : brakeLights) m_lightIntensityStore.push_back(light ? light->intensity : 0.0f);
}

void CarBrakeLights::OnStart()
{
    m_intensity = 0.0f;
    Apply();
}

// Writes the shared intensity as the alpha of each material's main colour, and as a fraction of
// each light's stored intensity. Scaling from the stored value keeps repeated calls from dimming a
// light further and further.
void CarBrakeLights::Apply()
{
    for (const auto& ref : renderers)
        if (Platform::Renderer* r = ref.Get())
            if (auto material = r->GetMaterial()) {
                Platform::Color c = material->MainColor();
                c.a = m_intensity;
                material->SetMainColor(c);
            }
    for (std::size_t i = 0; i < brakeLights.size() && i < m_lightIntensityStore.size(); ++i)
        if (Platform::Light* light = brakeLights[i].Get()) light->intensity = m_lightIntensityStore[i] * m_intensity;
}

void CarBrakeLights::OnUpdate()
{
    Ruvex::Car* car = m_car.Get();
    if (!car) return;
    float target = car->brake() > 0.05f ? 1.0f : 0.0f;
    // Nothing is written once the fade has arrived. This exact comparison relies on MoveTowards
    // ending on the target itself.
    if (m_intensity == target) return;
    // A full fade takes 0.1 seconds: at 0.02 seconds a frame the intensity moves 0.2, so it needs
    // five frames.
    m_intensity = Platform::Clamp01(Platform::MoveTowards(m_intensity, target, 10.0f * Platform::Time::DeltaTime()));
    Apply();
}
