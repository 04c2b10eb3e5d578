#pragma once

#include "catalogue/PlayerManager.h"
#include "catalogue/RubberData.h"
#include "catalogue/WheelParts.h"
#include "core/ScaledAnimationCurve.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "profile/ColorProfile.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace Platform {
class MeshRenderer;
class SceneObject;
} // namespace Platform
class CarBrakeCaliper;
class CarBrakeRotor;
class RUVEXTyreSound;
namespace Ruvex {
class RUVEXCar;
class RUVEXWheelMorph;
class RUVEXWheelSkidmark;
class RUVEXWheelSmoke;
} // namespace Ruvex

// The car's four wheels (front left, front right, rear left, rear right: its direct children
// with a wheel morph, in child order, else the kit car's wheel objects) with their parts, and the equipment fitted to them: rims
// and their colours, the tyre rubber and its smoke colour, the brake-rotor size. It carries the
// tyre compound's numbers that scoring and wear read, and the rim and tyre weights.
class CarWheelManager : public Platform::Component, public IPlayerComponent, public IAlloyWeightHolder {
public:
    PLATFORM_CLONEABLE(CarWheelManager)
    CarWheelManager() = default;
    CarWheelManager(const CarWheelManager& other);

    Platform::Ref<Ruvex::RUVEXCar> _cxcParentCar;
    Platform::Ref<Platform::Component> carMoniter;
    BrakeRotorSize brakeRotorSize = BrakeRotorSize::Stock;
    bool rotorInstantSizeChange = true;
    float _fFrontCaliperRotationOffset = 0.0f, _fBackCaliperRotationOffset = 0.0f;
    float tyreWearRate = 0.05f;
    std::array<Platform::Ref<Platform::SceneObject>, 4> _objWheels;
    std::array<Platform::Ref<Platform::Component>, 4> _wsmWheelSmokeManager;
    float _fScoreSmokeEmitRate = 0.0f;
    ScaledAnimationCurve _sacTireSlipScoreMultiplyer;
    float _fSmokeOutput = 0.0f;
    std::string temp; // the front alloy asked for
    std::string _strOldAlloyName;
    std::string _strRearAlloyName, _strOldRearAlloyName;
    std::shared_ptr<ColorProfile> _AlloyColorProfile, _OldAlloyColorProfile;
    std::shared_ptr<ColorProfile> _RearAlloyColorProfile, _OldRearAlloyColorProfile;
    std::shared_ptr<ColorProfile> smokeColorProfile, oldSmokeColorProfile;
    std::string _strTireRubber, _strOldTireRubber;
    std::array<Platform::Ref<Platform::MeshRenderer>, 4> meshRenderer;
    std::array<Platform::Ref<CarBrakeCaliper>, 4> brakeCalipers;
    std::array<Platform::Ref<CarBrakeRotor>, 4> brakeRotors;
    std::array<Platform::Ref<Ruvex::RUVEXWheelMorph>, 4> wheelMorphs;
    std::array<Platform::Ref<Ruvex::RUVEXWheelSkidmark>, 4> wheelSkidmark;
    std::array<Platform::Ref<Ruvex::RUVEXWheelSmoke>, 4> wheelSmoke;
    std::array<Platform::Ref<RUVEXTyreSound>, 4> wheelSound;
    BrakeRotorSize oldBrakeRotorSize = BrakeRotorSize::Stock;
    bool wheelPartsCollected = false;
    float _fEngineSmokeEmitMultiplyer = 0.0f;
    float _fAlloyWeight = 0.0f, _fTireWeight = 0.0f;

    const std::string& _strAlloyName() const { return temp; }
    void _strAlloyName(const std::string& name) { temp = name; }

    void CollectWheelParts();
    // Number of wheel objects found (4 on a complete car).
    int WheelCount() const;

    float AlloyWeight() const { return _fAlloyWeight; }
    void AlloyWeight(float value) override;
    float TireWeight() const { return _fTireWeight; }
    void TireWeight(float value);
    BrakeRotorSize GetBrakeRotorSize() const { return brakeRotorSize; }
    // Applies a new size to the rotors (and places the calipers) when it differs.
    void SetBrakeRotorSize(BrakeRotorSize value);
    // Every rotor to the car's size (at once or animated as set), every caliper to its offset.
    void SetRotorSize();
    void EnableWheelSound(bool enable) { EnableWheelSound(enable, true, true); }
    // Switches the four tyre sounds; when switching on, their skid and roll first.
    void EnableWheelSound(bool enable, bool enableSkid, bool enableRoll);

    void EnableWheelSmoke(bool enable);
    void EnableWheelSkidmark(bool enable);
    float GetSmokeEmitMultiplyer() const { return _fEngineSmokeEmitMultiplyer; }
    void SetSmokeEmitMultiplyer(float value) { _fEngineSmokeEmitMultiplyer = value; }
    float SmokeScoreMultiplyer() const { return _fScoreSmokeEmitRate; }

    // Fits a rim through the tyre factory: front wheels when setFront, rear ones when setRear,
    // and records it as asked for and applied. False (nothing changed) without four wheels or
    // for a rim the factory does not hold.
    bool SetAlloy(const std::string& strAlloyName, std::shared_ptr<ColorProfile> colorProfile, bool setRear, bool setFront);
    // Recolours the rims' material: wheels 0-1 for front, 2-3 for rear.
    void SetAlloyColorProfile(const std::string& alloyName, const std::shared_ptr<ColorProfile>& alloyColorProfile, bool front,
                              bool rear);
    // Fits a tyre rubber (material, kit tyre sizes, grip and wear, smoke) with its smoke colour;
    // an empty name keeps the rubber and stores the colour only. False without four wheels or
    // for a rubber the factory does not hold (the fitted rubber stays).
    bool SetTyre(const std::string& strRubberName, std::shared_ptr<ColorProfile> smokeColour);
    // Rim heat x the rubber's score curve at the widest wheel spin of the smoke managers x
    // _fSmokeOutput; 0 without a curve.
    float UpdateScoreMultiplyerAmount() const;

    PlayerRole PlayerComponentRole() const override { return PlayerRole::CarWheelManager; }

    void OnCreate() override;
    void OnUpdate() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    void WeightChanged(const char* message);
    // Logs and gives false unless the four wheel objects are there.
    bool HasAllWheels() const;
    // The per-frame check: applies what a writer (the garage) asked for since the last apply.
    void ApplyRequested();
};
