/*
 * Turns the weights of rims, tyres, engine, skin and chassis into one car mass, by two separate
 * paths. On a built car, RequestFor finds the calculator and raises a flag; the next OnUpdate
 * lowers it, sums the live parts and writes the mass into the kit car's description. Several
 * requests before that update therefore cost one calculation, and the flag starts raised, so the
 * first update calculates unasked. The profile path is static: it looks parts up by name in the
 * factories and touches no car.
 */
#include "car/parts/CarWeightCalculator.h"

#include "platform/engine/SceneObject.h"

#include "car/parts/CarChassis.h"
#include "car/parts/CarWheelManager.h"
#include "catalogue/Factories.h"
#include "profile/CarProfile.h"
#include "profile/ProfileSave.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "vehicle/CarDesc.h"
#include "vehicle/scene/RUVEXCar.h"

CarWeightCalculator* CarWeightCalculator::Find(Platform::SceneObject& from)
{
    if (CarWeightCalculator* c = from.GetComponentInParent<CarWeightCalculator>()) return c;
    // A part in a sibling branch has no calculator above it, so the search climbs to the topmost
    // object and goes down from there.
    Platform::Transform* root = &from.GetTransform();
    while (root->Parent()) root = root->Parent();
    return root->Object().GetComponentInChildren<CarWeightCalculator>(true);
}

void CarWeightCalculator::RequestFor(Platform::SceneObject& from, const char* missing)
{
    if (CarWeightCalculator* c = Find(from))
        c->CalculateWeightNextFrame();
    else
        Platform::Log::Warning(missing, &from);
}

bool CarWeightCalculator::FindParts()
{
    // Only empty references are searched for, so parts that appear later are picked up on a later
    // call while found ones are kept.
    if (!cwmWheelManager) cwmWheelManager = Object().GetComponentInChildren<CarWheelManager>(true);
    if (!cchChassis) cchChassis = Object().GetComponentInChildren<CarChassis>(true);
    if (!cxcRuvexCar) cxcRuvexCar = Object().GetComponentInChildren<Ruvex::RUVEXCar>(true);
    return cwmWheelManager && cchChassis && cxcRuvexCar;
}

float CarWeightCalculator::CalculateCarWeight()
{
    if (!FindParts()) {
        Platform::Log::Warning("Unabel to get key componenets for weight calculation", &Object());
        return 10.0f;
    }
    float sum = cwmWheelManager->AlloyWeight() + cwmWheelManager->TireWeight() + cchChassis->EngineWeight() +
                cchChassis->SkinWeight() + cchChassis->ChassisWeight();
    // The floor keeps the mass handed to the kit above zero.
    return sum > 0.0f ? sum : 10.0f;
}

void CarWeightCalculator::CalculateWeightNow()
{
    // CalculateCarWeight would answer 10 for missing parts; leaving here first keeps that
    // placeholder out of the kit and leaves the car's mass as it was.
    if (!FindParts()) {
        Platform::Log::Warning("Unable to get the componenets needed to update the car weight", &Object());
        return;
    }
    Ruvex::CarDesc desc;
    // The whole description is read first because it is also written back whole; only the mass
    // differs.
    cxcRuvexCar->GetCarDesc(desc);
    desc.weight.mass = CalculateCarWeight();
    cxcRuvexCar->SetCarDesc(desc, true);
}

void CarWeightCalculator::OnUpdate()
{
    if (!bReCalcWeight) return;
    // Lowered before the work, so a request raised during the calculation survives for the next
    // update.
    bReCalcWeight = false;
    CalculateWeightNow();
}

float CarWeightCalculator::CalculateCarWeightFromProfile(const CarProfile* profile)
{
    // Declared at function level to keep the active profile alive for as long as the raw pointer
    // is used below.
    std::shared_ptr<CarProfile> active;
    if (!profile)
        if (const auto& live = ProfileSave::Live()) {
            active = live->ActiveCarProfile();
            profile = active.get();
        }
    if (!profile) {
        Platform::Log::Warning("Unable to get target car profile for weight calculations");
        return 0.0f;
    }
    // Named parts only: an empty name would read as the factory's default part.
    auto named = [](const std::optional<std::string>& name) { return name && !name->empty(); };
    const std::optional<std::string> chassisName = profile->_strCarChassisName(), skinName = profile->_strCarChassisSkin(),
                                     alloyName = profile->_strCarAlloyMesh(), rearName = profile->_strCarRearAlloyMesh(),
                                     tyreName = profile->_strActiveTire(), engineName = profile->_strEngineName();
    const CarFactory* cars = CarFactory::Instance();
    const SkinFactory* skins = SkinFactory::Instance();
    const TireFactory* tyres = TireFactory::Instance();
    const EngineFactory* engines = EngineFactory::Instance();
    const ChassisAsset* chassis = cars && named(chassisName) ? cars->Get(*chassisName) : nullptr;
    const SkinAsset* skin = skins && named(skinName) ? skins->Get(*skinName) : nullptr;
    const AlloyAsset* alloy = tyres && named(alloyName) ? tyres->GetAlloyData(*alloyName) : nullptr;
    const RubberAsset* rubber = tyres && named(tyreName) ? tyres->GetRubberData(*tyreName) : nullptr;
    if (!chassis || !skin || !alloy || !rubber) {
        Platform::Log::Warning("unable to get the resources needed to calculate car weight");
        return 10.0f;
    }
    float rims = alloy->_fAlloyWeight;
    // Rims of 20 in front and 30 behind count as 25. A rear rim the factory does not hold leaves
    // the front weight standing for both.
    if (named(rearName) && *rearName != *alloyName)
        if (const AlloyAsset* rear = tyres->GetAlloyData(*rearName)) rims = (rims + rear->_fAlloyWeight) * 0.5f;
    const EngineAsset* engine = engines && named(engineName) ? engines->Get(*engineName) : nullptr;
    // Unlike the other parts, a missing engine does not end the calculation; it adds nothing.
    const float engineWeight = engine ? engine->GetWeight(profile->GetEngineUpgradeLevel()) : 0.0f;
    return rims + rubber->Rear.Weight + rubber->Front.Weight + engineWeight + skin->SkinWeight + chassis->_fChassisWeight;
}
