/*
 * Holds what is currently fitted to a car body and swaps its skin, engine model and bonnet.
 * Changes come in through the Change methods or through two request flags that the update
 * consumes. An engine can be asked for by name, which goes to the engine factory, or given as
 * data, which is recorded and mounted here. Weight setters end in a request to recalculate the
 * car's weight, so a weight written straight to its field goes unnoticed.
 */
#include "car/parts/CarChassis.h"

#include "platform/engine/SceneObject.h"

#include "car/parts/CarSkin.h"
#include "car/parts/CarWeightCalculator.h"
#include "car/parts/EngineData.h"
#include "catalogue/Factories.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

// A clone keeps the set-up values but starts with no skin, profile or engine recorded. Its engine
// and skin weights begin at zero, while the chassis weight is copied.
CarChassis::CarChassis(const CarChassis& other)
    : Component(other), bAutoUpdateCarValues(other.bAutoUpdateCarValues),
      fTimeBetweenSettingsRefresh(other.fTimeBetweenSettingsRefresh), strChassisName(other.strChassisName),
      objBonnet(other.objBonnet), objBonnetFallback(other.objBonnetFallback), trnEnginePlacement(other.trnEnginePlacement),
      strTestSkin(other.strTestSkin), fChassisWeight(other.fChassisWeight), fCarMaxTorque(other.fCarMaxTorque),
      fCarMinWeight(other.fCarMinWeight), fCarMaxCooling(other.fCarMaxCooling), fCarMaxRep(other.fCarMaxRep), fRep(other.fRep)
{
}

void CarChassis::RemapReferences(const Platform::CloneMap& map)
{
    for (auto& bonnet : objBonnet) bonnet = map.Remap(bonnet);
    objBonnetFallback = map.Remap(objBonnetFallback);
    trnEnginePlacement = map.Remap(trnEnginePlacement);
    ActiveEngineData = map.Remap(ActiveEngineData);
}

const std::string& CarChassis::ChassisName()
{
    if (strChassisName.empty()) {
        const std::string& name = Object().Name();
        // "Racer(Clone)" gives "Racer". If the marker is absent, find returns npos and substr
        // keeps the whole name.
        strChassisName = name.substr(0, name.find("(Clone)"));
    }
    return strChassisName;
}

void CarChassis::WeightChanged()
{
    CarWeightCalculator::RequestFor(Object(), "Uable to find car weight calculator to recalculate car weight");
}

void CarChassis::EngineWeight(float value)
{
    fEngineWeight = value;
    WeightChanged();
}

void CarChassis::SkinWeight(float value)
{
    fSkinWeight = value;
    WeightChanged();
}

void CarChassis::ChassisWeight(float value)
{
    fChassisWeight = value;
    WeightChanged();
}

// Repeating the current skin returns true at once unless a colour update is forced. A new name, or
// a forced repeat, sets the skin weight and then hands the skin to the unpacker.
bool CarChassis::ChangeSkin(const std::string& skinName, std::shared_ptr<SkinProfile> profile, bool forceUpdateColor)
{
    bool sameName = skinName == strCarSkin;
    if (sameName && !forceUpdateColor) return true;
    strCarSkin = skinName;
    ActiveSkinProfile = std::move(profile);
    CarSkinUnpacker* unpacker = Object().GetComponentInChildren<CarSkinUnpacker>(true);
    if (!unpacker) {
        Platform::Log::Warning("Skin Unpacker Not Attached To Car Setup", &Object());
        return false;
    }
    // With no skin source set, or none found for the name, the skin is null. The weight then
    // becomes 0 and the unpacker is still called.
    CarSkin* skin = skinSource ? skinSource(skinName) : nullptr;
    SkinWeight(skin ? skin->GetSkinWeight() : 0.0f);
    // The last argument is true only for a forced repeat of the current skin. Changing to another
    // name passes false even when the colour update is forced.
    unpacker->ApplySkin(skin, ActiveSkinProfile, sameName && forceUpdateColor);
    return true;
}

bool CarChassis::ChangeEngine(const std::string& engineName, float upgradePercent, bool blown)
{
    return EngineFactory::ChangeCarEngine(&Object(), engineName, upgradePercent, blown);
}

// Records the engine and puts a copy of its model at the placement. Without a placement the engine
// is still recorded and the call succeeds.
bool CarChassis::ChangeEngine(EngineData* data)
{
    if (!data) {
        Platform::Log::Warning("New Engine not Passed", &Object());
        return false;
    }
    ActiveEngineData = data;
    strEngineName = data->Object().Name();
    if (Platform::SceneObject* placement = trnEnginePlacement.Get()) {
        Platform::Transform& t = placement->GetTransform();
        // Counting down keeps the remaining indexes valid even if destroying a child removes it
        // from the list at once.
        for (int i = t.ChildCount() - 1; i >= 0; --i) Platform::SceneObject::Destroy(&t.Child(i)->Object());
        if (Platform::SceneObject* model = data->objEngine.Get()) {
            std::shared_ptr<Platform::SceneObject> copy = Platform::SceneObject::Instantiate(*model, placement);
            if (copy) {
                // Clearing the local values makes the copy take its position, rotation and scale
                // from the placement alone.
                copy->GetTransform().SetLocalPosition(Platform::Vec3::Zero());
                copy->GetTransform().SetLocalRotation(Platform::Quat::Identity());
                copy->GetTransform().SetLocalScale(Platform::Vec3::One());
            }
        }
    }
    return true;
}

bool CarChassis::ChangeBonnet(int index)
{
    // The range is checked before anything is hidden. With three bonnets, -1 and 3 are refused and
    // the one on show stays.
    if (index < 0 || index >= static_cast<int>(objBonnet.size())) return false;
    for (auto& bonnet : objBonnet)
        if (bonnet) bonnet->SetActive(false);
    Platform::SceneObject* chosen = objBonnet[static_cast<size_t>(index)].Get();
    if (!chosen) {
        Platform::Log::Warning("Bonnet Number " + std::to_string(index) + " Missing ", &Object());
        return false;
    }
    chosen->SetActive(true);
    return true;
}

void CarChassis::OnUpdate()
{
    if (bAutoUpdateCarValues) {
        fTimeSinceLastSettingsRefresh += Platform::Time::DeltaTime();
        if (fTimeSinceLastSettingsRefresh >= fTimeBetweenSettingsRefresh) {
            fTimeSinceLastSettingsRefresh = 0.0f;
            bChangeSkin = true;
            bChangeEngine = true;
        }
    }
    if (bChangeSkin) {
        bChangeSkin = false;
        ChangeSkin(strCarSkin, ActiveSkinProfile, false);
    }
    if (bChangeEngine) {
        // The flag is lowered before the call, so a request raised during the change is kept for
        // the next frame.
        bChangeEngine = false;
        ChangeEngine(strEngineName, fEngineUpgradePercent, bIsEngineBlown);
    }
}
