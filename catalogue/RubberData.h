#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "catalogue/WheelConstraints.h"
#include "core/ScaledAnimationCurve.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "profile/ColorProfile.h"
#include "vehicle/TyreModel.h"

namespace Platform {
class Material;
}
struct RubberAsset;

enum class BrakeRotorSize : int { Stock = 0, Medium = 1, Large = 2, ExtraLarge = 3 };

// A tyre compound and its size: grip, wear and smoke for the road and the score, and per axle
// the size as fractions of the chassis' ranges (`WheelConstraints`), which turn into the kit
// car's rim diameter, tyre profile and width.
class RubberData : public Platform::Component {
public:
    PLATFORM_CLONEABLE(RubberData)
    RubberData() = default;
    RubberData(const RubberData&) = default;

    // The kit tyre of one axle: rim (disc) diameter in inches, sidewall height in percent of
    // the width, width in millimetres.
    struct TireValues {
        float discDiameter = 0.0f;
        float profile = 0.0f;
        float width = 0.0f;
    };

    std::shared_ptr<Platform::Material> _matTireRubber;
    float _fDonutAssistForce = 0.0f;
    BrakeRotorSize _brsBreakRotorSize = BrakeRotorSize::Stock;
    float _fTireWearRate = 0.0f;
    float _fTireFriction = 1.0f;
    float _fStaticFriction = 1.0f;
    float _fTireSmokeRate = 0.0f;
    float _fTireFrictionStatistic = 0.0f;
    float _fRep = 0.0f;
    std::optional<ScaledAnimationCurve> _sacScoreMultiplyerAtTireSlip;
    float _fFrontTireWidthPercent = 0.0f, _fFrontTireDiameterPercent = 0.0f, _fFrontAlloyRubberRatio = 0.0f;
    float _fFrontTirePressure = 50000.0f;
    Ruvex::TyreType _tytFrontTyreType = Ruvex::TyreType::Sport;
    float _fFrontTireWeight = 0.0f;
    float _fRearTireWidthPercent = 0.0f, _fRearTireDiameterPercent = 0.0f, _fRearAlloyRubberRatio = 0.0f;
    float _fRearTirePressure = 50000.0f;
    Ruvex::TyreType _tytRearTyreType = Ruvex::TyreType::Sport;
    float _fRearTireWeight = 0.0f;
    // Tyre-smoke emitter templates per wheel position (front left, front right, rear left, rear right).
    std::vector<Platform::Ref<Platform::Component>> _wseFLSmokeEmitters, _wseFRSmokeEmitters, _wseRLSmokeEmitters,
        _wseRRSmokeEmitters;
    bool UserDefinableColor = false;
    std::shared_ptr<ColorProfile> DefaultColorProfile =
        std::make_shared<ColorProfile>(FinishType::Gloss, HSBColor{0.0f, 0.0f, 0.0f, 1.0f});

    // The size inputs clamped to 0..1: diameter D = min + d x (max - min); disc = D (1 - r);
    // width within the range the curve allows at d; profile = sidewall over width.
    static TireValues CalculateTireValues(const WheelConstraints& constraints, float sizePercent, float widthPercent,
                                          float alloyRubberRatio);
    TireValues GetTireValues(const WheelConstraints& constraints, bool bIsFront) const;
    float GetAlloyDiameter(const WheelConstraints& constraints, bool bIsFront) const;
    float GetRubberProfile(const WheelConstraints& constraints, bool bIsFront) const;
    float GetTireWidth(const WheelConstraints& constraints, bool bIsFront) const;

    // The content entry's values.
    void Fill(const RubberAsset& asset);

    void RemapReferences(const Platform::CloneMap& map) override;
};
