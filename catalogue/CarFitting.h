#pragma once

#include <memory>
#include <string>

#include "core/ScaledAnimationCurve.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "profile/CarProfileTuneData.h"
#include "profile/ColorProfile.h"
#include "profile/PartProfiles.h"
#include "profile/PlayerPlateStorage.h"

// Running, blown on the road, or blown and parked in the garage.
enum class EngineState : int32_t { Running = 0, Blown = 1, BlownGarage = 2 };

// What the factories fitted to a built car, on the car's root object next to the kit car. The
// kit car itself (engine curve, gearing, tyre sizes, pressures and compounds) is written
// directly; everything the car's own components show or simulate (engine model and sound,
// skin, rims, tyre rubber and smoke, weights, heat, plates) is kept here for them to apply.
// After each fitting step the factories raise Fitted with the step's name ("Engine", "Skin",
// "Alloy", "Tyre", "Plates", "Tune"), so those components can refresh at once.
class CarFitting : public Platform::Component {
public:
    CarFitting() = default;
    CarFitting(const CarFitting&) = default;
    PLATFORM_CLONEABLE(CarFitting)

    std::string ChassisName;

    // Engine (engine factory).
    std::string EngineName;
    int32_t BonnetIndex = 0;
    float _fEngineUpgradePercent = 0.0f;
    bool _bIsEngineBlown = false;
    float EngineWeight = 0.0f;
    std::string EngineModelName; // the engine-sound model
    float EnginePitch = 1.0f;
    float EngineVolume = 1.0f;
    float _fEngineSmokeEmitMultiplyer = 1.0f;
    float engineHeatDissipationMultiplier = 1.0f;
    float engineHeatMultiplier = 1.0f;
    EngineState engineState = EngineState::Running;

    // Skin (skin factory).
    std::string SkinName;
    std::shared_ptr<SkinProfile> SkinProfileRef;
    float SkinWeight = 0.0f;

    // Rims and tyres (tyre factory). An empty rear rim means the front rim on all four wheels.
    std::string FrontAlloyName, RearAlloyName;
    std::shared_ptr<ColorProfile> FrontAlloyColour, RearAlloyColour;
    float AlloyWeight = 0.0f;
    std::string TireRubber;
    std::shared_ptr<ColorProfile> SmokeColour;
    float tyreWearRate = 0.0f;
    float TireWeight = 0.0f;
    float _fScoreSmokeEmitRate = 0.0f;
    ScaledAnimationCurve _sacTireSlipScoreMultiplyer{1.0f, 1.0f};
    float RoadFriction = 1.0f, RoadStaticFriction = 1.0f;

    // Tune data and plate of the profile the car was built from.
    std::shared_ptr<CarProfileTuneData> _setTuneData;
    std::shared_ptr<CustomPlateInfo> Plate;

    Platform::Event<const std::string&> Fitted;
};
