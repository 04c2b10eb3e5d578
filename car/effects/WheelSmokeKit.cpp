/*
 * Fits a car with one smoke manager per wheel and supplies the particle templates those managers
 * copy their emitters from. The templates are registered as builder functions under names, so
 * registration has to come before loading, and fitting does both in that order. For each wheel
 * found, fitting makes sure the wheel has an accessor, finds or creates a holder object under the
 * car, and then gives its manager emitters from the car's tyre rubber or, failing that, from the
 * templates built here. The smoke and first-puff builders share one tuning step and then differ by
 * a few values, while grass is set up on its own.
 */
#include "car/effects/WheelSmokeKit.h"

#include "car/effects/WheelFlames.h"
#include "car/effects/WheelSmoke.h"
#include "car/parts/CarWheelManager.h"
#include "catalogue/CarFitting.h"
#include "catalogue/Factories.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ParticleSystemRenderer.h"
#include "profile/ColorProfile.h"
#include "vehicle/Car.h"
#include "vehicle/scene/WheelAccessor.h"

#include <string>

namespace WheelSmokeKit {
namespace {

// Each material is built on first use and kept in a static, so emitters of the same kind share one
// instance and a change to it shows on all of them. Any name other than "Grass" lands in the smoke
// slot, and the first such name is the one the material keeps.
std::shared_ptr<Platform::Material> SmokeMaterial(const char* name)
{
    static std::shared_ptr<Platform::Material> smoke, grass;
    auto& slot = std::string(name) == "Grass" ? grass : smoke;
    if (!slot) {
        slot = std::make_shared<Platform::Material>(Platform::Shader::Find("Particles/Smoke"), name);
        slot->SetMainColor(Platform::Color::White());
    }
    return slot;
}

// One emitter on its own object, which is also its particle system (the emission point).
BasicWheelSmoke& Emitter(Platform::SceneObject& root, bool shared, float lifetime, float size, int maxParticles, const char* material)
{
    auto* system = root.AddComponent<Platform::ParticleSystem>().get();
    // With no play on awake and a zero rate, the system gives off nothing by itself; the smoke
    // component decides when particles appear.
    system->playOnAwake = false;
    system->rateOverTime = 0.0f;
    // World space leaves particles where they were emitted, so smoke trails behind instead of
    // moving along with the car.
    system->simulationSpace = Platform::ParticleSpace::World;
    system->startLifetime = lifetime;
    system->startSize = size;
    system->maxParticles = maxParticles;
    auto* look = root.AddComponent<Platform::ParticleSystemRenderer>().get();
    look->fadeOut = true;
    look->SetSharedMaterial(SmokeMaterial(material));
    auto* smoke = root.AddComponent<BasicWheelSmoke>().get();
    smoke->_bSharedEmitter = shared;
    // Must be set before the builders go on, because they reach the particle system through this
    // reference.
    smoke->_parWheelSmoke = system;
    return *smoke;
}

// Slip from 2 rad/s of spin difference, full at 60; up to 40 particles a second that rise
// slowly and linger; behind and a little below the hub.
void SmokeTuning(BasicWheelSmoke& s, Platform::ParticleSystem& system)
{
    system.gravityModifier = -0.03f;
    // For a tyre of 0.3 m radius this is 0.18 m below the hub and 0.33 m behind it, moved outward
    // by a fifth of half the tyre width.
    s._vecDirectionOffsetPercent = {0.2f, -0.6f, -1.1f};
    s._fMinWheelSlippage = 0.3f;
    s._fMaxWheelSlippage = 60.0f;
    s._fMinEmmittionRate = 0.0f;
    s._fMaxEmmittionRate = 40.0f;
    s._amcWheelSmokeEmitCurve = Platform::Curve::EaseInOut(0.0f, 0.0f, 0.6f, 1.0f);
    s._sacPerformanceProfile = ScaledAnimationCurve(0.5f, 1.0f);
    s._fMinMovementEmitMultiplyer = 1.0f;
    s._fMaxMovementEmitMultiplyer = 1.4f;
    s._fMinimumMovememt = 2.0f;
    s._fMaximumMovement = 25.0f;
    s._fEmitSpeedOffset = 0.05f;
    s._fSmokeDensityMultiplyer = 0.35f;
    s._fMaxDensity = 1.0f;
    s._amcWheelSmokeDensityCurve = Platform::Curve::Linear(0.0f, 0.2f, 1.0f, 1.0f);
    s._fEnginePowerDensityMultiplyerEffectAmount = 0.5f;
    s._sacProximityEmmitMultiplyer = ScaledAnimationCurve(1.0f, 0.6f);
    s._fMaxSmokeVelocity = 2.0f;
    s._fSmokeSpeedVariation = 0.8f;
    // The sign of the input carries through: 30 gives 0.5 and -30 gives -0.5, so the opposite spin
    // sends the smoke the opposite way.
    s._amcSmokeEmitSpeed = Platform::Curve::Linear(-60.0f, -1.0f, 60.0f, 1.0f);
    s._fStartRotation = 0.0f;
    s._fRotationVariation = 180.0f;
}

} // namespace

// A wheel that already has an accessor keeps it untouched. The slot is cast straight to the wheel
// index, so both must number the wheels alike.
void EnsureWheelAccessor(Ruvex::Car& car, Platform::SceneObject& wheel, int slot)
{
    if (wheel.GetComponent<Ruvex::RUVEXWheelAccessor>()) return;
    auto* accessor = wheel.AddComponent<Ruvex::RUVEXWheelAccessor>().get();
    accessor->car(&car);
    accessor->index(static_cast<Ruvex::WheelIndex>(slot));
}

// Safe to repeat for every car: a name that is already registered keeps its template.
void RegisterTemplates()
{
    WheelFlames::RegisterTemplates();
    if (!Platform::Resources::HasTemplate(kSmokeTemplate))
        Platform::Resources::RegisterTemplate(kSmokeTemplate, [](Platform::SceneObject& root) {
            // At 40 particles a second living 2.5 seconds, one wheel keeps about 100 alive before
            // the multipliers, so four wheels sharing a system fill the limit of 400.
            BasicWheelSmoke& s = Emitter(root, true, 2.5f, 1.6f, 400, "Smoke");
            SmokeTuning(s, *s._parWheelSmoke);
        });
    if (!Platform::Resources::HasTemplate(kInitSmokeTemplate))
        Platform::Resources::RegisterTemplate(kInitSmokeTemplate, [](Platform::SceneObject& root) {
            // The first puff at the tyre: small, short-lived and in the full colour.
            BasicWheelSmoke& s = Emitter(root, true, 0.7f, 0.6f, 200, "Smoke");
            SmokeTuning(s, *s._parWheelSmoke);
            // These values replace ones the shared tuning has just written, so they have to stay
            // after that call.
            s._vecDirectionOffsetPercent = {0.0f, -0.9f, -0.5f};
            s._fMaxEmmittionRate = 25.0f;
            s._fMaxSmokeVelocity = 1.0f;
        });
    if (!Platform::Resources::HasTemplate(kGrassTemplate))
        Platform::Resources::RegisterTemplate(kGrassTemplate, [](Platform::SceneObject& root) {
            // Grass skips the shared smoke tuning, so whatever is not set here keeps the
            // component's own starting value. Each emitter uses its own system, and full gravity
            // pulls the bits back down.
            BasicWheelSmoke& s = Emitter(root, false, 0.8f, 0.25f, 200, "Grass");
            s._parWheelSmoke->gravityModifier = 1.0f;
            s._vecDirectionOffsetPercent = {0.0f, -0.8f, -1.0f};
            s._fMinWheelSlippage = 0.2f;
            s._fMaxWheelSlippage = 40.0f;
            s._fMaxEmmittionRate = 60.0f;
            s._fSmokeDensityMultiplyer = 1.0f;
            s._fMaxSmokeVelocity = 5.0f;
            s._fSmokeSpeedVariation = 2.0f;
            s._amcSmokeEmitSpeed = Platform::Curve::Linear(-40.0f, -1.0f, 40.0f, 1.0f);
            // Grass keeps these colours when emitters are replaced, as the chosen smoke colour is
            // applied to the smoke templates alone.
            s._colMinDensityColor = Platform::Color(0.25f, 0.45f, 0.12f, 0.6f);
            s._colMaxDensityColor = Platform::Color(0.35f, 0.28f, 0.15f, 1.0f);
        });
}

// The result is indexed by wheel slot, with null for a wheel that is missing and all four null
// when the car has no kit component. Fitting again reuses the holders and managers it finds and
// replaces their emitters, which is how a new colour or rubber takes effect.
std::array<WheelSmokeManager*, 4> Fit(Platform::SceneObject& car, const std::shared_ptr<ColorProfile>& colour)
{
    std::array<WheelSmokeManager*, 4> managers{};
    auto* kit = car.GetComponent<Ruvex::Car>();
    if (!kit) return managers;
    RegisterTemplates();
    auto smoke = Platform::Resources::LoadTemplate(kSmokeTemplate);
    auto init = Platform::Resources::LoadTemplate(kInitSmokeTemplate);
    auto grass = Platform::Resources::LoadTemplate(kGrassTemplate);
    CarWheelManager* wheels = car.GetComponent<CarWheelManager>();
    auto white = std::make_shared<ColorProfile>();
    const CarFitting* fitting = car.GetComponent<CarFitting>();
    const TireFactory* tyres = TireFactory::Instance();
    // Stays empty unless the car has a fitting, the tyre factory exists and it knows that rubber;
    // empty selects the built-in templates below.
    const std::string rubber = fitting && tyres && tyres->Rubbers.count(fitting->TireRubber) ? fitting->TireRubber : std::string();
    for (int i = 0; i < 4; ++i) {
        Platform::SceneObject* wheel = kit->WheelObject(i).Get();
        if (!wheel) continue;
        EnsureWheelAccessor(*kit, *wheel, i);
        std::string name = "WheelSmoke_" + std::to_string(i);
        Platform::SceneObject* holder = nullptr;
        // Looks through the car's direct children by name, so a second fitting finds
        // "WheelSmoke_2" again instead of adding another.
        for (int c = 0; c < car.GetTransform().ChildCount() && !holder; ++c)
            if (car.GetTransform().Child(c)->Object().Name() == name) holder = &car.GetTransform().Child(c)->Object();
        if (!holder) {
            holder = Platform::SceneObject::Create(name, &car).get();
            // At its wheel, so what sits at the manager itself (the rear arch fire) is there too;
            // the emitters place themselves at the tyre every frame.
            holder->GetTransform().SetLocalPosition(car.GetTransform().InverseTransformPoint(wheel->GetTransform().Position()));
        }
        WheelSmokeManager* manager = holder->GetComponent<WheelSmokeManager>();
        if (!manager) {
            holder->SetActive(false); // the manager reads its wheel when it is created
            manager = holder->AddComponent<WheelSmokeManager>().get();
            manager->_objTargetWheel = wheel;
            // Slots run front left, front right, rear left, rear right: slot 2 is even and not
            // below 2, so it is a left rear wheel.
            manager->_bIsRightSide = i % 2 == 1;
            manager->_bIsFront = i < 2;
            holder->SetActive(true);
        }
        // The rubber's own smoke is tried first, and the built-in templates step in when there is
        // no known rubber or the factory reports failure.
        if (rubber.empty() || !TireFactory::ChangeWheelSmoke(manager, rubber, colour))
            manager->ReplaceSmokeEmitters({init.get(), smoke.get()}, {grass.get()}, colour, white);
        if (wheels) wheels->_wsmWheelSmokeManager[static_cast<std::size_t>(i)] = manager;
        managers[static_cast<std::size_t>(i)] = manager;
    }
    return managers;
}

} // namespace WheelSmokeKit
