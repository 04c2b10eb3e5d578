#include "car/parts/CarWheelManager.h"

#include "platform/engine/SceneObject.h"

#include "car/parts/CarBrakes.h"
#include "car/parts/CarWeightCalculator.h"
#include "car/sound/RUVEXTyreSound.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Renderer.h"
#include "vehicle/scene/RUVEXCar.h"
#include "vehicle/scene/WheelMorph.h"
#include "vehicle/scene/WheelSkidmark.h"
#include "vehicle/scene/WheelSmoke.h"

CarWheelManager::CarWheelManager(const CarWheelManager& other)
    : Component(other), _cxcParentCar(other._cxcParentCar), brakeRotorSize(other.brakeRotorSize),
      rotorInstantSizeChange(other.rotorInstantSizeChange), _fFrontCaliperRotationOffset(other._fFrontCaliperRotationOffset),
      _fBackCaliperRotationOffset(other._fBackCaliperRotationOffset), tyreWearRate(other.tyreWearRate),
      _fScoreSmokeEmitRate(other._fScoreSmokeEmitRate), _sacTireSlipScoreMultiplyer(other._sacTireSlipScoreMultiplyer),
      _fSmokeOutput(other._fSmokeOutput), _fEngineSmokeEmitMultiplyer(other._fEngineSmokeEmitMultiplyer)
{
}

void CarWheelManager::RemapReferences(const Platform::CloneMap& map)
{
    _cxcParentCar = map.Remap(_cxcParentCar);
    carMoniter = map.Remap(carMoniter);
    for (size_t i = 0; i < 4; ++i) {
        _objWheels[i] = map.Remap(_objWheels[i]);
        _wsmWheelSmokeManager[i] = map.Remap(_wsmWheelSmokeManager[i]);
        meshRenderer[i] = map.Remap(meshRenderer[i]);
        brakeCalipers[i] = map.Remap(brakeCalipers[i]);
        brakeRotors[i] = map.Remap(brakeRotors[i]);
        wheelMorphs[i] = map.Remap(wheelMorphs[i]);
        wheelSkidmark[i] = map.Remap(wheelSkidmark[i]);
        wheelSmoke[i] = map.Remap(wheelSmoke[i]);
        wheelSound[i] = map.Remap(wheelSound[i]);
    }
}

void CarWheelManager::OnCreate()
{
    if (!_cxcParentCar) _cxcParentCar = Object().GetComponentInParent<Ruvex::RUVEXCar>();
    if (!wheelPartsCollected) CollectWheelParts();
    SetRotorSize();
}

void CarWheelManager::OnUpdate()
{
    if (!rotorInstantSizeChange) return;
    for (auto& r : brakeRotors)
        if (CarBrakeRotor* rotor = r.Get(); rotor && rotor->RotorSize() != brakeRotorSize) rotor->RotorSize(brakeRotorSize);
}

void CarWheelManager::SetRotorSize()
{
    for (auto& r : brakeRotors)
        if (CarBrakeRotor* rotor = r.Get()) {
            rotor->RotorSize(brakeRotorSize);
            rotor->InstantSizeChange(rotorInstantSizeChange);
            rotor->InstantRotorSizeChange();
        }
    for (auto& c : brakeCalipers)
        if (CarBrakeCaliper* caliper = c.Get()) {
            caliper->CaliperRotationOffset(caliper->_bIsOnFrontWheel ? _fFrontCaliperRotationOffset : _fBackCaliperRotationOffset);
            caliper->PlaceAtRest();
        }
}

void CarWheelManager::EnableWheelSound(bool enable, bool enableSkid, bool enableRoll)
{
    for (auto& s : wheelSound)
        if (RUVEXTyreSound* sound = s.Get()) {
            if (enable) {
                sound->EnableRoll(enableRoll);
                sound->EnableSkid(enableSkid);
            }
            sound->SetEnabled(enable);
        }
}

void CarWheelManager::CollectWheelParts()
{
    Platform::Transform& root = GetTransform();
    size_t wheel = 0, smoke = 0;
    for (int i = 0; i < root.ChildCount(); ++i) {
        Platform::SceneObject& child = root.Child(i)->Object();
        if (auto* morph = child.GetComponent<Ruvex::RUVEXWheelMorph>()) {
            if (wheel < 4) {
                _objWheels[wheel] = &child;
                meshRenderer[wheel] = child.GetComponent<Platform::MeshRenderer>();
                wheelMorphs[wheel] = morph;
                wheelSkidmark[wheel] = child.GetComponent<Ruvex::RUVEXWheelSkidmark>();
                wheelSmoke[wheel] = child.GetComponent<Ruvex::RUVEXWheelSmoke>();
                wheelSound[wheel] = child.GetComponent<RUVEXTyreSound>();
                Platform::Transform& w = child.GetTransform();
                for (int k = 0; k < w.ChildCount(); ++k) {
                    Platform::SceneObject& part = w.Child(k)->Object();
                    if (part.Name().starts_with("Caliper")) brakeCalipers[wheel] = part.GetComponent<CarBrakeCaliper>();
                    if (part.Name().starts_with("Rotor")) brakeRotors[wheel] = part.GetComponent<CarBrakeRotor>();
                }
            }
            ++wheel;
        } else if (child.Name().starts_with("WheelSmoke") && smoke < 4) {
            // Tyre-smoke managers: the objects that carry them, in child order.
            _wsmWheelSmokeManager[smoke++] = child.GetComponent<Platform::Component>();
        }
    }
    // A car whose wheel objects carry no tyre-shape component: the kit car's own wheel objects.
    if (wheel < 4 && _cxcParentCar) {
        for (size_t i = 0; i < 4; ++i) {
            Platform::SceneObject* object = _cxcParentCar->WheelObject(static_cast<int>(i)).Get();
            if (!object || _objWheels[i]) continue;
            _objWheels[i] = object;
            meshRenderer[i] = object->GetComponent<Platform::MeshRenderer>();
            wheelSkidmark[i] = object->GetComponent<Ruvex::RUVEXWheelSkidmark>();
            wheelSmoke[i] = object->GetComponent<Ruvex::RUVEXWheelSmoke>();
            wheelSound[i] = object->GetComponent<RUVEXTyreSound>();
            Platform::Transform& w = object->GetTransform();
            for (int k = 0; k < w.ChildCount(); ++k) {
                Platform::SceneObject& part = w.Child(k)->Object();
                if (part.Name().starts_with("Caliper")) brakeCalipers[i] = part.GetComponent<CarBrakeCaliper>();
                if (part.Name().starts_with("Rotor")) brakeRotors[i] = part.GetComponent<CarBrakeRotor>();
            }
        }
    }
    wheelPartsCollected = true;
}

int CarWheelManager::WheelCount() const
{
    int n = 0;
    for (const auto& w : _objWheels)
        if (w) ++n;
    return n;
}

void CarWheelManager::WeightChanged(const char* message) { CarWeightCalculator::RequestFor(Object(), message); }

void CarWheelManager::AlloyWeight(float value)
{
    _fAlloyWeight = value;
    WeightChanged("Uable to find car weight calculator to recalculate car weight");
}

void CarWheelManager::TireWeight(float value)
{
    _fTireWeight = value;
    WeightChanged("Unable to find car weight calculator to recalculate car weight");
}

void CarWheelManager::SetBrakeRotorSize(BrakeRotorSize value)
{
    brakeRotorSize = value;
    if (value != oldBrakeRotorSize) SetRotorSize();
    oldBrakeRotorSize = value;
}

void CarWheelManager::EnableWheelSmoke(bool enable)
{
    for (auto& s : wheelSmoke)
        if (s) s->SetEnabled(enable);
}

void CarWheelManager::EnableWheelSkidmark(bool enable)
{
    for (auto& s : wheelSkidmark)
        if (s) s->SetEnabled(enable);
}
