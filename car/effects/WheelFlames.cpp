/*
 * Drives the fire on burning tyres and on thrown rubber pieces, and builds both kinds of flame
 * object in code as templates. A wheel-arch manager finds its car monitor on demand and, in each
 * late update, starts or stops its particle systems to follow the tyre's state. A rubber piece
 * works the other way round: Init attaches and starts the flames once, and a routine begun in
 * OnStart shrinks them and destroys the object. RegisterTemplates has to run before either
 * template can be instantiated.
 */
#include "car/effects/WheelFlames.h"

#include "car/blowouts/BlowoutLinks.h"
#include "catalogue/PlayerManager.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ParticleSystemRenderer.h"
#include "platform/render/Renderer.h"
#include "vehicle/scene/RUVEXCar.h"

using namespace Platform;

Component* WheelFlameManager::carMoniter()
{
    // Only a successful lookup is kept, which spares later frames the walk up to the car and the
    // player query.
    if (_carm) return _carm.Get();
    auto* car = Object().GetComponentInParent<Ruvex::RUVEXCar>();
    if (!car) return nullptr;
    auto player = PlayerManager::GetPlayer(car->playerID, &car->Object());
    if (player) _carm = player->carMoniter;
    return _carm.Get();
}

void WheelFlameManager::OnLateUpdate()
{
    Component* monitor = carMoniter();
    if (!monitor) {
        Object().SetActive(false);
        return;
    }
    const auto* condition = dynamic_cast<const ITyreCondition*>(monitor);
    // A monitor that does not implement ITyreCondition counts as a tyre that is not burning, so
    // the flames stop but the object stays active.
    const bool onFire = condition && condition->TyreOnFire();
    for (const auto& ref : flameParticleSystems) {
        ParticleSystem* system = ref.Get();
        if (!system) continue;
        if (onFire && !system->IsPlaying()) system->Play();
        else if (!onFire && system->IsPlaying()) system->Stop();
    }
}

void WheelFlameManager::RemapReferences(const CloneMap& map)
{
    // The defaulted copy constructor copies these references unchanged; without the remap a clone
    // would switch the flames of the object it was copied from.
    for (auto& system : flameParticleSystems) system = map.Remap(system);
    _carm = map.Remap(_carm);
}

void RubberPieceFlamesParticleSystem::Init(Transform& rubberPiece)
{
    GetTransform().SetParent(&rubberPiece, false);
    GetTransform().SetLocalPosition(Vec3::Zero());
    auto* system = Object().GetComponent<ParticleSystem>();
    if (!system) return;
    // With extents of (0.3, 0.4, 0) the magnitude is 0.5, so the default factor of 0.1 caps
    // particles at 0.05. A piece without a renderer keeps the system's existing limit.
    if (const auto* renderer = rubberPiece.Object().GetComponent<Renderer>())
        system->maxParticleSize = renderer->WorldBounds().extents.Magnitude() * sizeFactor;
    system->Play();
}

void RubberParticleFireFadeOff::OnStart()
{
    thisParticleSystem = Object().GetComponent<ParticleSystem>();
    // The delay is drawn once and then used for every step of this fade.
    StartRoutine(FadeOff(m_random.Range(fadeRateMin, fadeRateMax)));
}

Routine RubberParticleFireFadeOff::FadeOff(float fadeRate)
{
    // A step that does not shrink the fire would keep the piece burning for ever.
    while (sizeIncrement > 0.0f) {
        // Fetched again on each pass because the system may be gone after a wait. With the
        // template's values the size falls from 0.3 by 0.05 a step to about 0.05, which is roughly
        // five waits.
        ParticleSystem* system = thisParticleSystem.Get();
        if (!system || system->startSize <= maxFireSize) break;
        co_await Wait::Seconds(fadeRate);
        if (ParticleSystem* still = thisParticleSystem.Get()) still->startSize -= sizeIncrement;
    }
    // New puffs now have no size, and the one-second wait outlasts the 0.35 s life of those
    // already in the air, so no visible flame is cut off by the destruction.
    if (ParticleSystem* system = thisParticleSystem.Get()) system->startSize = 0.0f;
    co_await Wait::Seconds(1.0);
    SceneObject::Destroy(&Object());
}

namespace WheelFlames {
namespace {

// A looping flame: short-lived orange puffs that rise, in world space so they trail the car.
ParticleSystem& Flame(SceneObject& holder, const std::shared_ptr<Material>& look, float size, float rate, std::uint32_t seed)
{
    auto* system = holder.AddComponent<ParticleSystem>().get();
    system->playOnAwake = false;
    system->loop = true;
    system->simulationSpace = ParticleSpace::World;
    system->rateOverTime = rate;
    system->startLifetime = 0.35f;
    system->startSpeed = 1.2f;
    system->startSize = size;
    system->shapeRadius = 0.2f;
    system->gravityModifier = -0.35f;
    system->startColor = Color(1.0f, 0.55f, 0.15f, 0.9f);
    // At 60 puffs a second living 0.35 s about 21 exist at once, so the cap is well clear of
    // normal use.
    system->maxParticles = 200;
    system->randomSeed = seed;
    auto* renderer = holder.AddComponent<ParticleSystemRenderer>().get();
    renderer->fadeOut = true;
    renderer->SetSharedMaterial(look);
    return *system;
}

std::shared_ptr<Material> FlameMaterial()
{
    auto material = std::make_shared<Material>(Shader::Find("Particles/Smoke"), "Flames");
    material->SetMainColor(Color::White());
    return material;
}

} // namespace

void RegisterTemplates()
{
    if (!Resources::HasTemplate(kWheelArchTemplate))
        Resources::RegisterTemplate(kWheelArchTemplate, [](SceneObject& root) {
            auto* manager = root.AddComponent<WheelFlameManager>().get();
            auto look = FlameMaterial();
            // A tall core and a wider, fainter lick around it.
            auto core = SceneObject::Create("FlameCore", &root);
            manager->flameParticleSystems.emplace_back(&Flame(*core, look, 0.35f, 60.0f, 11));
            auto lick = SceneObject::Create("FlameLick", &root);
            lick->GetTransform().SetLocalPosition({0.0f, 0.1f, 0.0f});
            ParticleSystem& wide = Flame(*lick, look, 0.55f, 25.0f, 12);
            // Set after Flame has run, because Flame writes its own colour and radius.
            wide.startColor = Color(1.0f, 0.3f, 0.05f, 0.6f);
            wide.shapeRadius = 0.3f;
            manager->flameParticleSystems.emplace_back(&wide);
        });
    if (!Resources::HasTemplate(kRubberPieceTemplate))
        Resources::RegisterTemplate(kRubberPieceTemplate, [](SceneObject& root) {
            ParticleSystem& system = Flame(root, FlameMaterial(), 0.3f, 30.0f, 13);
            system.shapeRadius = 0.05f;
            root.AddComponent<RubberPieceFlamesParticleSystem>();
            auto* fade = root.AddComponent<RubberParticleFireFadeOff>().get();
            fade->maxFireSize = 0.05f;
            fade->sizeIncrement = 0.05f;
        });
}

} // namespace WheelFlames
