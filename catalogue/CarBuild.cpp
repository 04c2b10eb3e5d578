// The car factory's build of a car from a profile, and the part factories' fitting steps.
#include <cmath>

#include "catalogue/CarFitting.h"
#include "catalogue/Factories.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "profile/CarProfile.h"
#include "profile/PlayerPlateStorage.h"
#include "profile/ProfileSave.h"
#include "vehicle/Simulator.h"
#include "vehicle/scene/RUVEXCar.h"

using Platform::Log;

namespace {

// Indexed like the layout's wheels and the car's WheelObject slots. Odd entries are the right-hand
// wheels, which the mirroring in BuildChassis relies on, so a new name must keep the left, right
// order.
const char* const kWheelNames[8] = {"FrontLeft", "FrontRight", "RearLeft", "RearRight",
                                    "Rear1Left", "Rear1Right", "Rear2Left", "Rear2Right"};

// The chassis template: body collider and mass, the kit car with its wheels, and the fitting.
void BuildChassis(const ChassisAsset& chassis, Platform::SceneObject& root) {
    const Ruvex::CarLayout& layout = chassis.Layout;
    auto* box = root.AddComponent<Platform::BoxCollider>().get();
    box->SetCenter(layout.colliderCenter);
    box->SetSize(layout.colliderSize);
    root.AddComponent<Platform::Rigidbody>();
    auto car = root.AddComponent<Ruvex::RUVEXCar>();
    car->m_integrationSteps = layout.integrationSteps;
    car->m_simpleSimulation = layout.simpleSimulation;
    car->SetCarDesc(layout.desc, false);
    for (int i = 0; i < 8; ++i) {
        // An empty slot means the chassis has no such wheel. The index is not closed up, so a
        // later wheel keeps its own name and slot.
        if (!layout.wheels[static_cast<size_t>(i)]) continue;
        auto wheel = Platform::SceneObject::Create(kWheelNames[i], &root);
        wheel->GetTransform().SetLocalPosition(*layout.wheels[static_cast<size_t>(i)]);
        // Right-side wheel meshes are mirrored.
        if (i % 2 == 1) wheel->GetTransform().SetLocalRotation(Platform::Quat::AngleAxis(180.0f, Platform::Vec3::Up()));
        car->WheelObject(i) = wheel.get();
    }
    // SetTyre later uses this name to find the chassis and its wheel constraints.
    root.AddComponent<CarFitting>()->ChassisName = chassis.Name;
    // An optional hook, called last so that it finds the collider, the car, its wheels and the
    // fitting in place.
    if (CarFactory::chassisParts) CarFactory::chassisParts(chassis, root);
}

// Null when the car carries no CarFitting; the callers here check for that.
CarFitting* FittingOf(Platform::SceneObject& car) { return car.GetComponentInChildren<CarFitting>(true); }

} // namespace

// ---- Car factory ----

void CarFactory::RegisterTemplates() const {
    for (const auto& [name, chassis] : Parts) {
        // The builder holds its own copy, because it may run long after this loop. A later change
        // to Parts reaches the template only when it is registered again.
        ChassisAsset copy = chassis;
        Platform::Resources::RegisterTemplate(ChassisTemplatePath(name),
                                              [copy](Platform::SceneObject& root) { BuildChassis(copy, root); });
    }
}

// Makes a new car in the scene from the chassis template. An empty or unknown name gives null
// without a log line, so the caller has to report it.
Platform::SceneObject* CarFactory::GetCarBase(const std::string& chassis) {
    if (chassis.empty() || !Get(chassis)) return nullptr;
    const std::string path = ChassisTemplatePath(chassis);
    // Templates are registered on first need, and then for the whole of Parts at once.
    if (!Platform::Resources::HasTemplate(path)) RegisterTemplates();
    auto prototype = Platform::Resources::LoadTemplate(path);
    if (!prototype) return nullptr;
    return Platform::SceneObject::Instantiate(*prototype).get();
}

// Hands out the template's prototype itself, unlike GetCarBase, which makes an instance of it. A
// change to the returned object would therefore touch the prototype.
std::shared_ptr<Platform::SceneObject> CarFactory::GetCarChassisBase(const std::string& chassis) {
    CarFactory* factory = Instance();
    if (!factory) {
        Log::Error("[CarFactory] Car factory not setup");
        return nullptr;
    }
    if (chassis.empty() || !factory->Get(chassis)) {
        Log::Error("[CarFactory] target car does not exist on this car");
        return nullptr;
    }
    const std::string path = ChassisTemplatePath(chassis);
    if (!Platform::Resources::HasTemplate(path)) factory->RegisterTemplates();
    return Platform::Resources::LoadTemplate(path);
}

std::shared_ptr<SkinProfile> CarFactory::RetrieveUserSkinProfile(const CarProfile& profile, const std::string& skinName) const {
    // The live save comes before the profile that was passed in, so the skin settings are the
    // player's current ones. The id is compared again after the lookup, so that a different car
    // handed back is not used. If the save has no such car or skin, the profile's own record
    // serves.
    if (const auto& live = ProfileSave::Live())
        if (auto own = live->GetCar(profile.UniqueID); own && own->UniqueID == profile.UniqueID)
            if (auto skin = own->GetSkinProfile(skinName)) return skin;
    return profile.GetSkinProfile(skinName);
}

// Builds the car without wheels or plates, which GetCar adds afterwards. Only a missing chassis
// makes it fail: the results of the skin and engine steps are not looked at, so a car whose engine
// name is unknown is still returned, and the log tells why.
Platform::SceneObject* CarFactory::SetupCarBody(const std::string& chassis, const std::string& skin, CarProfile& profile) {
    Ruvex::Simulator::useMultiThreading(true);
    Ruvex::Simulator::numThreads(2);
    Platform::SceneObject* car = GetCarBase(chassis);
    if (!car) return nullptr;
    auto* kit = car->GetComponent<Ruvex::RUVEXCar>();
    // In the scene named "Garage" the car gets by with three samples of the torque curve.
    if (kit && Platform::Scenes::ActiveSceneName() == "Garage") kit->SetEngineTorqueCurveNumSamples(3);
    CarFitting* fitting = FittingOf(*car);
    if (fitting) {
        // The data is stored before the event is raised, so a listener to "Tune" reads the new
        // values.
        fitting->_setTuneData = profile.TuneData;
        fitting->Fitted.Raise("Tune");
    }
    // Each manager is optional and is passed over when no template is registered for it. They are
    // made as children of the car.
    for (const char* manager :
         {"DisposableManagers/CarMonitor", "DisposableManagers/CarControl", "DisposableManagers/CarMoveMonitor"})
        if (Platform::Resources::HasTemplate(manager))
            if (auto prototype = Platform::Resources::LoadTemplate(manager)) Platform::SceneObject::Instantiate(*prototype, car);
    // A multiplayer skin profile takes precedence over the saved one and is applied even if the
    // skin name has not changed. Otherwise the player's own record is used, without forcing.
    if (profile.MultiplayerSkinProfile) SkinFactory::ChangeSkin(*car, skin, profile.MultiplayerSkinProfile, true);
    else SkinFactory::ChangeSkin(*car, skin, RetrieveUserSkinProfile(profile, skin), false);
    EngineFactory::ChangeCarEngine(car, profile._strEngineName().value_or(""), profile.GetEngineUpgradeLevel(),
                                   profile.IsEngineBlown());
    return car;
}

// Returns false only when the car lacks its kit car or its fitting. An unknown alloy or tyre is
// logged by the tyre factory and does not change the result.
bool CarFactory::SetupCarWheels(Platform::SceneObject& car, const std::shared_ptr<AlloyProfile>& front,
                                const std::shared_ptr<TireProfile>& tyre, const std::shared_ptr<AlloyProfile>& rear) {
    if (!car.GetComponent<Ruvex::RUVEXCar>() || !FittingOf(car)) {
        Log::Error("[CarFactory] Car Base Does not contain key component car wheel manager");
        return false;
    }
    const std::string frontName = front ? front->_strAlloyName() : std::string();
    auto frontColour = front ? front->GetColorProfile() : nullptr;
    // The rear goes first because both calls write the fitting's one AlloyWeight: the front rim's
    // weight is meant to stand at the end. Each call touches only its own axle's name and colour.
    if (rear) {
        TireFactory::SetAlloy(car, rear->_strAlloyName(), rear->GetColorProfile(), true, false);
        TireFactory::SetAlloy(car, frontName, frontColour, false, true);
    } else {
        // One call for both axles clears the rear name, which marks the car as having the same rim
        // all round.
        TireFactory::SetAlloy(car, frontName, frontColour, true, true);
    }
    // With no tyre profile the name is empty, and SetTyre then sets only the smoke colour, here to
    // none.
    TireFactory::SetTyre(car, tyre ? tyre->_strTireName().value_or("") : std::string(), tyre ? tyre->GetColorProfile() : nullptr);
    return true;
}

void CarFactory::CreatePlates(Platform::SceneObject* car, CarProfile* profile) {
    if (!car || !profile) {
        Log::Error("[CarFactory] [Custom Plates] failed to create plates for " + std::string(car ? car->Name() : "none") +
                   " or profile " + (profile ? profile->_strGivenCarName.value_or("") : std::string("none")));
        return;
    }
    // A plate set to override comes first; the player's saved plates are searched only without
    // one.
    std::shared_ptr<CustomPlateInfo> plate = profile->m_overridePlate;
    if (!plate)
        if (const auto& live = ProfileSave::Live(); live && live->PlayerPlates) {
            plate = live->PlayerPlates->GetPlate(profile->CustomPlateID);
            // The storage may answer with another plate than the one asked for. The profile then
            // takes over that plate's id, so that the next lookup finds it directly.
            if (plate && plate->ID != profile->CustomPlateID) {
                Log::Warning("[CarFactory] CarFactory.GetCar got passed a CarProfile with a nonexistent CustomPlateID and "
                             "had to be reverted to default");
                profile->CustomPlateID = plate->ID;
            }
        }
    // The plates subsystem draws and mounts it; the car carries the record.
    if (CarFitting* fitting = FittingOf(*car)) {
        // The car gets its own copy, so later edits to the stored plate do not change a car
        // already built. With no plate the record is null, and the event is still raised.
        fitting->Plate = plate ? plate->Clone() : nullptr;
        fitting->Fitted.Raise("Plates");
    }
}

void CarFactory::CreatePlatesFromSerialized(Platform::SceneObject* car, std::span<const uint8_t> plateBytes) {
    if (!car) {
        Log::Error("[CarFactory] [Custom Plates] failed to create plates for none");
        return;
    }
    // The record comes as bytes rather than from the save, so neither a profile nor the player's
    // plates are consulted. If it cannot be read, the car's plate becomes null and listeners are
    // still told. No copy is needed, as the new record has no other owner.
    auto plate = CustomPlateInfo::Deserialize(plateBytes);
    if (!plate) Log::Warning("[CarFactory] [Custom Plates] the plate record could not be read; the default plate is used");
    if (CarFitting* fitting = FittingOf(*car)) {
        fitting->Plate = plate;
        fitting->Fitted.Raise("Plates");
    }
}

// Swaps the plate on a car that is already built. A null plate clears the record, and a null car
// is ignored without a log line.
void CarFactory::ReplacePlates(Platform::SceneObject* car, const std::shared_ptr<CustomPlateInfo>& plate) {
    if (!car) return;
    if (CarFitting* fitting = FittingOf(*car)) {
        fitting->Plate = plate ? plate->Clone() : nullptr;
        fitting->Fitted.Raise("Plates");
    }
}

std::shared_ptr<PlayerManager::Player> CarFactory::GetCar(const std::shared_ptr<CarProfile>& profile) {
    if (!profile) return nullptr;
    // Refused before anything is built: an eleventh car would otherwise be left in the scene
    // with no slot and its managers running.
    if (!PlayerManager::HasFreeSlot()) {
        Log::Error("[PlayerManager] We have too many players! stop now!");
        return nullptr;
    }
    // A missing chassis name becomes an empty one, which GetCarBase turns down, so it ends in the
    // error below.
    Platform::SceneObject* car =
        SetupCarBody(profile->_strCarChassisName().value_or(""), profile->_strCarChassisSkin().value_or(""), *profile);
    if (!car) {
        Log::Error("[CarFactory] Car Base initalisation Failed");
        return nullptr;
    }
    auto front = profile->GetAlloyProfile(profile->_strCarAlloyMesh().value_or(""));
    std::shared_ptr<AlloyProfile> rear;
    // An id of -1 stands for no separate rear alloy. If an id is set but the profile has no
    // matching alloy, rear stays null and SetupCarWheels puts the front rim on both axles.
    if (profile->EquippedRearAlloyFactoryID != -1) {
        rear = profile->GetAlloyProfile(profile->_strCarRearAlloyMesh().value_or(""));
        Log::Info("[CarFactory] setting up car wheels with rear alloys changed");
    }
    if (!SetupCarWheels(*car, front, profile->GetActiveTireProfile(), rear)) return nullptr;
    CreatePlates(car, profile.get());
    // Adding can fail even after the check for a free slot. The finished car is then destroyed, so
    // that it does not stay in the scene without a player.
    auto player = PlayerManager::AddPlayer(car);
    if (!player) {
        Platform::SceneObject::Destroy(car);
        return nullptr;
    }
    // Shared with the caller rather than copied, so player and caller see the same profile.
    player->carProfileRef = profile;
    return player;
}

// ---- Skin factory ----

const SkinAsset* SkinFactory::GetCarSkin(std::string_view name) {
    auto* factory = Instance();
    return factory ? factory->BlockingGetCarSkin(name) : nullptr;
}

const SkinAsset* SkinFactory::BlockingGetCarSkin(std::string_view name) const {
    // An empty name asks for the default skin. An unknown name does not fall back to it but gives
    // null and a warning.
    const SkinAsset* skin = Get(name.empty() ? std::string_view(_pfaDefaultSkin) : name);
    if (!skin) Log::Warning("[SkinFactory] skin " + std::string(name) + " was not found");
    return skin;
}

bool SkinFactory::ChangeSkin(Platform::SceneObject& car, const std::string& name, std::shared_ptr<SkinProfile> profile,
                             bool forceColourUpdate) {
    CarFitting* fitting = FittingOf(car);
    if (!fitting) {
        Log::Error("[SkinFactory] Skin Unpacker Not Attached To Car Setup");
        return false;
    }
    // The same skin is not applied twice unless the colours are forced. In that case the new
    // profile is dropped and no event is raised, yet the call counts as a success. An empty name
    // never takes this way out, since it stands for the default skin.
    if (!forceColourUpdate && name == fitting->SkinName && !name.empty()) return true;
    // Looked up before the fitting is touched, so an unknown skin leaves the old one in place.
    const SkinAsset* skin = GetCarSkin(name);
    if (!skin) return false;
    fitting->SkinName = name;
    fitting->SkinProfileRef = std::move(profile);
    fitting->SkinWeight = skin->SkinWeight;
    fitting->Fitted.Raise("Skin");
    return true;
}

// ---- Engine factory ----

bool EngineFactory::ChangeCarEngine(Platform::SceneObject* car, const std::string& name, float u, bool blown) {
    // The static entry: it only finds the factory and passes the call on, so the checks on the car
    // and the engine are made in SetEngineOnCar.
    auto* factory = Instance();
    if (!factory) {
        Log::Error("[EngineFactory] Engine Factory Not Set Up");
        return false;
    }
    return factory->SetEngineOnCar(car, name, u, blown);
}

// Checks the car, its fitting, the kit car and the engine before it writes anything, so a refusal
// leaves the old engine as it was. After that it returns true, whatever the single steps report.
bool EngineFactory::SetEngineOnCar(Platform::SceneObject* car, const std::string& name, float u, bool blown) {
    if (!car) {
        Log::Error("[EngineFactory] Car object not passed to engine factory");
        return false;
    }
    CarFitting* fitting = FittingOf(*car);
    if (!fitting) {
        Log::Error("[EngineFactory] Car chassis not pased to engine factory");
        return false;
    }
    auto* kit = car->GetComponentInChildren<Ruvex::RUVEXCar>(true);
    if (!kit) {
        Log::Error("[EngineFactory] Ruvex Car Component not pased to engine factory");
        return false;
    }
    const EngineAsset* engine = Get(name);
    if (!engine || name.empty()) {
        Log::Error("[EngineFactory] Engine called " + name + " Does not exist on this factory");
        return false;
    }
    fitting->BonnetIndex = engine->_iBonnetIndex;
    fitting->EngineName = name;
    fitting->_fEngineUpgradePercent = u;
    fitting->_bIsEngineBlown = blown;
    // u is the point at which the engine's curves are read, here for the weight and below for
    // sound, performance, smoke and heat. The same value throughout keeps them in step.
    fitting->EngineWeight = engine->GetWeight(u);
    // Each step reports its own failure; none stops the others.
    SetEngineSoundsRev(car, engine, u);
    SetCarPerformence(kit, engine, u);
    SetEngineSmokeMultiplyer(car, engine->_sacSmokeDensityMultiplyer.Evaluate(u));
    SetEngineBlownState(car, blown);
    fitting->engineHeatDissipationMultiplier = engine->_sacEngineHeatLoss.Evaluate(u);
    fitting->engineHeatMultiplier = engine->_sacEngienHeatGain.Evaluate(u);
    // Raised once and last, so that a listener finds the sound, smoke, blown state and heat of the
    // new engine together. The setters above raise nothing themselves.
    fitting->Fitted.Raise("Engine");
    return true;
}

const EngineAsset* EngineFactory::GetEngineData(std::string_view name) {
    auto* factory = Instance();
    if (!factory) {
        Log::Error("[EngineFactory] Engien factory not set up unable to get engine data");
        return nullptr;
    }
    return factory->GetEngineDataComp(name);
}

// Unlike SetEngineOnCar this only reads. An empty name is treated as unknown without a search, and
// both cases give null and an error in the log.
const EngineAsset* EngineFactory::GetEngineDataComp(std::string_view name) const {
    const EngineAsset* engine = name.empty() ? nullptr : Get(name);
    if (!engine) Log::Error("[EngineFactory] Engine called " + std::string(name) + " Does not exist on this factory");
    return engine;
}

// Plays nothing itself: it leaves pitch, volume and model name on the fitting. Called on its own
// it raises no event, so listeners are not told of the change.
bool EngineFactory::SetEngineSoundsRev(Platform::SceneObject* car, const EngineAsset* engine, float u) {
    CarFitting* fitting = car ? FittingOf(*car) : nullptr;
    if (!fitting) {
        Log::Error("[EngineFactory] Ruvex Component not passed to engine sound setter");
        return false;
    }
    if (!engine) {
        Log::Error("[EngineFactory] Engine was not found on this object");
        return false;
    }
    fitting->EnginePitch = engine->_sacPitch.Evaluate(u);
    fitting->EngineVolume = engine->_sacEngineVolume.Evaluate(u);
    fitting->EngineModelName = engine->_strRevSoundName;
    return true;
}

bool EngineFactory::SetEngineSmokeMultiplyer(Platform::SceneObject* car, float multiplier) {
    CarFitting* fitting = car ? FittingOf(*car) : nullptr;
    if (!fitting) {
        Log::Error("[EngineFactory] null car amanager passed unable to change the car smoke emit multiplyers");
        return false;
    }
    fitting->_fEngineSmokeEmitMultiplyer = multiplier;
    return true;
}

bool EngineFactory::SetEngineBlownState(Platform::SceneObject* car, bool blown) {
    CarFitting* fitting = car ? FittingOf(*car) : nullptr;
    if (!fitting) return false;
    // Overwrites whatever state the fitting had, so fitting an engine that is not blown sets the
    // car back to Running.
    fitting->engineState = blown ? EngineState::BlownGarage : EngineState::Running;
    return true;
}

// Takes over only the fields listed, so any other field of the metadata keeps its value. A new
// field that should follow the engine has to be added here.
void EngineMetadata::CopyFrom(const EngineAsset& engine) {
    _fRep = engine._fRep;
    _fHighPerfMaxRev = engine._fHighPerfMaxRev;
    _fLowPerfMaxRev = engine._fLowPerfMaxRev;
    _fHighPerfMaxTorque = engine._fHighPerfMaxTorque;
    _fLowPerfMaxTorque = engine._fLowPerfMaxTorque;
    _bRevLimiter = engine._bRevLimiter;
    _sacEngineWeight = engine._sacEngineWeight;
    _sacEngineHeatLoss = engine._sacEngineHeatLoss;
}

bool EngineFactory::SetCarPerformence(Ruvex::Car* car, const EngineAsset* engine, float u) {
    if (!car) {
        Log::Error("[EngineFactory] Ruvex Component not passed to the engine performence setter");
        return false;
    }
    if (!engine) {
        Log::Error("[EngineFactory] Engine not found on this engine factory");
        return false;
    }
    Ruvex::CarDesc desc;
    // Starts from the car's present description, so whatever the engine does not set, such as the
    // body or the wheels, keeps its value when the whole is written back.
    car->GetCarDesc(desc);
    desc.engine.cutRPM = engine->_fCutoffRev;
    desc.engine.idleRPM = engine->_fIdleRev;
    desc.engine.turboCharged = engine->_bHasTurbo;
    desc.engine.turboPressure = engine->GetTurboPressure(u);
    desc.engine.inertiaRatio = engine->GetEngineInertia(u);
    desc.transmission.clutchMaxTorque = engine->_fClutchTorque;
    const float revs = engine->GetMaxRevs(u);
    // Cleared first, since the loop appends; otherwise the old engine's curve would stay in front
    // of the new one.
    desc.engine.torqueCurveSamples.clear();
    for (int i = 0; i < kTorqueSamples; ++i) {
        // The samples are evenly spaced and start one step above zero, so the last one falls on
        // the maximum revs. With 8000 revs the halfway sample lies at 4000 rpm and takes the
        // torque at fraction 0.5.
        const float rpm = revs * static_cast<float>(i + 1) / kTorqueSamples;
        // With no revs the fraction is held at 0, so each sample has the torque of the curve's
        // start at 0 rpm.
        const float x = revs > 0.0f ? static_cast<float>(i + 1) / kTorqueSamples : 0.0f;
        desc.engine.torqueCurveSamples.push_back(std::make_shared<Ruvex::TorqueCurveSample>(engine->GetTorqueAtFraction(x, u), rpm));
    }
    car->SetCarDesc(desc, true);
    return true;
}

// ---- Tyre factory ----

bool TireFactory::SetAlloy(Platform::SceneObject& car, const std::string& name, std::shared_ptr<ColorProfile> colour,
                           bool rear, bool front) {
    auto* factory = Instance();
    CarFitting* fitting = FittingOf(car);
    if (!factory || !fitting) {
        Log::Error("[TireFactory] Tire factory not set up");
        return false;
    }
    // The alloy is looked up before anything is written, so an unknown name leaves the rims as
    // they are and raises no event.
    const AlloyAsset* alloy = factory->GetAlloyData(name);
    if (!alloy) {
        Log::Error("[CarWheelManager] Alloy Called " + name + " Does not exist in tire factory");
        return false;
    }
    // Front alone leaves the rear as it was, and rear alone leaves the front. An empty rear name
    // means the front rim is used at the back too.
    if (front) {
        fitting->FrontAlloyName = name;
        fitting->FrontAlloyColour = colour;
        if (rear) fitting->RearAlloyName.clear(); // one rim on all four wheels
    } else if (rear) {
        fitting->RearAlloyName = name;
        fitting->RearAlloyColour = colour;
    }
    // One value for the car, not one for each axle, so the last successful call decides it.
    fitting->AlloyWeight = alloy->_fAlloyWeight;
    fitting->Fitted.Raise("Alloy");
    return true;
}

bool TireFactory::SetTyre(Platform::SceneObject& car, const std::string& name, std::shared_ptr<ColorProfile> smokeColour) {
    CarFitting* fitting = FittingOf(car);
    auto* kit = car.GetComponent<Ruvex::RUVEXCar>();
    if (!fitting || !kit) {
        Log::Error("[CarWheelManager] car wheels not added to wheel manager");
        return false;
    }
    // Set before the name is checked, so a call without a tyre name can change the smoke colour
    // alone. Such a call succeeds but raises no event.
    fitting->SmokeColour = smokeColour;
    if (name.empty()) return true;
    const ChassisAsset* chassis = CarFactory::Instance() ? CarFactory::Instance()->Get(fitting->ChassisName) : nullptr;
    // An unknown chassis gives null constraints. The rubber then only has to exist for the call to
    // succeed, and the car's tyre sizes stay as they are.
    const bool applied = ChangeTireRubberProperties(name, kit, chassis ? &chassis->_whcFrontWheelConstraints : nullptr,
                                                    chassis ? &chassis->_whcRearWheelConstraints : nullptr, fitting);
    // The name is recorded only on success, while the event goes out either way.
    if (applied) fitting->TireRubber = name;
    fitting->Fitted.Raise("Tyre");
    return applied;
}

bool TireFactory::ChangeTireRubberProperties(const std::string& name, Ruvex::Car* car, const WheelConstraints* front,
                                             const WheelConstraints* rear, CarFitting* fitting) {
    auto* factory = Instance();
    const RubberAsset* rubber = factory ? factory->GetRubberData(name) : nullptr;
    if (!rubber) {
        Log::Error("[TireFactory] Rubber " + name + " Not Found in theis Tire Factory");
        return false;
    }
    // Without constraints or a car there is nothing to work the sizes out from. The name was
    // found, so this counts as success, though neither the car nor the fitting has been changed.
    if (!front || !rear || !car) return true;
    // The size depends on the rubber and on what the chassis allows at that axle, so front and
    // rear are worked out separately and the same rubber can give different sizes on two cars.
    const TyreSize f = ComputeTyreSize(rubber->Front, *front);
    const TyreSize r = ComputeTyreSize(rubber->Rear, *rear);
    car->frontTyreDiscDiam(f.RimDiameter);
    car->frontTyreProfile(f.Profile);
    car->frontTyreWidth(f.Width);
    // Wheels 0 and 1 are the front pair, 2 and 3 the rear, in the order of kWheelNames. A wheel
    // the car lacks is skipped, and wheels beyond the fourth keep their pressure.
    for (int i = 0; i < 2; ++i)
        if (auto* wheel = car->GetWheel(i)) wheel->tyrePressure(rubber->Front.Pressure);
    car->rearTyreDiscDiam(r.RimDiameter);
    car->rearTyreProfile(r.Profile);
    car->rearTyreWidth(r.Width);
    for (int i = 2; i < 4; ++i)
        if (auto* wheel = car->GetWheel(i)) wheel->tyrePressure(rubber->Rear.Pressure);
    car->rearTyreType(rubber->Rear.Type);
    car->frontTyreType(rubber->Front.Type);
    // By now the car already has its new tyres. False here means only that friction, wear, weight
    // and smoke could not be recorded.
    if (!fitting) {
        Log::Warning("[TireFactory] No CarWheelManager found!");
        return false;
    }
    fitting->RoadFriction = rubber->_fTireFriction;
    fitting->RoadStaticFriction = rubber->_fStaticFriction;
    fitting->tyreWearRate = rubber->_fTireWearRate;
    fitting->TireWeight = rubber->Front.Weight + rubber->Rear.Weight;
    fitting->_fScoreSmokeEmitRate = rubber->_fTireSmokeRate;
    fitting->_sacTireSlipScoreMultiplyer = rubber->_sacScoreMultiplyerAtTireSlip;
    return true;
}
