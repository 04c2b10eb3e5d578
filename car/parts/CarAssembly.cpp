#include "car/parts/CarAssembly.h"

#include "car/effects/CarDressing.h"

#include "car/control/CarControl.h"
#include "car/control/CarPhysics.h"
#include "car/parts/CarChassis.h"
#include "car/parts/CarPlacement.h"
#include "car/parts/CarSetup.h"
#include "car/parts/CarTuner.h"
#include "car/parts/CarWeightCalculator.h"
#include "car/parts/CarWheelManager.h"
#include "car/parts/EngineData.h"
#include "catalogue/CarFitting.h"
#include "catalogue/Factories.h"
#include "catalogue/PlayerManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "vehicle/scene/RUVEXCar.h"

namespace {

template <class T>
T* Ensure(Platform::SceneObject& car)
{
    if (T* existing = car.GetComponentInChildren<T>(true)) return existing;
    return car.AddComponent<T>().get();
}

} // namespace

bool FillEngineData(EngineData& data, const std::string& engineName)
{
    EngineFactory* factory = EngineFactory::Instance();
    const EngineAsset* engine = factory ? factory->Get(engineName) : nullptr;
    if (!engine) return false;
    data.fRep = engine->_fRep;
    data.iBonnetIndex = engine->_iBonnetIndex;
    data.strRevSoundName = engine->_strRevSoundName;
    data.sacEngineVolume = engine->_sacEngineVolume;
    data.sacPitch = engine->_sacPitch;
    data.amcHighPerfEngineTorqueCurve = engine->_amcHighPerfEngineTorqueCurve;
    data.amcLowPerfEngineTorqueCurve = engine->_amcLowPerfEngineTorqueCurve;
    data.fHighPerfMaxRev = engine->_fHighPerfMaxRev;
    data.fLowPerfMaxRev = engine->_fLowPerfMaxRev;
    data.fHighPerfMaxTorque = engine->_fHighPerfMaxTorque;
    data.fLowPerfMaxTorque = engine->_fLowPerfMaxTorque;
    data.fIdleRev = engine->_fIdleRev;
    data.fCutoffRev = engine->_fCutoffRev;
    data.bHasTurbo = engine->_bHasTurbo;
    data.fHighPerfTurboPressure = engine->_fHighPerfTurboPressure;
    data.fLowPerfTurboPressure = engine->_fLowPerfTurboPressure;
    data.fHighPerfEngineInertia = engine->_fHighPerfEngineInertia;
    data.fLowPerfEngineInertia = engine->_fLowPerfEngineInertia;
    data.fClutchTorque = engine->_fClutchTorque;
    data.sacSmokeDensityMultiplyer = engine->_sacSmokeDensityMultiplyer;
    data.sacEngineWeight = engine->_sacEngineWeight;
    data.sacEngineHeatLoss = engine->_sacEngineHeatLoss;
    data.sacEngienHeatGain = engine->_sacEngienHeatGain;
    return true;
}

CarAssembly* CarAssembly::Assemble(Platform::SceneObject& car, PlayerManager::Player* player)
{
    auto* kit = car.GetComponent<Ruvex::RUVEXCar>();
    CarFitting* fitting = car.GetComponentInChildren<CarFitting>(true);
    if (!kit || !fitting) {
        Platform::Log::Warning("[CarAssembly] not a built car: no kit car or no fitting", &car);
        return nullptr;
    }
    Ensure<CarPhysics>(car);
    CarControl* control = Ensure<CarControl>(car);
    Ensure<CarSetup>(car);
    CarWheelManager* wheels = Ensure<CarWheelManager>(car);
    Ensure<CarChassis>(car);
    Ensure<CarWeightCalculator>(car);
    Ensure<CarTuner>(car);
    CarAssembly* assembly = Ensure<CarAssembly>(car);
    assembly->Follow(*fitting);
    assembly->Apply("");
    // A car registered before its components existed: its record learns them now.
    if (player && player->car.Get() == kit) {
        player->carControl = control;
        player->carWheelManager = wheels;
        control->SetPlayerID(player->ID);
    }
    return assembly;
}

void CarAssembly::Follow(CarFitting& fitting)
{
    if (m_fitting.Get() == &fitting) return;
    m_fitting = &fitting;
    fitting.Fitted.Subscribe(this, [this](const std::string& step) { Apply(step); });
}

void CarAssembly::OnDestroy()
{
    if (CarFitting* fitting = m_fitting.Get()) fitting->Fitted.Unsubscribe(this);
}

void CarAssembly::Apply(const std::string& step)
{
    CarFitting* fitting = m_fitting.Get();
    if (!fitting) return;
    bool all = step.empty();
    if (all) ApplyChassis(*fitting);
    if (all || step == "Engine") ApplyEngine(*fitting);
    if (all || step == "Skin") ApplySkin(*fitting);
    if (all || step == "Alloy") ApplyAlloy(*fitting);
    if (all || step == "Tyre") ApplyTyre(*fitting);
    if (all || step == "Tune") ApplyTune(*fitting);
    if (all || step == "Engine" || step == "Tyre") ApplyDressing(*fitting);
}

void CarAssembly::ApplyDressing(CarFitting& fitting)
{
    // The engine's sound and the rubber's smoke colour; sounds, smoke and shadow on first use.
    CarDressing::Options options;
    if (!fitting.EngineModelName.empty()) options.engineModel = fitting.EngineModelName;
    options.engineVolume = fitting.EngineVolume;
    options.enginePitch = fitting.EnginePitch;
    options.smokeColour = fitting.SmokeColour;
    CarDressing::Fit(Object(), options);
}

void CarAssembly::ApplyChassis(CarFitting& fitting)
{
    CarChassis* chassis = Object().GetComponentInChildren<CarChassis>(true);
    CarFactory* factory = CarFactory::Instance();
    const ChassisAsset* asset = factory ? factory->Get(fitting.ChassisName) : nullptr;
    if (!chassis || !asset) return;
    chassis->strChassisName = fitting.ChassisName;
    chassis->fCarMaxTorque = asset->_fCarMaxTorque;
    chassis->fCarMinWeight = asset->_fCarMinWeight;
    chassis->fCarMaxCooling = asset->_fCarMaxCooling;
    chassis->fCarMaxRep = asset->_fCarMaxRep;
    chassis->fRep = asset->_fRep;
    // The body's own weight: without it the car would weigh only its engine, rims and tyres.
    chassis->ChassisWeight(asset->_fChassisWeight);
}

void CarAssembly::ApplyEngine(CarFitting& fitting)
{
    CarChassis* chassis = Object().GetComponentInChildren<CarChassis>(true);
    if (!chassis || fitting.EngineName.empty()) return;
    // The fitted engine's object carries its data; one per engine name under the car.
    std::string objectName = "Engine_" + fitting.EngineName;
    Platform::Transform* found = GetTransform().Find(objectName);
    Platform::SceneObject* engineObject = found ? &found->Object() : Platform::SceneObject::Create(objectName, &Object()).get();
    EngineData* data = engineObject->GetComponent<EngineData>();
    if (!data) data = engineObject->AddComponent<EngineData>().get();
    if (!FillEngineData(*data, fitting.EngineName)) {
        Platform::Log::Warning("[CarAssembly] engine " + fitting.EngineName + " is not in the engine factory", &Object());
        return;
    }
    chassis->ActiveEngineData = data;
    chassis->strEngineName = fitting.EngineName;
    chassis->fEngineUpgradePercent = fitting._fEngineUpgradePercent;
    chassis->bIsEngineBlown = fitting._bIsEngineBlown;
    chassis->EngineWeight(fitting.EngineWeight);
    if (!chassis->objBonnet.empty()) chassis->ChangeBonnet(fitting.BonnetIndex);
    if (CarWheelManager* wheels = Object().GetComponentInChildren<CarWheelManager>(true))
        wheels->_fEngineSmokeEmitMultiplyer = fitting._fEngineSmokeEmitMultiplyer;
}

void CarAssembly::ApplySkin(CarFitting& fitting)
{
    CarChassis* chassis = Object().GetComponentInChildren<CarChassis>(true);
    if (!chassis) return;
    chassis->strCarSkin = fitting.SkinName;
    chassis->ActiveSkinProfile = fitting.SkinProfileRef;
    chassis->SkinWeight(fitting.SkinWeight);
}

void CarAssembly::ApplyAlloy(CarFitting& fitting)
{
    CarWheelManager* wheels = Object().GetComponentInChildren<CarWheelManager>(true);
    if (!wheels) return;
    // Applied as fitted: both the asked-for and the applied copies.
    wheels->temp = wheels->_strOldAlloyName = fitting.FrontAlloyName;
    wheels->_AlloyColorProfile = wheels->_OldAlloyColorProfile = fitting.FrontAlloyColour;
    wheels->_strRearAlloyName = wheels->_strOldRearAlloyName = fitting.RearAlloyName;
    wheels->_RearAlloyColorProfile = wheels->_OldRearAlloyColorProfile = fitting.RearAlloyColour;
    wheels->AlloyWeight(fitting.AlloyWeight);
}

void CarAssembly::ApplyTyre(CarFitting& fitting)
{
    CarWheelManager* wheels = Object().GetComponentInChildren<CarWheelManager>(true);
    if (wheels) {
        wheels->_strTireRubber = wheels->_strOldTireRubber = fitting.TireRubber;
        wheels->smokeColorProfile = wheels->oldSmokeColorProfile = fitting.SmokeColour;
        wheels->tyreWearRate = fitting.tyreWearRate;
        wheels->_fScoreSmokeEmitRate = fitting._fScoreSmokeEmitRate;
        wheels->_sacTireSlipScoreMultiplyer = fitting._sacTireSlipScoreMultiplyer;
        wheels->TireWeight(fitting.TireWeight);
    }
    // The road's grip follows the rubber.
    if (RoadSurfaceControl* road = RoadSurfaceControl::Instance()) {
        road->SetFriction(fitting.RoadFriction);
        road->SetStaticFriciton(fitting.RoadStaticFriction);
    }
}

void CarAssembly::ApplyTune(CarFitting& fitting)
{
    CarTuner* tuner = Object().GetComponentInChildren<CarTuner>(true);
    if (!tuner) return;
    tuner->SetTuneData(fitting._setTuneData);
    if (tuner->IsStarted()) tuner->ApplyTuneData();
}
