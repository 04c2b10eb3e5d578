/*
 * Finds the car's four wheels and keeps their equipment in step with what other code asks for.
 * Each rim, rubber and colour setting is a pair, the requested value and the last applied one;
 * writers may change only the requested one, and ApplyRequested compares the pairs every update
 * and fits what differs. SetAlloy and SetTyre can also be called directly and then write both
 * halves, so the next update finds nothing to do. Wheel slots 0-1 are front and 2-3 rear
 * throughout, and fitting is refused until CollectWheelParts has filled all four.
 */
#include "car/parts/CarWheelManager.h"

#include "platform/engine/SceneObject.h"

#include "car/blowouts/BlowoutLinks.h"
#include "car/effects/WheelSmoke.h"
#include "car/parts/CarBrakes.h"
#include "catalogue/Factories.h"
#include "platform/render/Material.h"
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

#include <algorithm>
#include <cmath>

// Copies settings only. The wheel arrays, the requested and applied equipment, the weights and
// wheelPartsCollected start at their defaults, so OnCreate makes the copy collect its own wheels
// instead of working on those of the source.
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
    // The copy constructor takes this reference over from the source, so it has to go through the
    // map to follow the clone.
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
    // The order matters: CollectWheelParts falls back on the parent car's wheel objects, and
    // SetRotorSize walks the brake parts that the collection stores.
    if (!_cxcParentCar) _cxcParentCar = Object().GetComponentInParent<Ruvex::RUVEXCar>();
    if (!wheelPartsCollected) CollectWheelParts();
    SetRotorSize();
}

void CarWheelManager::OnUpdate()
{
    ApplyRequested();
    if (!rotorInstantSizeChange) return;
    // brakeRotorSize is public and can be written without SetBrakeRotorSize; this check brings the
    // rotors to it on the next update. Without instant changes the loop is skipped, and a new size
    // has to come through the setter.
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
            // The two axles have separate offsets, and the caliper itself tells which one it
            // belongs to, not its slot number.
            caliper->CaliperRotationOffset(caliper->_bIsOnFrontWheel ? _fFrontCaliperRotationOffset : _fBackCaliperRotationOffset);
            caliper->PlaceAtRest();
        }
}

void CarWheelManager::EnableWheelSound(bool enable, bool enableSkid, bool enableRoll)
{
    for (auto& s : wheelSound)
        if (RUVEXTyreSound* sound = s.Get()) {
            // Switching off leaves the skid and roll settings as they were.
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
    // Separate counters, because wheels and smoke managers may be mixed among the children. The
    // slot is the order of appearance, so the children must come front pair first for the 0-1 and
    // 2-3 split to hold.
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
                    // Brake parts are recognised by the start of their name and must be direct
                    // children of the wheel; a wheel without them keeps empty slots, which the
                    // loops over brakes skip.
                    if (part.Name().starts_with("Caliper")) brakeCalipers[wheel] = part.GetComponent<CarBrakeCaliper>();
                    if (part.Name().starts_with("Rotor")) brakeRotors[wheel] = part.GetComponent<CarBrakeRotor>();
                }
            }
            // Also counts wheels beyond the fourth, which are not stored.
            ++wheel;
        } else if (child.Name().starts_with("WheelSmoke") && smoke < 4) {
            // Tyre-smoke managers: the objects that carry them, in child order.
            _wsmWheelSmokeManager[smoke++] = child.GetComponent<Platform::Component>();
        }
    }
    // A car whose wheel objects carry no tyre-shape component: the kit car's own wheel objects.
    if (wheel < 4 && _cxcParentCar) {
        // Fills only the slots still empty: with two wheels found above, slots 0 and 1 stay and
        // the kit car supplies 2 and 3. Wheels taken here get no entry in wheelMorphs.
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
    // Set even when wheels are missing, so OnCreate does not collect again; WheelCount tells how
    // many were found.
    wheelPartsCollected = true;
}

int CarWheelManager::WheelCount() const
{
    int n = 0;
    for (const auto& w : _objWheels)
        if (w) ++n;
    return n;
}

// Only asks for a recalculation, so setting rim and tyre weight one after the other leads to a
// single new mass.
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
    // Compared with the size last set through here, which starts as Stock: asking a new car for
    // Stock does nothing, and repeating a size does not place the calipers again.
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

namespace {

bool SameColour(const std::shared_ptr<ColorProfile>& a, const std::shared_ptr<ColorProfile>& b)
{
    // Two missing colours are the same, one missing colour is a difference; only two real profiles
    // are compared by content.
    if (!a || !b) return a == b;
    return a->SameAsOtherProfile(*b);
}

} // namespace

bool CarWheelManager::HasAllWheels() const
{
    const int wheels = WheelCount();
    if (wheels == 4) return true;
    Platform::Log::Warning(wheels == 0 ? "car wheels not added to wheel manager" : "Not all car wheels added to wheel manager",
                           &Object());
    return false;
}

bool CarWheelManager::SetAlloy(const std::string& strAlloyName, std::shared_ptr<ColorProfile> colorProfile, bool setRear,
                               bool setFront)
{
    if (!HasAllWheels()) return false;
    TireFactory* factory = TireFactory::Instance();
    if (!factory || !factory->ContainsAlloy(strAlloyName)) {
        Platform::Log::Warning("Alloy Called " + strAlloyName + " Does not exist in tire factory", &Object());
        return false;
    }
    // Wheels 0-1 for the front, 2-3 for the rear. Only a wheel object that draws itself takes
    // the rim's mesh; a car drawn by separate wheel models follows the fitting.
    for (size_t i = setFront ? 0 : 2; i < (setRear ? 4u : 2u); ++i)
        if (meshRenderer[i]) TireFactory::ChangeWheelAlloy(_objWheels[i].Get(), strAlloyName, colorProfile);
    if (setFront || setRear) TireFactory::SetAlloy(Object(), strAlloyName, colorProfile, setRear, setFront);
    if (setFront) {
        // Writing the requested and applied halves together keeps ApplyRequested from fitting the
        // same rim again on the next update.
        temp = _strOldAlloyName = strAlloyName;
        _AlloyColorProfile = _OldAlloyColorProfile = colorProfile;
    }
    if (setRear) {
        _strRearAlloyName = _strOldRearAlloyName = strAlloyName;
        _RearAlloyColorProfile = _OldRearAlloyColorProfile = colorProfile;
    }
    return true;
}

void CarWheelManager::SetAlloyColorProfile(const std::string& alloyName, const std::shared_ptr<ColorProfile>& alloyColorProfile,
                                           bool front, bool rear)
{
    if (!HasAllWheels()) return;
    // The bounds pick the axle: front only runs 0-1, rear only 2-3, both 0-3, and neither starts
    // at 2 with an end of 2, so nothing runs. The recorded colours are not touched, so this
    // recolouring is unknown to ApplyRequested.
    for (size_t i = front ? 0 : 2; i < (rear ? 4u : 2u); ++i)
        if (meshRenderer[i]) TireFactory::ChangeWheelAlloyMaterial(_objWheels[i].Get(), alloyName, alloyColorProfile);
}

bool CarWheelManager::SetTyre(const std::string& strRubberName, std::shared_ptr<ColorProfile> smokeColour)
{
    if (!HasAllWheels()) return false;
    // Stays true for an empty name, so a change of colour alone counts as success.
    bool fitted = true;
    if (!strRubberName.empty()) {
        fitted = TireFactory::SetTyre(Object(), strRubberName, smokeColour);
        if (fitted)
            for (size_t i = 0; i < 4; ++i)
                if (meshRenderer[i]) TireFactory::ChangeWheelRubberMaterial(_objWheels[i].Get(), strRubberName);
    }
    // The colour is kept as given, also for an empty name.
    smokeColorProfile = oldSmokeColorProfile = smokeColour;
    // A refused rubber is not recorded here, so the name goes on describing the tyre that is
    // fitted.
    if (!strRubberName.empty() && fitted) _strTireRubber = _strOldTireRubber = strRubberName;
    return fitted;
}

float CarWheelManager::UpdateScoreMultiplyerAmount() const
{
    const ScaledAnimationCurve& curve = _sacTireSlipScoreMultiplyer;
    const float range = curve._MaxValue - curve._MinValue;
    // A curve of no range maps every spin to the same point: nothing to score by.
    if (!curve._AniamtionCurve || range == 0.0f) return 0.0f;
    // The wheel farthest from its no-skid rate decides. With a curve from 0 to 20, a spin of 15
    // against a no-skid rate of 5 gives 10 / 20 = 0.5. The absolute value makes a wheel that is
    // too slow count as well, and nothing caps the result at 1.
    float s = 0.0f;
    for (const auto& ref : _wsmWheelSmokeManager)
        if (const auto* manager = dynamic_cast<const WheelSmokeManager*>(ref.Get()))
            s = std::max(s, std::fabs((manager->_fWheelSpinRate - manager->_fNoSkidWheelSpinRate - curve._MinValue) / range));
    // Without a tyre monitor the heat is 0, and so is the whole product.
    const auto* monitor = dynamic_cast<const ITyreCondition*>(carMoniter.Get());
    const float heat = monitor ? monitor->AlloyHeat() : 0.0f;
    return heat * curve._AniamtionCurve->Evaluate(s) * _fSmokeOutput;
}

void CarWheelManager::ApplyRequested()
{
    // Rim colours are compared by pointer: a new profile object triggers a refit even with equal
    // contents, while editing the current object goes unnoticed. Smoke colours are compared by
    // content. A change of rubber or smoke colour also refits the rims.
    const bool alloyChanged = temp != _strOldAlloyName || _AlloyColorProfile != _OldAlloyColorProfile ||
                              _RearAlloyColorProfile != _OldRearAlloyColorProfile || _strTireRubber != _strOldTireRubber ||
                              !SameColour(smokeColorProfile, oldSmokeColorProfile) || _strRearAlloyName != _strOldRearAlloyName;
    if (alloyChanged) {
        // Copied first: SetAlloy writes the requested fields it applies.
        const std::string front = temp, rear = _strRearAlloyName;
        const auto frontColour = _AlloyColorProfile, rearColour = _RearAlloyColorProfile;
        // An empty rear name means the rear wheels follow the front rim and its colour.
        if (rear.empty()) {
            SetAlloy(front, frontColour, true, true);
        } else {
            SetAlloy(front, frontColour, false, true);
            SetAlloy(rear, rearColour, true, false);
        }
        // Applied whether or not the rims could be fitted, so a missing rim is tried once.
        temp = _strOldAlloyName = front;
        // Fitting all four wheels made SetAlloy store the front name as the rear one. Putting the
        // empty name back keeps the rear following: after front A with no rear name, a later
        // request for B again reaches all four wheels.
        _strRearAlloyName = _strOldRearAlloyName = rear;
        _AlloyColorProfile = _OldAlloyColorProfile = frontColour;
        _RearAlloyColorProfile = _OldRearAlloyColorProfile = rearColour;
    }
    // SetTyre takes the smoke colour along with the rubber, so the colour needs its own call only
    // when the rubber is unchanged.
    if (_strTireRubber != _strOldTireRubber) {
        const std::string rubber = _strTireRubber;
        const auto smoke = smokeColorProfile;
        SetTyre(rubber, smoke);
        // Marked as applied even when SetTyre refused it; otherwise the pair would differ for good
        // and the fitting would be tried again every update.
        _strTireRubber = _strOldTireRubber = rubber;
        smokeColorProfile = oldSmokeColorProfile = smoke;
    } else if (!SameColour(smokeColorProfile, oldSmokeColorProfile)) {
        const auto smoke = smokeColorProfile;
        SetTyre(_strTireRubber, smoke);
        smokeColorProfile = oldSmokeColorProfile = smoke;
    }
}
