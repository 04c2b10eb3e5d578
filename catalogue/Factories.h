#pragma once

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "catalogue/CurrentInstance.h"
#include "catalogue/PartAssets.h"
#include "catalogue/PlayerManager.h"
#include "platform/engine/Ref.h"
#include "catalogue/TemplateResourceManager.h"
#include "profile/PartProfiles.h"

// The factories as far as the profile reads them: their id maps and the catalogue data of each
// part. One instance of each kind is current; the first to register stays.
template <class Derived, class Data>
class PartFactory : public TemplateResourceManager, public CurrentInstance<Derived> {
public:
    std::map<std::string, Data, std::less<>> Parts;

    // The part of that name; "" asks for the default part when one is set.
    const Data* Get(std::string_view name) const {
        auto it = Parts.find(name.empty() ? std::string_view(DefaultPart) : name);
        return it == Parts.end() ? nullptr : &it->second;
    }
    bool HasResource(std::string_view name) const { return Get(name) != nullptr; }
    std::string DefaultPart;
};

namespace Platform {
class Material;
class Mesh;
class SceneObject;
class Texture;
}
namespace Ruvex {
class Car;
}
class IWheelSmokeSlot;
class CarProfile;
class CustomPlateInfo;
class CarFitting;

class CarFactory : public PartFactory<CarFactory, ChassisAsset> {
public:
    static CarFactory* CarFactoryInstance() { return Instance(); }
    // Builds a driveable car from the profile and registers it in the players list; none (with
    // the body destroyed) when the players list is full or the body cannot be built.
    std::shared_ptr<PlayerManager::Player> GetCar(const std::shared_ptr<CarProfile>& profile);
    // The body with its managers, tune data, skin and engine; none without a chassis.
    Platform::SceneObject* SetupCarBody(const std::string& chassis, const std::string& skin, CarProfile& profile);
    bool SetupCarWheels(Platform::SceneObject& car, const std::shared_ptr<AlloyProfile>& front,
                        const std::shared_ptr<TireProfile>& tyre, const std::shared_ptr<AlloyProfile>& rear);
    void CreatePlates(Platform::SceneObject* car, CarProfile* profile);
    // As CreatePlates, with the plate read from its byte record; an unreadable record gives the
    // default plate.
    void CreatePlatesFromSerialized(Platform::SceneObject* car, std::span<const uint8_t> plateBytes);
    // The car's plates become plates of the record.
    void ReplacePlates(Platform::SceneObject* car, const std::shared_ptr<CustomPlateInfo>& plate);
    // A new copy of the chassis template; none for "" or an unknown chassis.
    Platform::SceneObject* GetCarBase(const std::string& chassis);
    // The chassis template itself (not a copy), for reading; none, logged, without a factory or
    // for an unknown chassis.
    static std::shared_ptr<Platform::SceneObject> GetCarChassisBase(const std::string& chassis);
    // The chassis' resource path, and its template registered in the running engine on demand.
    static std::string ChassisTemplatePath(std::string_view chassis) { return "Cars/" + std::string(chassis); }
    void RegisterTemplates() const;
    std::shared_ptr<SkinProfile> RetrieveUserSkinProfile(const CarProfile& profile, const std::string& skinName) const;
    // Adds the driven car's own components (chassis, wheel manager, tuner, ...) to a chassis
    // template as it is built; the car's owner installs it at start-up.
    static inline std::function<void(const ChassisAsset&, Platform::SceneObject& root)> chassisParts;

protected:
    const char* LogTag() const override { return "[CarFactory] "; }
};

class SkinFactory : public PartFactory<SkinFactory, SkinAsset> {
public:
    static SkinFactory* SkinFactoryInstance() { return Instance(); }
    // The skin of that name, "" the default skin; none (logged) when there is no such skin.
    const SkinAsset* BlockingGetCarSkin(std::string_view name) const;
    // The skin of that name ("" the default skin); none without a factory or skin.
    static const SkinAsset* GetCarSkin(std::string_view name);
    // Puts the skin and its colour on the car; true when nothing needed changing.
    static bool ChangeSkin(Platform::SceneObject& car, const std::string& name, std::shared_ptr<SkinProfile> profile,
                           bool forceColourUpdate);

    std::string _pfaDefaultSkin; // the skin of an empty name; unset, an empty name finds none

protected:
    const char* LogTag() const override { return "[SkinFactory] "; }
};

class EngineFactory : public PartFactory<EngineFactory, EngineAsset> {
public:
    static EngineFactory* EngineFactoryInstance() { return Instance(); }
    // The engine's data; none, logged, without a factory or for an unknown engine.
    static const EngineAsset* GetEngineData(std::string_view name);
    const EngineAsset* GetEngineDataComp(std::string_view name) const;
    // The engine sound's pitch, volume and model at u on the car's fitting.
    static bool SetEngineSoundsRev(Platform::SceneObject* car, const EngineAsset* engine, float u);
    // The wheels' engine smoke multiplier.
    static bool SetEngineSmokeMultiplyer(Platform::SceneObject* car, float multiplier);
    // BlownGarage for a blown engine, Running otherwise; false without a built car.
    static bool SetEngineBlownState(Platform::SceneObject* car, bool blown);
    // Puts the engine on the car at upgrade level u: bonnet, weight, sound, performance,
    // smoke, blown state and heat. False (car unchanged) without a chassis, kit car or engine.
    static bool ChangeCarEngine(Platform::SceneObject* car, const std::string& name, float u, bool blown);
    bool SetEngineOnCar(Platform::SceneObject* car, const std::string& name, float u, bool blown);
    // The kit car's engine block, clutch and an eight-sample torque curve at u.
    static bool SetCarPerformence(Ruvex::Car* car, const EngineAsset* engine, float u);
    static constexpr int kTorqueSamples = 8;

protected:
    const char* LogTag() const override { return "[EngineFactory] "; }
};

// Rims and tyre rubbers share the tyre factory's id space.
class TireFactory : public TemplateResourceManager, public CurrentInstance<TireFactory> {
public:
    std::map<std::string, AlloyAsset, std::less<>> Alloys;
    std::map<std::string, RubberAsset, std::less<>> Rubbers;
    std::string _pfaDefaultAlloy, _pfaDefaultRubber;
    // Copied for a wheel that has no rim material yet; the rim colour goes in kAlloyTint.
    std::shared_ptr<Platform::Material> TemplateAlloyMaterial = MakeAlloyTemplate();
    static constexpr const char* kAlloyTint = "_Colour_Tint";
    // The grass spray thrown by each corner's wheel.
    GrassData _grdGrass{{WheelEmitterPaths::kGrassSet}, {WheelEmitterPaths::kGrassSet}, {WheelEmitterPaths::kGrassSet},
                        {WheelEmitterPaths::kGrassSet}};

    static TireFactory* TireFactoryInstance() { return Instance(); }

    // "" asks for the default rim or rubber; a miss is logged. A repeat of the last name asked
    // is answered from a one-entry cache (the wheel manager asks four times in a row).
    const AlloyAsset* GetAlloyData(std::string_view name) const;
    const RubberAsset* GetRubberData(std::string_view name) const;
    static const AlloyAsset* GetAlloy(std::string_view name);
    static const RubberAsset* GetRubber(std::string_view name);
    static std::shared_ptr<Platform::Material> GetRubberMaterial(std::string_view name);
    // The rim's mesh ("Models/Rims/<mesh>.gltf" when there is one, else a plain disc), made once.
    static std::shared_ptr<Platform::Mesh> GetAlloyMesh(std::string_view name);
    // "" asks whether a default rim is set.
    bool ContainsAlloy(std::string_view name) const;
    // The existing rim material (else a copy of the template) with the rim's texture and colour.
    std::shared_ptr<Platform::Material> GetNewAlloyMaterial(std::shared_ptr<Platform::Material> existing, const AlloyAsset& alloy,
                                                            const std::shared_ptr<ColorProfile>& colour) const;

    // On a wheel object with a mesh filter, a mesh renderer, a wheel morph and brake parts:
    // the rim's mesh, material slot 0 the rim material in the colour, the wheel manager's rim
    // weight.
    static bool ChangeWheelAlloy(Platform::SceneObject* wheel, const std::string& name, const std::shared_ptr<ColorProfile>& colour);
    bool ConvertExistingWheelToTargetWheel(Platform::SceneObject* wheel, const std::string& name,
                                           const std::shared_ptr<ColorProfile>& colour);
    // Recolours material slot 0 only; false, silently, without a factory.
    static bool ChangeWheelAlloyMaterial(Platform::SceneObject* wheel, const std::string& name,
                                         const std::shared_ptr<ColorProfile>& colour);
    bool ChangeWheelMaterial(Platform::SceneObject* wheel, const std::string& name, const std::shared_ptr<ColorProfile>& colour);
    // Material slot 1 becomes the rubber's material.
    static bool ChangeWheelRubberMaterial(Platform::SceneObject* wheel, const std::string& name);
    bool ChangeTireRubberMaterial(Platform::SceneObject* wheel, const std::string& name);
    static bool ChangeCarRubberPropertys(const std::string& name, Ruvex::Car* car, const WheelConstraints* front,
                                         const WheelConstraints* rear, CarFitting* fitting);
    // The rubber's smoke emitters and the grass spray of the wheel's corner, in the colour.
    static bool ChangeWheelSmoke(IWheelSmokeSlot* manager, const std::string& name, const std::shared_ptr<ColorProfile>& colour);
    bool AttachRubberSmokeEmittersToTire(IWheelSmokeSlot* manager, const std::string& name,
                                         const std::shared_ptr<ColorProfile>& colour);
    // A wheel model (on the given object or a new one): the rim's mesh with the rim material in
    // the colour and the rubber's material.
    static Platform::SceneObject* CreateWheelModel(const std::string& alloyName, const std::shared_ptr<ColorProfile>& colour,
                                                   const std::string& rubberName, Platform::SceneObject* wheel, bool brakeParts);

    // Fits a rim to the front and/or rear wheels with its colour.
    static bool SetAlloy(Platform::SceneObject& car, const std::string& name, std::shared_ptr<ColorProfile> colour,
                         bool rear, bool front);
    // The rubber's material, compound, sizes, pressures, grip, wear and smoke colour on the car.
    static bool SetTyre(Platform::SceneObject& car, const std::string& name, std::shared_ptr<ColorProfile> smokeColour);
    // Sizes, pressures and compounds on the kit car; grip and wear into the fitting.
    static bool ChangeTireRubberProperties(const std::string& name, Ruvex::Car* car, const WheelConstraints* front,
                                           const WheelConstraints* rear, CarFitting* fitting);

protected:
    const char* LogTag() const override { return "[TireFactory] "; }

private:
    static std::shared_ptr<Platform::Material> MakeAlloyTemplate();
    std::shared_ptr<Platform::Mesh> MeshOf(const AlloyAsset& alloy) const;
    std::shared_ptr<Platform::Texture> TextureOf(const AlloyAsset& alloy) const;
    mutable std::string _strLastAlloyDataAccessed;
    mutable const AlloyAsset* _lastAlloyDataAccess = nullptr;
    mutable std::string _strLastRubberDataAccess;
    mutable const RubberAsset* _rbdLastRubberDataAccess = nullptr;
    // Made on first use; the content's parts never change once loaded.
    mutable std::map<std::string, std::shared_ptr<Platform::Mesh>, std::less<>> m_alloyMeshes;
    mutable std::map<std::string, std::shared_ptr<Platform::Texture>, std::less<>> m_alloyTextures;
};

// The engine's figures on its resource node, so car statistics read them without the engine.
class EngineMetadata : public ResourceComponent {
public:
    float _fRep = 0, _fHighPerfMaxRev = 0, _fLowPerfMaxRev = 0, _fHighPerfMaxTorque = 0, _fLowPerfMaxTorque = 0;
    bool _bRevLimiter = false;
    ScaledAnimationCurve _sacEngineWeight, _sacEngineHeatLoss;
    void CopyFrom(const EngineAsset& engine);
};
