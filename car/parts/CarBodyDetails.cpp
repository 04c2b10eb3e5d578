#include "car/parts/CarBodyDetails.h"

#include "core/HelperMethods.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/math/Scalar.h"
#include "platform/math/Vec4.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "vehicle/Car.h"
#include "vehicle/scene/RUVEXCar.h"

#include <algorithm>
#include <cctype>

using Platform::Quat;
using Platform::Vec3;

namespace {

Ruvex::Car* CarUnderRoot(const Platform::Component& c) { return c.GetTransform().Root().Object().GetComponentInChildren<Ruvex::Car>(true); }

} // namespace

// Antenna

AntenaWobble::AntenaWobble(const AntenaWobble& other)
    : Component(other), addRigidBody(other.addRigidBody), findAntenna(other.findAntenna), automaticHelpers(other.automaticHelpers),
      standByTarget(other.standByTarget), target(other.target), antenna(other.antenna), Drag(other.Drag), SpringForce(other.SpringForce),
      lookAtAxis(other.lookAtAxis)
{
}

void AntenaWobble::RemapReferences(const Platform::CloneMap& map)
{
    standByTarget = map.Remap(standByTarget);
    target = map.Remap(target);
    antenna = map.Remap(antenna);
    targetRB = map.Remap(targetRB);
}

void AntenaWobble::OnCreate()
{
    if (automaticHelpers) {
        auto rest = Platform::SceneObject::Create("StandByTarget", &Object());
        rest->GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
        standByTarget = rest.get();
        auto tip = Platform::SceneObject::Create("Target", &Object());
        tip->GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
        tip->GetTransform().SetParent(GetTransform().Parent(), true);
        target = tip.get();
    }
    if (Platform::SceneObject* tip = target.Get()) {
        targetRB = tip->GetComponent<Platform::Rigidbody>();
        if (!targetRB) {
            auto* body = tip->AddComponent<Platform::Rigidbody>().get();
            body->SetMass(1.0f);
            body->SetAngularDrag(0.0f);
            body->SetUseGravity(false);
            targetRB = body;
            Platform::Log::Info("[AntenaWobble] target missing rigidBody, default RB added", &Object());
        }
        targetRB->SetDrag(Drag);
    }
    if (findAntenna) {
        if (auto* mesh = Object().GetComponentInChildren<Platform::MeshRenderer>(true)) antenna = &mesh->Object();
    } else if (!antenna) {
        Platform::Log::Warning("[AntenaWobble] antenna must be manually set or enable automatic antenna find", &Object());
    }
}

void AntenaWobble::OnPhysicsStep()
{
    Platform::SceneObject* rest = standByTarget.Get();
    Platform::Rigidbody* body = targetRB.Get();
    if (!rest || !body) return;
    LocalDistance = rest->GetTransform().InverseTransformPoint(body->GetTransform().Position());
    body->AddRelativeForce(-LocalDistance * SpringForce);
}

void AntenaWobble::OnUpdate()
{
    Platform::SceneObject* tip = target.Get();
    if (!tip) return;
    if (Platform::SceneObject* mesh = antenna.Get()) mesh->GetTransform().LookAt(tip->GetTransform().Position(), lookAtAxis);
    if (Platform::SceneObject* rest = standByTarget.Get()) rest->GetTransform().SetRotation(tip->GetTransform().Rotation());
}

// Flag

FlagRotate::FlagRotate(const FlagRotate& other)
    : Component(other), Car(other.Car), CarMinSpeed(other.CarMinSpeed), CarMaxSpeed(other.CarMaxSpeed),
      FlagMeshRenderer(other.FlagMeshRenderer), FlagSpeedChangeRate(other.FlagSpeedChangeRate), FlagMaxSwingSpeed(other.FlagMaxSwingSpeed),
      TimePropertyName(other.TimePropertyName), TimePropertyMin(other.TimePropertyMin), TimePropertyMax(other.TimePropertyMax),
      SpeedPropertyName(other.SpeedPropertyName), SpeedPropertyMin(other.SpeedPropertyMin), SpeedPropertyMax(other.SpeedPropertyMax)
{
}

void FlagRotate::RemapReferences(const Platform::CloneMap& map)
{
    Car = map.Remap(Car);
    FlagMeshRenderer = map.Remap(FlagMeshRenderer);
}

void FlagRotate::OnStart()
{
    if (!Car) Car = GetTransform().Root().Object().GetComponent<Ruvex::Car>();
    if (Ruvex::Car* car = Car.Get()) _flagVelocity = car->GetTransform().Forward().Normalized();
    if (Platform::MeshRenderer* renderer = FlagMeshRenderer.Get()) _flagMaterial = renderer->GetMaterial();
    _targetRotation = GetTransform().Rotation();
}

void FlagRotate::OnUpdate()
{
    Ruvex::Car* car = Car.Get();
    if (!car) {
        if (!m_loggedNoCar) Platform::Log::Warning("[FlagRotate] No Ruvex car found!", &Object());
        m_loggedNoCar = true;
        return;
    }
    float dt = Platform::Time::DeltaTime();
    Platform::Transform& t = GetTransform();
    Vec3 v = t.Position() - _positionOld;
    v.y = 0.0f;
    v = v.Magnitude() > 1e-5f ? v.Normalized() : Vec3::Zero();
    _flagVelocity = v;
    Vec3 up = car->GetTransform().Up();
    _direction = Vec3::Cross(up, Vec3::Cross(v, up));
    if (_direction.SqrMagnitude() > 0.0f) _targetRotation = Quat::LookRotation(_direction, up);
    float target = HelperMethods::Remap(car->speedKMH(), CarMinSpeed, CarMaxSpeed, true, true);
    _flagSpeed += (target - _flagSpeed) * Platform::Clamp01(FlagSpeedChangeRate * dt);
    t.SetRotation(Quat::Slerp(t.Rotation(), _targetRotation, dt * FlagMaxSwingSpeed * Platform::Clamp01(_flagSpeed)));
    _positionOld = t.Position();
    if (Platform::Material* m = _flagMaterial.get()) {
        float speed = Platform::Clamp01(_flagSpeed);
        _timePropertyValue += dt * (TimePropertyMin + (TimePropertyMax - TimePropertyMin) * speed);
        _speedPropertyValue = SpeedPropertyMin + (SpeedPropertyMax - SpeedPropertyMin) * speed;
        if (!TimePropertyName.empty()) m->SetFloat(TimePropertyName, _timePropertyValue);
        if (!SpeedPropertyName.empty()) m->SetFloat(SpeedPropertyName, _speedPropertyValue);
    }
}

// Headlights

void Headlights::RemapReferences(const Platform::CloneMap& map)
{
    HeadlightProjector = map.Remap(HeadlightProjector);
    BloomandFlares = map.Remap(BloomandFlares);
}

void Headlights::OnEnable()
{
    std::string scene = Platform::Scenes::ActiveSceneName();
    std::transform(scene.begin(), scene.end(), scene.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (scene.find("night") == std::string::npos) return;
    for (auto* part : {HeadlightProjector.Get(), BloomandFlares.Get()})
        if (part) part->SetActive(true);
}

// Body-kit cut-out

KitCutoutPlacement::KitCutoutPlacement(const KitCutoutPlacement& other)
    : Component(other), CenterPercentage(other.CenterPercentage), ExtendsPercentage(other.ExtendsPercentage),
      TargetRenderer(other.TargetRenderer), CutoutTexture(other.CutoutTexture)
{
}

void KitCutoutPlacement::RemapReferences(const Platform::CloneMap& map) { TargetRenderer = map.Remap(TargetRenderer); }

void KitCutoutPlacement::Place()
{
    if (!Enabled()) return;
    ExtendsPercentage.x = std::max(0.0f, ExtendsPercentage.x);
    ExtendsPercentage.y = std::max(0.0f, ExtendsPercentage.y);
    Platform::Renderer* renderer = TargetRenderer.Get();
    if (!renderer || !renderer->SharedMaterial()) return;
    if (renderer->SharedMaterial() != _mat) {
        _original = renderer->SharedMaterial();
        _mat = std::make_shared<Platform::Material>(*_original);
        renderer->SetSharedMaterial(_mat);
    }
    const Platform::Vec2& e = ExtendsPercentage;
    const Platform::Vec2& c = CenterPercentage;
    _mat->SetVector("_CutoutPlacement", Platform::Vec4(e.x / 100.0f, e.y / 100.0f, (c.x - e.x / 2.0f) / 100.0f, (c.y - e.y / 2.0f) / 100.0f));
    _mat->SetTexture("_CutoutMap", CutoutTexture);
}

void KitCutoutPlacement::OnDestroy() { _mat.reset(); }

// Steering wheel and needles

Rudder::Rudder(const Rudder& other)
    : Component(other), m_car(other.m_car), m_angleMax(other.m_angleMax), m_localRotationAxis(other.m_localRotationAxis)
{
}

void Rudder::RemapReferences(const Platform::CloneMap& map) { m_car = map.Remap(m_car); }

void Rudder::OnCreate()
{
    if (!m_car) m_car = CarUnderRoot(*this);
    if (!m_car) SetEnabled(false);
}

void Rudder::OnUpdate()
{
    if (Ruvex::Car* car = m_car.Get()) GetTransform().SetLocalRotation(Quat::AngleAxis(-(car->GetSteer() * m_angleMax), m_localRotationAxis));
}

SpeedoArrow::SpeedoArrow(const SpeedoArrow& other)
    : Component(other), m_car(other.m_car), m_localRotateAxis(other.m_localRotateAxis), m_maxAngle(other.m_maxAngle), m_maxSpeed(other.m_maxSpeed)
{
}

void SpeedoArrow::RemapReferences(const Platform::CloneMap& map) { m_car = map.Remap(m_car); }

void SpeedoArrow::OnCreate()
{
    m_oldLocalRotation = GetTransform().LocalRotation();
    if (!m_car) m_car = CarUnderRoot(*this);
    if (!m_car) SetEnabled(false);
}

float SpeedoArrow::Fraction(const Ruvex::Car& car) const { return m_maxSpeed > 0.0f ? car.velocity().Magnitude() * 3.6f / m_maxSpeed : 0.0f; }
float TahoArrow::Fraction(const Ruvex::Car& car) const { return m_maxRPM > 0.0f ? car.rpm() / m_maxRPM : 0.0f; }

void SpeedoArrow::OnUpdate()
{
    if (Ruvex::Car* car = m_car.Get())
        GetTransform().SetLocalRotation(m_oldLocalRotation * Quat::AngleAxis(m_maxAngle * Platform::Clamp01(Fraction(*car)), m_localRotateAxis));
}
