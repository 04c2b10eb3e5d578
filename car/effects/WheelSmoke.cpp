/*
 * Turns the motion of one wheel into tyre smoke. In each update the manager reads slip and spin
 * through the wheel accessor, chooses the smoke or grass list by the surface under the tyre and
 * passes itself to the emitters of that list; in the late update it moves them to the tyre. A
 * smoke emitter turns slip, its own movement and the camera distance into a particle rate, carries
 * fractions over in a build-up and emits into its own system or one shared by name. Replacing the
 * smoke destroys the emitters of both lists and instantiates new ones, coloured from a profile.
 */
#include "car/effects/WheelSmoke.h"

#include "car/effects/WheelFlames.h"

#include "car/parts/CarWheelManager.h"
#include "core/quality/VelkorQualitySettings.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/math/Random.h"
#include "platform/math/Scalar.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "profile/ColorProfile.h"
#include "vehicle/IWheel.h"
#include "vehicle/Material.h"
#include "vehicle/scene/RUVEXCar.h"
#include "vehicle/scene/WheelAccessor.h"
#include "vehicle/scene/WheelMorph.h"

#include <algorithm>
#include <cctype>
#include <cmath>

using Platform::Clamp01;
using Platform::Color;
using Platform::Vec3;

namespace {

// Held per engine through PerEngine. The entries do not own their systems, so a destroyed system
// leaves an empty reference behind until SetUpShared removes it.
struct SharedSystems {
    std::vector<Platform::Ref<Platform::ParticleSystem>> list;
};

// Clamping first keeps the cast within 0 to 255. For example 0.5 gives 127.5, which rounds to the
// even 128.
std::uint8_t Channel(float v) { return static_cast<std::uint8_t>(Platform::RoundHalfEven(Clamp01(v) * 255.0f)); }

} // namespace

// BasicWheelSmoke

std::vector<Platform::Ref<Platform::ParticleSystem>>& BasicWheelSmoke::s_parListOfSharedParticleEmitters()
{
    return Platform::PerEngine<SharedSystems>().list;
}

// Default construction empties the engine's shared list, while copying leaves it alone, so cloning
// an emitter does not drop the systems registered so far.
BasicWheelSmoke::BasicWheelSmoke() { s_parListOfSharedParticleEmitters().clear(); }

// A new setting has to be added to this list, or clones will silently get its default. Running
// values such as _fSmokeBuildup and _parSharedWheelSmoke are not in it; a clone finds its shared
// system in OnStart.
BasicWheelSmoke::BasicWheelSmoke(const BasicWheelSmoke& other) : BasicWheelSmoke::WheelSmokeEmmitterBase(other)
{
    _bSharedEmitter = other._bSharedEmitter;
    _parWheelSmoke = other._parWheelSmoke;
    _fMaxWheelSlippage = other._fMaxWheelSlippage;
    _fMinWheelSlippage = other._fMinWheelSlippage;
    _fMaxEmmittionRate = other._fMaxEmmittionRate;
    _fMinEmmittionRate = other._fMinEmmittionRate;
    _amcWheelSmokeEmitCurve = other._amcWheelSmokeEmitCurve;
    _sacPerformanceProfile = other._sacPerformanceProfile;
    _fMinMovementEmitMultiplyer = other._fMinMovementEmitMultiplyer;
    _fMaxMovementEmitMultiplyer = other._fMaxMovementEmitMultiplyer;
    _fMinimumMovememt = other._fMinimumMovememt;
    _fMaximumMovement = other._fMaximumMovement;
    _fEmitSpeedOffset = other._fEmitSpeedOffset;
    _sacTireHeatSmokeResponse = other._sacTireHeatSmokeResponse;
    _fSmokeDensityMultiplyer = other._fSmokeDensityMultiplyer;
    _fMaxDensity = other._fMaxDensity;
    _amcWheelSmokeDensityCurve = other._amcWheelSmokeDensityCurve;
    _fEnginePowerDensityMultiplyerEffectAmount = other._fEnginePowerDensityMultiplyerEffectAmount;
    _colMinDensityColor = other._colMinDensityColor;
    _colMaxDensityColor = other._colMaxDensityColor;
    _sacProximityEmmitMultiplyer = other._sacProximityEmmitMultiplyer;
    _fMinProximityDistance = other._fMinProximityDistance;
    _fMaxProximityDistance = other._fMaxProximityDistance;
    _fMaxSmokeVelocity = other._fMaxSmokeVelocity;
    _fSmokeSpeedVariation = other._fSmokeSpeedVariation;
    _amcSmokeEmitSpeed = other._amcSmokeEmitSpeed;
    _fStartRotation = other._fStartRotation;
    _fRotationVariation = other._fRotationVariation;
    forceSmoke = other.forceSmoke;
}

BasicWheelSmoke::~BasicWheelSmoke() = default;

void BasicWheelSmoke::RemapReferences(const Platform::CloneMap& map)
{
    _parWheelSmoke = map.Remap(_parWheelSmoke);
    _parSharedWheelSmoke = map.Remap(_parSharedWheelSmoke);
}

void BasicWheelSmoke::OnStart()
{
    if (_bSharedEmitter && _parWheelSmoke) SetUpShared();
}

void BasicWheelSmoke::SetUpShared()
{
    auto& list = s_parListOfSharedParticleEmitters();
    // Must come before the search, which dereferences every entry to compare names.
    std::erase_if(list, [](const auto& r) { return !r; });
    Platform::ParticleSystem* own = _parWheelSmoke.Get();
    if (!own) return;
    // Sharing goes by object name: the first emitter to get here registers its system, and later
    // ones whose system has the same name emit into that one instead of their own.
    for (const auto& shared : list)
        if (shared->Object().Name() == own->Object().Name()) {
            _parSharedWheelSmoke = shared;
            return;
        }
    _parSharedWheelSmoke = own;
    list.emplace_back(own);
}

float BasicWheelSmoke::GetParticleSpeed(WheelSmokeManager* manager)
{
    if (!manager) {
        Platform::Log::Warning("[BasicWheelSmoke] Null smoke manager passed");
        return 0.0f;
    }
    // With both rates below 10 the wheel is treated as standing still. EmmitParticles makes the
    // same test before it calls here.
    if (std::fabs(manager->_fWheelSpinRate) < 10.0f && std::fabs(manager->_fNoSkidWheelSpinRate) < 10.0f) return 0.0f;
    // The difference keeps its sign and goes into the curve unscaled: rates of 60 and 40 evaluate
    // it at 20, and the result is a fraction of _fMaxSmokeVelocity.
    _fWheelSlipDifference = manager->_fWheelSpinRate - manager->_fNoSkidWheelSpinRate;
    fEmitSpeed = _amcSmokeEmitSpeed.Evaluate(_fWheelSlipDifference) * _fMaxSmokeVelocity;
    return fEmitSpeed;
}

float BasicWheelSmoke::MovementEmitMultiplyer(WheelSmokeManager* manager, float particleSpeed)
{
    Platform::ParticleSystem* own = _parWheelSmoke.Get();
    if (!own) return 1.0f;
    if (!manager) {
        Platform::Log::Warning("[BasicWheelSmoke] Smoke Manager not Passed ");
        return 0.0f;
    }
    const Platform::Transform& t = own->GetTransform();
    // Movement is measured at a point ahead of the emitter, not at the emitter itself: an offset
    // of 0.5 and a speed of 4 put it 2 units forward. A change in particle speed therefore counts
    // as movement too.
    Vec3 rest = t.Position() + t.Forward() * (_fEmitSpeedOffset * particleSpeed);
    float dt = Platform::Time::DeltaTime();
    // The first frame has no earlier place to measure from: it counts as not moving.
    _fEmitterMovementRate = m_movedBefore && dt > 0.0f ? (rest - _vecOldParticelRestLocation).Magnitude() / dt : 0.0f;
    m_movedBefore = true;
    _vecOldParticelRestLocation = rest;
    // Maps the movement linearly onto the multiplier range. With limits 2 and 10 a movement of 6
    // gives 0.5, so multipliers of 1 and 3 yield 2. Equal limits give the minimum multiplier
    // instead of a division by zero.
    float range = _fMaximumMovement - _fMinimumMovememt;
    float t01 = range != 0.0f ? Clamp01((_fEmitterMovementRate - _fMinimumMovememt) / range) : 0.0f;
    return _fMinMovementEmitMultiplyer + t01 * (_fMaxMovementEmitMultiplyer - _fMinMovementEmitMultiplyer);
}

float BasicWheelSmoke::ProximityEmitMultiplyer(const WheelSmokeManager* manager) const
{
    if (!manager) return 1.0f;
    float range = _fMaxProximityDistance - _fMinProximityDistance;
    // The curve is read at the relative distance: between limits of 10 and 50 a camera 30 away
    // gives 0.5, and anything nearer or farther is held at the ends.
    float d = Platform::Clamp(manager->_fDistanceFromCamera, _fMinProximityDistance, _fMaxProximityDistance);
    float t = range != 0.0f ? (d - _fMinProximityDistance) / range : 0.0f;
    return _sacProximityEmmitMultiplyer.Evaluate(Clamp01(t));
}

void BasicWheelSmoke::EmmitParticles(WheelSmokeManager& manager)
{
    float dt = Platform::Time::DeltaTime();
    // No time has passed, so there is nothing to emit, and the movement rate could not be
    // measured.
    if (dt == 0.0f) return;
    // forceSmoke lifts only this slip threshold; a wheel that barely turns is still rejected by
    // the next test.
    if (manager._fTireSlippage < _fMinWheelSlippage && !forceSmoke) return;
    if (std::fabs(manager._fWheelSpinRate) < 10.0f && std::fabs(manager._fNoSkidWheelSpinRate) < 10.0f) return;
    float speed = GetParticleSpeed(&manager);
    float slipRange = _fMaxWheelSlippage - _fMinWheelSlippage;
    float difference = manager._fWheelSpinRate - manager._fNoSkidWheelSpinRate;
    // Taken from the spin difference, not from _fTireSlippage. With limits 2 and 10 a difference
    // of 6 gives 0.5. The value is never negative but can exceed 1, so both curves below must cope
    // with larger inputs.
    _fSlipPercent = slipRange != 0.0f ? std::fabs((difference - _fMinWheelSlippage) / slipRange) : 0.0f;
    float movement = MovementEmitMultiplyer(&manager, speed);
    float proximity = ProximityEmitMultiplyer(&manager);
    float quality = _sacPerformanceProfile.Evaluate(VelkorQualitySettings::GetSlidingQualityLevel());
    // The engine factor alters density only, not the number of particles. A wheel manager value of
    // 3 at an effect amount of 0.5 gives 1 + 2 × 0.5 = 2; an amount of 0, or no wheel manager,
    // leaves it at 1.
    float engine = 1.0f;
    if (CarWheelManager* wheels = manager.GetCarWheelManager())
        engine = 1.0f + (wheels->_fEngineSmokeEmitMultiplyer - 1.0f) * Clamp01(_fEnginePowerDensityMultiplyerEffectAmount);
    // The product picks a point between the two rates: 0.25 between 10 and 110 gives 35 particles
    // a second. Even a product of 0 leaves the minimum rate.
    float a = _amcWheelSmokeEmitCurve.Evaluate(_fSlipPercent) * movement * proximity;
    float rate = _fMinEmmittionRate + Clamp01(a) * (_fMaxEmmittionRate - _fMinEmmittionRate);
    fEmissionRate = rate * dt;
    // A frame often earns less than one particle, so fractions are saved. At 0.7 a frame the
    // second frame reaches 1.4, one particle is emitted and 0.4 is carried on.
    _fSmokeBuildup += quality * fEmissionRate;
    float perFrame = quality * fEmissionRate;
    // Fewer particles a frame means denser ones; nothing to share out means no density.
    float density = perFrame > 0.0f ? engine * _amcWheelSmokeDensityCurve.Evaluate(_fSlipPercent) * _fSmokeDensityMultiplyer / perFrame : 0.0f;
    // Dividing by a tiny per-frame amount can overflow, and a NaN would pass through clamping into
    // the colour.
    if (!std::isfinite(density)) density = 0.0f;
    density = Clamp01(Platform::Clamp(density, 0.0f, _fMaxDensity));
    fDensity = density;
    // Density 0 gives the minimum colour and 1 the maximum. After ReplaceSmokeEmitters these have
    // alpha 0 and 1, so density also controls opacity.
    colLast = _colMinDensityColor + (_colMaxDensityColor - _colMinDensityColor) * density;
    CreateParticles(colLast, speed);
}

// Returns false only when the emitter has no system of its own; true does not mean that a particle
// was made.
bool BasicWheelSmoke::CreateParticles(const Color& colour, float emitSpeed)
{
    Platform::ParticleSystem* own = _parWheelSmoke.Get();
    if (!own) return false;
    Platform::ParticleSystem* target = own;
    if (_bSharedEmitter) {
        target = _parSharedWheelSmoke.Get();
        if (!target) {
            Platform::Log::Warning("[BasicWheelSmoke] Null shared smoke emitter");
            // The shared system may belong to another emitter and vanish with it. Registering
            // again finds a living one of the same name or puts this emitter's own in its place.
            SetUpShared();
            target = _parSharedWheelSmoke.Get();
            if (!target) return true;
        }
    }
    Platform::Random& random = m_random;
    // Place, direction, size and lifetime come from the emitter's own system even when a shared
    // one receives the particles; otherwise the smoke would appear at the wheel that owns the
    // shared system.
    const Platform::Transform& at = own->GetTransform();
    Platform::Color32 colour32(Channel(colour.r), Channel(colour.g), Channel(colour.b), Channel(colour.a));
    float v = _fSmokeSpeedVariation;
    // The cap limits the work after a long frame, and what is left in the build-up waits for the
    // next one. A build-up of exactly 1 emits nothing yet.
    for (int n = 0; _fSmokeBuildup > 1.0f && n < kMaxParticlesPerFrame; ++n) {
        Platform::EmitParams p;
        p.startColor = colour32;
        p.startSize = own->startSize;
        p.startLifetime = own->startLifetime;
        p.angularVelocity = 0.0f;
        p.position = at.Position();
        // Drawn in separate declarators because C++ does not fix the order in which constructor
        // arguments are evaluated; this keeps the sequence of draws repeatable.
        float r1 = random.Value(), r2 = random.Value(), r3 = random.Value();
        // The jitter is centred on zero and half as strong vertically: a variation of 2 gives up
        // to 1 either way in x and z but 0.5 in y.
        p.velocity = at.Forward() * emitSpeed + Vec3((r1 - 0.5f) * v, (r2 - 0.5f) * 0.5f * v, (r3 - 0.5f) * v);
        p.rotation = _fStartRotation + random.Range(-_fRotationVariation, _fRotationVariation);
        p.randomSeed = static_cast<std::uint32_t>(random.Range(0, 100000));
        target->Emit(p, 1);
        _fSmokeBuildup -= 1.0f;
    }
    return true;
}

// WheelSmokeManager

void WheelSmokeManager::MinMaxSmokeColors::SetColor(const Color& c)
{
    // Only the hue survives in all four colours; the alpha of the input is ignored. With
    // saturation 0.8, brightness 0.9 and offsets of 0.3 and 0.2, the base pair has saturation 0.5
    // and the init pair 0.8, and both go from brightness 0.9, transparent, to 0.7, opaque.
    float h, s, b;
    Color::RGBToHSV(c, h, s, b);
    auto make = [&](float sat, float bright, float alpha) {
        Color out = Color::HSVToRGB(h, sat, bright);
        out.a = alpha;
        return out;
    };
    float lessSaturated = Clamp01(s - SaturationOffset);
    float darker = Clamp01(b - BrightnessOffset);
    BaseMinMax = {make(lessSaturated, b, 0.0f), make(lessSaturated, darker, 1.0f)};
    InitMinMax = {make(s, b, 0.0f), make(s, darker, 1.0f)};
}

// The accessor, car and wheel manager are not copied, since they belong to the source's
// surroundings. The copy finds them itself in OnCreate, OnStart and GetCarWheelManager.
WheelSmokeManager::WheelSmokeManager(const WheelSmokeManager& other)
    : Component(other), _wseWheelSmokeEmmitters(other._wseWheelSmokeEmmitters), wheelGrassEmmitters(other.wheelGrassEmmitters),
      _objTargetWheel(other._objTargetWheel), _bIsRightSide(other._bIsRightSide), _bIsFront(other._bIsFront),
      wheelFlameManager(other.wheelFlameManager)
{
}

void WheelSmokeManager::RemapReferences(const Platform::CloneMap& map)
{
    for (auto& e : _wseWheelSmokeEmmitters) e = map.Remap(e);
    for (auto& e : wheelGrassEmmitters) e = map.Remap(e);
    _objTargetWheel = map.Remap(_objTargetWheel);
    _cwaWheelAccessor = map.Remap(_cwaWheelAccessor);
    _objCar = map.Remap(_objCar);
    _cwmcarWheelmanager = map.Remap(_cwmcarWheelmanager);
    wheelFlameManager = map.Remap(wheelFlameManager);
}

// Null means that neither list has been chosen, so callers must test the result before looping.
const std::vector<Platform::Ref<WheelSmokeEmmitterBase>>* WheelSmokeManager::ActiveEmitters() const
{
    switch (_activeWheelEmitters) {
    case ActiveList::Smoke: return &_wseWheelSmokeEmmitters;
    case ActiveList::Grass: return &wheelGrassEmmitters;
    default: return nullptr;
    }
}

void WheelSmokeManager::OnCreate()
{
    if (Platform::SceneObject* wheel = _objTargetWheel.Get()) _cwaWheelAccessor = wheel->GetComponent<Ruvex::RUVEXWheelAccessor>();
    _mdpMaterialDataProvider = Platform::SceneObject::FindObjectOfType<Ruvex::RUVEXMaterialDataProvider>();
}

void WheelSmokeManager::OnStart()
{
    if (Ruvex::Car* car = Object().GetComponentInParent<Ruvex::Car>()) _objCar = &car->Object();
}

CarWheelManager* WheelSmokeManager::GetCarWheelManager()
{
    // Looked up on first use and tried again while missing, so a wheel manager that joins the car
    // later is still found.
    if (!_cwmcarWheelmanager)
        if (Platform::SceneObject* car = _objCar.Get()) _cwmcarWheelmanager = car->GetComponentInChildren<CarWheelManager>(true);
    return _cwmcarWheelmanager.Get();
}

void WheelSmokeManager::RefreshSurface()
{
    Ruvex::RUVEXWheelAccessor* accessor = _cwaWheelAccessor.Get();
    Ruvex::IWheel* wheel = accessor ? accessor->wheel() : nullptr;
    int index = 0;
    // The table is consulted only when the index changes. A wheel that reports no index keeps the
    // last surface's values, as does an index without data.
    if (!wheel || !wheel->GetUserData(index) || index == _iPrevMaterialDataIndex) return;
    _iPrevMaterialDataIndex = index;
    if (Ruvex::RUVEXMaterialDataProvider* provider = _mdpMaterialDataProvider.Get())
        if (const Ruvex::MaterialData* data = provider->GetMaterialDataByIndex(index)) {
            _bDoesSurfaceEmitSmoke = data->emitSmoke;
            _colSurfaceSmoke = data->smokeColor;
        }
}

void WheelSmokeManager::OnUpdate()
{
    if (!_cwaWheelAccessor)
        if (Platform::SceneObject* wheel = _objTargetWheel.Get()) _cwaWheelAccessor = wheel->GetComponent<Ruvex::RUVEXWheelAccessor>();
    Ruvex::RUVEXWheelAccessor* accessor = _cwaWheelAccessor.Get();
    Ruvex::IWheel* wheel = accessor ? accessor->wheel() : nullptr;
    if (!accessor) {
        // Warns once for each stretch without an accessor; finding one resets the flag, so a later
        // loss is reported again.
        if (!m_accessorMissingLogged) Platform::Log::Warning("[WheelSmokeManager] Unable to get wheel accessor", &Object());
        m_accessorMissingLogged = true;
    } else {
        m_accessorMissingLogged = false;
        RefreshSurface();
        if (wheel && wheel->enabled()) {
            // Magnitudes are added so that opposite signs do not cancel: 0.3 and -0.2 give 0.5.
            // These readings must be stored before the emitters run below, because they read them
            // from this manager.
            _fTireSlippage = std::fabs(wheel->sr()) + std::fabs(wheel->sa());
            _fWheelSpinRate = wheel->w();
            _fNoSkidWheelSpinRate = wheel->w0();
            _vecWheelSlip = Vec3(wheel->sa(), 0.0f, wheel->sr());
            _vecRelativeSmokeSpeed = wheel->smokeVelocity();
            float dt = Platform::Time::DeltaTime();
            Vec3 position = GetTransform().Position();
            if (dt > 0.0f) _vecTravelSpeed = (position - vecOldWheelPosittion) / dt;
            vecOldWheelPosittion = position;
        }
    }
    if (wheel) {
        // With no contact patch, or a patch material of another class, nothing is emitted. The
        // last chosen list stays active, so the late update goes on moving its emitters.
        const auto* surface = wheel->HasPatch() ? dynamic_cast<const Ruvex::RUVEXMaterial*>(wheel->patchMaterial()) : nullptr;
        if (surface) {
            Ruvex::SurfaceType type = surface->surfaceType();
            _activeWheelEmitters = type == Ruvex::SurfaceType::Grass || type == Ruvex::SurfaceType::Earth ? ActiveList::Grass : ActiveList::Smoke;
            if (const auto* active = ActiveEmitters())
                for (const auto& e : *active)
                    if (WheelSmokeEmmitterBase* emitter = e.Get()) emitter->EmmitParticles(*this);
        }
    }
    Platform::Camera* camera = Platform::Camera::Main();
    Vec3 eye = camera ? camera->GetTransform().Position() : Vec3::Zero();
    // Set after the emitters have run, so their proximity factor uses the previous frame's
    // distance. Without a main camera the distance is taken from the world origin.
    _fDistanceFromCamera = Vec3::Distance(eye, GetTransform().Position());
}

void WheelSmokeManager::OnLateUpdate()
{
    // Runs after OnUpdate has chosen the list, so a list that has just become active is placed in
    // the same frame.
    if (!MoveEmmittersToMatchTire(_objTargetWheel.Get(), _bIsRightSide))
        Platform::Log::Warning("[WheelSmokeManager] Failed To move particle emitters", &Object());
}

bool WheelSmokeManager::MoveEmmittersToMatchTire(Platform::SceneObject* targetTire, bool rightSide)
{
    if (!targetTire) {
        Platform::Log::Warning("[WheelSmokeManager] Target Tire Not Passed To Wheel Smoke Emitter Manager");
        return false;
    }
    auto* accessor = targetTire->GetComponent<Ruvex::RUVEXWheelAccessor>();
    if (!accessor) {
        Platform::Log::Warning("[WheelSmokeManager] Wheel Accessor Not Found on This Game Object");
        return false;
    }
    Ruvex::IWheel* wheel = accessor->wheel();
    // The wheel's shape from its morph; a wheel without one (the kit's plain wheels) is
    // measured by the kit wheel itself.
    float width = 0.0f, radius = 0.0f;
    auto* morph = targetTire->GetComponent<Ruvex::RUVEXWheelMorph>();
    // A morph whose radius is still zero is treated as having no measurements, and the wheel's own
    // are used.
    if (morph && morph->_fWheelRadious > 0.0f) {
        width = morph->_fWheelWidth;
        radius = morph->_fWheelRadious;
    } else if (wheel) {
        width = wheel->width();
        radius = wheel->radius();
    } else {
        Platform::Log::Warning("[WheelSmokeManager] Target Tire Does Not Have Wheel Morph");
        return false;
    }
    float roll = wheel ? wheel->rollAngle() : 0.0f;
    // The right-hand factor applies first, so a right wheel's emitter is turned about the up axis
    // before the roll is added. Left wheels only roll, about the opposite axis.
    Platform::Quat q = rightSide ? Platform::Quat::AngleAxis(roll, Vec3::Right()) * Platform::Quat::AngleAxis(180.0f, Vec3::Up())
                                 : Platform::Quat::AngleAxis(roll, -Vec3::Right());
    const Platform::Transform& tyre = targetTire->GetTransform();
    if (const auto* active = ActiveEmitters())
        for (const auto& e : *active) {
            WheelSmokeEmmitterBase* emitter = e.Get();
            if (!emitter) continue;
            const Vec3& p = emitter->_vecDirectionOffsetPercent;
            // Offsets are fractions of half the width and of the radius. For width 0.2, radius 0.3
            // and offset (1, -1, 0.5) the right side gets (0.1, -0.3, 0.15), which the half turn
            // in q makes (-0.1, -0.3, -0.15) at roll 0; the left side gets (-0.1, -0.3, 0.15).
            Vec3 local((rightSide ? 1.0f : -1.0f) * width * 0.5f * p.x, radius * p.y, radius * p.z);
            Platform::Transform& t = emitter->GetTransform();
            t.SetPosition(tyre.Position() + tyre.Rotation() * (q * local));
            t.SetRotation(tyre.Rotation() * q);
        }
    return true;
}

WheelSmokeManager::MinMaxSmokeColors WheelSmokeManager::GetMinMax(const std::shared_ptr<ColorProfile>& active,
                                                                  const std::shared_ptr<ColorProfile>& fallback)
{
    MinMaxSmokeColors colours;
    // The fallback counts only when there is no active profile; with neither, the smoke colours
    // are derived from black.
    const ColorProfile* profile = active ? active.get() : fallback.get();
    HSBColor hsb = profile ? profile->ChannelA : HSBColor{0.0f, 0.0f, 0.0f, 1.0f};
    Color rgb;
    hsb.ToRGB(rgb.r, rgb.g, rgb.b);
    rgb.a = 1.0f;
    colours.SetColor(rgb);
    return colours;
}

bool WheelSmokeManager::ReplaceRubberSmoke(const std::vector<const Platform::SceneObject*>& smokeTemplates,
                                           const std::vector<const Platform::SceneObject*>& grassTemplates,
                                           const std::shared_ptr<ColorProfile>& smokeColour)
{
    return ReplaceSmokeEmitters(smokeTemplates, grassTemplates, smokeColour, std::make_shared<ColorProfile>());
}

bool WheelSmokeManager::ReplaceSmokeEmitters(const std::vector<const Platform::SceneObject*>& smokeTemplates,
                                             const std::vector<const Platform::SceneObject*>& grassTemplates,
                                             const std::shared_ptr<ColorProfile>& smokeColorProfile,
                                             const std::shared_ptr<ColorProfile>& defaultColorProfile)
{
    MinMaxSmokeColors colours = GetMinMax(smokeColorProfile, defaultColorProfile);
    // Tested before anything is destroyed, so a call without smoke templates leaves the present
    // emitters working. An empty grass list is accepted and simply removes the grass emitters.
    if (smokeTemplates.empty()) {
        Platform::Log::Warning("[WheelSmokeManager] Replacement Smoke Effects For Wheel Not Passed", &Object());
        return false;
    }
    for (auto* list : {&_wseWheelSmokeEmmitters, &wheelGrassEmmitters})
        for (auto& e : *list)
            if (WheelSmokeEmmitterBase* emitter = e.Get()) Platform::SceneObject::Destroy(&emitter->Object());
    // One slot per template, so indices match; a null template leaves an empty slot, which the
    // loops over these lists skip.
    _wseWheelSmokeEmmitters.assign(smokeTemplates.size(), nullptr);
    wheelGrassEmmitters.assign(grassTemplates.size(), nullptr);
    // Emitters made in the same frame share their particle systems again.
    BasicWheelSmoke::s_parListOfSharedParticleEmitters().clear();
    for (std::size_t i = 0; i < smokeTemplates.size(); ++i) {
        if (!smokeTemplates[i]) continue;
        auto copy = Platform::SceneObject::Instantiate(*smokeTemplates[i], &Object());
        auto* smoke = copy->GetComponent<BasicWheelSmoke>();
        // Stored before the type test, so an emitter of another class still joins the list and
        // merely keeps its own colours.
        _wseWheelSmokeEmmitters[i] = copy->GetComponent<WheelSmokeEmmitterBase>();
        if (!smoke) continue;
        std::string name = copy->Name();
        // Makes the search for "init" ignore case, so "SmokeInit" gets the more saturated pair.
        // The unsigned char parameter matters because tolower is undefined for negative values
        // other than EOF.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        const auto& pair = name.find("init") != std::string::npos ? colours.InitMinMax : colours.BaseMinMax;
        smoke->_colMinDensityColor = pair[0];
        smoke->_colMaxDensityColor = pair[1];
    }
    for (std::size_t i = 0; i < grassTemplates.size(); ++i) {
        if (!grassTemplates[i]) continue;
        auto copy = Platform::SceneObject::Instantiate(*grassTemplates[i], &Object());
        wheelGrassEmmitters[i] = copy->GetComponent<WheelSmokeEmmitterBase>();
    }
    Ruvex::RUVEXWheelAccessor* accessor = _cwaWheelAccessor.Get();
    // Has to stay equal to kWheelArchTemplate, the name used at registration; a mismatch would
    // leave wheels without arch flames and log nothing here.
    constexpr const char* kArchFlames = "Factory/TyreFactory/WheelFlame/Flames_WheelArch";
    // Only a wheel known not to be at the front gets flames. If the accessor has not been found
    // yet, this step is skipped and an existing flame object stays.
    if (accessor && !accessor->isFront() && Platform::Resources::HasTemplate(kArchFlames))
        if (auto flames = Platform::Resources::LoadTemplate(kArchFlames)) {
            // One arch fire per wheel: every tyre change would otherwise add another.
            if (WheelFlameManager* old = wheelFlameManager.Get()) Platform::SceneObject::Destroy(&old->Object());
            auto copy = Platform::SceneObject::Instantiate(*flames, &Object());
            copy->GetTransform().SetLocalPosition(Vec3::Zero());
            wheelFlameManager = copy->GetComponent<WheelFlameManager>();
        }
    return true;
}
