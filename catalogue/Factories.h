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
class SceneObject;
}
namespace Ruvex {
class Car;
}
class CarProfile;
class CustomPlateInfo;
class CarFitting;

class CarFactory : public PartFactory<CarFactory, ChassisAsset> {
public:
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
    // The skin of that name ("" the default skin); none without a factory or skin.
    static const SkinAsset* GetCarSkin(std::string_view name);
    // Puts the skin and its colour on the car; true when nothing needed changing.
    static bool ChangeSkin(Platform::SceneObject& car, const std::string& name, std::shared_ptr<SkinProfile> profile,
                           bool forceColourUpdate);

protected:
    const char* LogTag() const override { return "[SkinFactory] "; }
};

class EngineFactory : public PartFactory<EngineFactory, EngineAsset> {
public:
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

    // "" asks for the default rim or rubber; a miss is logged.
    const AlloyAsset* GetAlloyData(std::string_view name) const;
    const RubberAsset* GetRubberData(std::string_view name) const;
    // "" asks whether a default rim is set.
    bool ContainsAlloy(std::string_view name) const;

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
};
