#pragma once

#include "core/ScaledAnimationCurve.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Curve.h"
#include "platform/math/Random.h"
#include "platform/math/Vec3.h"
#include "car/parts/CarSetup.h"
#include "catalogue/WheelParts.h"

#include <array>
#include <memory>
#include <vector>

class CarWheelManager;
class ColorProfile;
namespace Platform {
class ParticleSystem;
class SceneObject;
} // namespace Platform
namespace Ruvex {
class RUVEXMaterialDataProvider;
class RUVEXWheelAccessor;
} // namespace Ruvex

class WheelSmokeManager;
class WheelFlameManager;

// Base of the wheel emitters: where on the tyre it sits and the emission of one frame.
class WheelSmokeEmmitterBase : public Platform::Component {
public:
    WheelSmokeEmmitterBase() = default;
    WheelSmokeEmmitterBase(const WheelSmokeEmmitterBase&) = default;

    // x in half tyre widths (outward positive), y and z in tyre radii.
    Platform::Vec3 _vecDirectionOffsetPercent;

    virtual void EmmitParticles(WheelSmokeManager& manager) { (void)manager; }
};

// Tyre smoke of one emitter: slip, spin, the emitter's movement, the camera distance, the
// device quality and the engine's smoke multiplier make an emission rate, a density and a
// colour; particles go into its own particle system or one shared by the four wheels.
class BasicWheelSmoke : public WheelSmokeEmmitterBase {
public:
    PLATFORM_CLONEABLE(BasicWheelSmoke)
    BasicWheelSmoke();
    BasicWheelSmoke(const BasicWheelSmoke& other);
    ~BasicWheelSmoke() override;

    static std::vector<Platform::Ref<Platform::ParticleSystem>>& s_parListOfSharedParticleEmitters();
    static constexpr int kMaxParticlesPerFrame = 100;

    bool _bSharedEmitter = false;
    Platform::Ref<Platform::ParticleSystem> _parWheelSmoke;
    float _fMaxWheelSlippage = 1.0f, _fMinWheelSlippage = 0.0f;
    Platform::Ref<Platform::ParticleSystem> _parSharedWheelSmoke;
    float _fMaxEmmittionRate = 0.0f, _fMinEmmittionRate = 0.0f;
    Platform::Curve _amcWheelSmokeEmitCurve = Platform::Curve::Linear(0, 0, 1, 1);
    ScaledAnimationCurve _sacPerformanceProfile{1.0f, 1.0f};
    float _fMinMovementEmitMultiplyer = 1.0f, _fMaxMovementEmitMultiplyer = 1.0f;
    float _fMinimumMovememt = 0.0f, _fMaximumMovement = 1.0f;
    float _fEmitSpeedOffset = 0.0f;
    Platform::Vec3 _vecOldParticelRestLocation;
    ScaledAnimationCurve _sacTireHeatSmokeResponse;
    float _fSmokeDensityMultiplyer = 1.0f;
    float _fMaxDensity = 1.0f;
    Platform::Curve _amcWheelSmokeDensityCurve = Platform::Curve::Linear(0, 0, 1, 1);
    float _fEnginePowerDensityMultiplyerEffectAmount = 0.0f;
    Platform::Color _colMinDensityColor{1, 1, 1, 0}, _colMaxDensityColor{1, 1, 1, 1};
    ScaledAnimationCurve _sacProximityEmmitMultiplyer{1.0f, 1.0f};
    float _fMinProximityDistance = 3.0f, _fMaxProximityDistance = 20.0f;
    float _fMaxSmokeVelocity = 0.0f;
    float _fSmokeSpeedVariation = 0.0f;
    Platform::Curve _amcSmokeEmitSpeed = Platform::Curve::Linear(0, 0, 1, 1);
    float _fSmokeBuildup = 0.0f;
    float _fStartRotation = 0.0f, _fRotationVariation = 0.0f;
    float _fSlipPercent = 0.0f, fEmissionRate = 0.0f, fEmitSpeed = 0.0f, _fWheelSlipDifference = 0.0f, _fEmitterMovementRate = 0.0f;
    bool forceSmoke = false;
    // The density and colour of the last frame that emitted (what the tests and the score read).
    float fDensity = 0.0f;
    Platform::Color colLast;

    void EmmitParticles(WheelSmokeManager& manager) override;
    virtual float MovementEmitMultiplyer(WheelSmokeManager* manager, float particleSpeed);
    virtual float ProximityEmitMultiplyer(const WheelSmokeManager* manager) const;
    virtual float GetParticleSpeed(WheelSmokeManager* manager);
    virtual bool CreateParticles(const Platform::Color& colour, float emitSpeed);

    void OnStart() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    void SetUpShared();
    bool m_movedBefore = false;
    // Its own draws, so smoke never moves the game's shared random sequence.
    Platform::Random m_random{3};
};

// One wheel's smoke: reads the kit wheel, picks the tyre-smoke or the grass emitters by the
// surface under it, lets them emit, and after everything moved places them at the tyre.
class WheelSmokeManager : public Platform::Component, public CarSetupPart, public IWheelSmokeSlot {
public:
    PLATFORM_CLONEABLE(WheelSmokeManager)
    WheelSmokeManager() = default;
    WheelSmokeManager(const WheelSmokeManager& other);

    // The chosen smoke colour as four colours: index 0 at density 0, 1 at density 1.
    struct MinMaxSmokeColors {
        static constexpr float SaturationOffset = 0.2f;
        static constexpr float BrightnessOffset = 0.1f;
        std::array<Platform::Color, 2> InitMinMax, BaseMinMax;
        void SetColor(const Platform::Color& c);
    };

    std::vector<Platform::Ref<WheelSmokeEmmitterBase>> _wseWheelSmokeEmmitters;
    std::vector<Platform::Ref<WheelSmokeEmmitterBase>> wheelGrassEmmitters;
    // The list chosen by the surface: none, the smoke emitters or the grass emitters.
    enum class ActiveList { None, Smoke, Grass };
    ActiveList _activeWheelEmitters = ActiveList::None;
    const std::vector<Platform::Ref<WheelSmokeEmmitterBase>>* ActiveEmitters() const;
    Platform::Ref<Platform::SceneObject> _objTargetWheel;
    bool _bIsRightSide = false, _bIsFront = false;
    float _fTireSlippage = 0.0f;
    Platform::Vec3 _vecTravelSpeed, vecOldWheelPosittion;
    float _fWheelSpinRate = 0.0f, _fNoSkidWheelSpinRate = 0.0f;
    Platform::Vec3 _vecWheelSlip, _vecRelativeSmokeSpeed;
    float _fDistanceFromCamera = 0.0f;
    Platform::Ref<Ruvex::RUVEXWheelAccessor> _cwaWheelAccessor;
    int _iPrevMaterialDataIndex = -1;
    Platform::Ref<Ruvex::RUVEXMaterialDataProvider> _mdpMaterialDataProvider;
    bool _bDoesSurfaceEmitSmoke = true;
    Platform::Color _colSurfaceSmoke{0, 0, 0, 0};
    Platform::Ref<Platform::SceneObject> _objCar;
    Platform::Ref<CarWheelManager> _cwmcarWheelmanager;
    // The arch fire of a rear wheel (from the last emitter replacement).
    Platform::Ref<WheelFlameManager> wheelFlameManager;

    CarWheelManager* GetCarWheelManager();
    // Replaces the emitters with copies of these templates in the chosen colour (the smoke
    // ones; grass keeps its own). False without smoke templates.
    bool ReplaceSmokeEmitters(const std::vector<const Platform::SceneObject*>& smokeTemplates,
                              const std::vector<const Platform::SceneObject*>& grassTemplates,
                              const std::shared_ptr<ColorProfile>& smokeColorProfile,
                              const std::shared_ptr<ColorProfile>& defaultColorProfile = nullptr);
    // The tyre factory's swap: these templates, smoke in the colour (white when none).
    bool ReplaceRubberSmoke(const std::vector<const Platform::SceneObject*>& smokeTemplates,
                            const std::vector<const Platform::SceneObject*>& grassTemplates,
                            const std::shared_ptr<ColorProfile>& smokeColour) override;
    bool IsFrontWheel() const override { return _bIsFront; }
    bool IsRightSideWheel() const override { return _bIsRightSide; }
    static MinMaxSmokeColors GetMinMax(const std::shared_ptr<ColorProfile>& active, const std::shared_ptr<ColorProfile>& fallback);
    bool MoveEmmittersToMatchTire(Platform::SceneObject* targetTire, bool rightSide);

    CarSetupRole SetupRole() const override { return CarSetupRole::WheelSmoke; }
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    void RefreshSurface();
    bool m_accessorMissingLogged = false;
};
