/*
 * Bursts a car's rear tyres, drives what follows on the bare rims, and puts the tyres back.
 * OnStart finds the rear wheels and the wheel manager; BlowoutTyres then swaps sounds, materials
 * and tyre settings, keeping the clips and materials it replaces, and starts one routine per side
 * that throws the rubber. While the tyres are blown, OnUpdate emits sparks and sets the rim glow
 * from the slip and heat that the player's car monitor reports. ResetTyres hands back the saved
 * clips and materials, regathers the rubber and allows another burst.
 */
#include "car/blowouts/TyreBlowoutManager.h"

#include "car/blowouts/BlowoutLinks.h"
#include "car/effects/WheelFlames.h"
#include "car/effects/WheelSmoke.h"
#include "car/parts/CarWheelManager.h"
#include "car/sound/RUVEXTyreSound.h"
#include "platform/engine/Resources.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/math/Random.h"
#include "platform/math/Scalar.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "vehicle/IWheel.h"
#include "vehicle/Material.h"
#include "vehicle/scene/RUVEXCar.h"
#include "vehicle/scene/WheelMorph.h"
#include "vehicle/scene/WheelSkidmark.h"

#include <algorithm>
#include <cmath>

using namespace Platform;

namespace {

bool OnAsphalt(const Ruvex::IWheel& wheel)
{
    const auto* material = dynamic_cast<const Ruvex::RUVEXMaterial*>(wheel.patchMaterial());
    return material && material->surfaceType() == Ruvex::SurfaceType::Asphalt;
}

Vec3 FlatNormalized(Vec3 v)
{
    v.y = 0.0f;
    return v.Magnitude() > 1e-5f ? v.Normalized() : Vec3::Zero();
}

} // namespace

// Members are listed by hand, so a new setting must be added here or the copy starts with its
// default. Run-time state such as tyresBlown and the saved clips and materials is not copied, so
// the copy of a blown car starts with flags of its own.
TyreBlowoutManager::TyreBlowoutManager(const TyreBlowoutManager& other) : Component(other)
{
    // Settings only: a copy finds its own wheels, pieces and plane at its first frame.
    car = other.car;
    carWheelManager = other.carWheelManager;
    sparkParticleSystem = other.sparkParticleSystem;
    sparkSpawnRate = other.sparkSpawnRate;
    sparkMinSpeed = other.sparkMinSpeed, sparkMaxSpeed = other.sparkMaxSpeed;
    sparkMinSize = other.sparkMinSize, sparkMaxSize = other.sparkMaxSize;
    sparkMinLifeTime = other.sparkMinLifeTime, sparkMaxLifetime = other.sparkMaxLifetime;
    sparkSpreadX = other.sparkSpreadX, sparkSpreadY = other.sparkSpreadY;
    sparkInheritVelocity = other.sparkInheritVelocity;
    sparkRandom = other.sparkRandom, sparkRandomStrength = other.sparkRandomStrength;
    emitTime = other.emitTime;
    wheelSpinThreshold = other.wheelSpinThreshold;
    clampY = other.clampY;
    PositionOffset = other.PositionOffset;
    rubberPiecesLeft = other.rubberPiecesLeft;
    rubberPiecesRight = other.rubberPiecesRight;
    rubberMinSpeed = other.rubberMinSpeed, rubberMaxSpeed = other.rubberMaxSpeed;
    rubberMinSpin = other.rubberMinSpin, rubberMaxSpin = other.rubberMaxSpin;
    rubberRandomStrength = other.rubberRandomStrength;
    tyreBlowoutAudioSource = other.tyreBlowoutAudioSource;
    tyreFlamesAudioSource = other.tyreFlamesAudioSource;
    tyreBurstAudioSource = other.tyreBurstAudioSource;
    tyreBlowoutVolume = other.tyreBlowoutVolume;
    wheelAlloySkidAudioClip = other.wheelAlloySkidAudioClip, wheelAlloyRollAudioClip = other.wheelAlloyRollAudioClip;
    _colSmokeMinColour = other._colSmokeMinColour, _colSmokeMaxColour = other._colSmokeMaxColour;
    _fSmokeDensity = other._fSmokeDensity;
    rubberPieceFlameProb = other.rubberPieceFlameProb;
    playerID = other.playerID;
}

void TyreBlowoutManager::RemapReferences(const CloneMap& map)
{
    car = map.Remap(car);
    carWheelManager = map.Remap(carWheelManager);
    sparkParticleSystem = map.Remap(sparkParticleSystem);
    for (auto& p : rubberPiecesLeft) p = map.Remap(p);
    for (auto& p : rubberPiecesRight) p = map.Remap(p);
    tyreBlowoutAudioSource = map.Remap(tyreBlowoutAudioSource);
    tyreFlamesAudioSource = map.Remap(tyreFlamesAudioSource);
    tyreBurstAudioSource = map.Remap(tyreBurstAudioSource);
}

std::shared_ptr<PlayerManager::Player> TyreBlowoutManager::myPlayer() const
{
    return PlayerManager::GetPlayer(playerID, car ? &car.Get()->Object() : nullptr);
}

Ruvex::RUVEXCar* TyreBlowoutManager::Car()
{
    if (!car) car = Ref<Ruvex::RUVEXCar>(Object().GetComponentInParent<Ruvex::RUVEXCar>());
    return car.Get();
}

// The monitor is asked for anew on each call and may be missing, as for a car without a player.
// Callers then take slip and heat as 0 and the tyres as not burning.
const ITyreCondition* TyreBlowoutManager::Condition() const
{
    auto player = myPlayer();
    return player ? dynamic_cast<const ITyreCondition*>(player->carMoniter.Get()) : nullptr;
}

// Wheel 2 is rear left and 3 rear right, the same indexes used for the wheel manager's arrays
// below. Both must exist, and without a car both become null.
bool TyreBlowoutManager::GetWheels()
{
    Ruvex::RUVEXCar* kit = Car();
    wheelLeft = kit ? kit->GetWheel(2) : nullptr;
    wheelRight = kit ? kit->GetWheel(3) : nullptr;
    return wheelLeft && wheelRight;
}

void TyreBlowoutManager::GetTyreRubberPieces()
{
    // Replaces the list with the bodies found below the holder and switches them off, so the
    // pieces stay hidden until BlowTyreRubber wakes them. A missing holder leaves the list empty,
    // and the burst then throws nothing on that side.
    auto collect = [&](const char* path, std::vector<Ref<Rigidbody>>& into) {
        into.clear();
        Transform* holder = GetTransform().Find(path);
        if (!holder) return;
        for (Rigidbody* body : holder->Object().GetComponentsInChildren<Rigidbody>(true)) {
            into.emplace_back(body);
            body->Object().SetActive(false);
        }
    };
    collect("Wheel_RL/TyreRubberPieces", rubberPiecesLeft);
    collect("Wheel_RR/TyreRubberPieces", rubberPiecesRight);
}

// Sets enable only after both the wheels and the wheel manager are found. Without them the method
// stops early, and neither the pieces nor the spark plane are set up.
void TyreBlowoutManager::OnStart()
{
    if (!GetWheels()) {
        Log::Warning("Rear wheels not found.", &Object());
        return;
    }
    if (!carWheelManager) carWheelManager = Ref<CarWheelManager>(GetComponent<CarWheelManager>());
    if (!carWheelManager)
        if (Ruvex::RUVEXCar* kit = Car()) carWheelManager = Ref<CarWheelManager>(kit->Object().GetComponentInChildren<CarWheelManager>(true));
    if (!carWheelManager) {
        Log::Warning("Warning: couldn't find wheel manager", &Object());
        return;
    }
    std::erase_if(rubberPiecesLeft, [](const auto& p) { return !p; });
    std::erase_if(rubberPiecesRight, [](const auto& p) { return !p; });
    if (rubberPiecesLeft.empty() || rubberPiecesRight.empty()) GetTyreRubberPieces();
    enable = true;
    // Sparks collide with a level plane through the world origin. It is an object of its own
    // rather than a child of the car, so OnDestroy has to remove it.
    auto plane = SceneObject::Create("SparksCollisionPlane");
    plane->GetTransform().SetPosition(Vec3::Zero());
    plane->GetTransform().SetRotation(Quat::Identity());
    _collisionPlaneNull = plane.get();
    if (ParticleSystem* sparks = sparkParticleSystem.Get()) {
        sparks->collisionEnabled = true;
        sparks->collisionPlanePoint = plane->GetTransform().Position();
        sparks->collisionPlaneNormal = plane->GetTransform().Up();
    }
}

void TyreBlowoutManager::OnDestroy()
{
    if (SceneObject* plane = _collisionPlaneNull.Get()) SceneObject::Destroy(plane);
}

void TyreBlowoutManager::OnUpdate()
{
    const float dt = Time::DeltaTime();
    if (enable && tyresBlown && wheelLeft && wheelRight) {
        EmitAlloySparks(*wheelLeft, Direction::Left, dt);
        EmitAlloySparks(*wheelRight, Direction::Right, dt);
        UpdateAlloyEdgeGlow(*wheelLeft, 2, leftWheelGlowCooldown);
        UpdateAlloyEdgeGlow(*wheelRight, 3, rightWheelGlowCooldown);
    }
    const ITyreCondition* condition = Condition();
    const bool onFire = condition && condition->TyreOnFire();
    AudioSource* loop = tyreFlamesAudioSource.Get();
    if (!loop) return;
    // The loop's own playing state serves as the memory of the last frame: the ignition sound
    // plays once when the fire starts, and not again until the loop has stopped.
    if (onFire && !loop->IsPlaying()) {
        if (AudioSource* ignition = tyreBurstAudioSource.Get()) ignition->Play();
        loop->Play();
    } else if (!onFire && loop->IsPlaying()) {
        loop->Stop();
    }
}

void TyreBlowoutManager::BlowoutTyres()
{
    // Blowing twice without a reset would save the rim clips as the tyre's own, so a second call
    // does nothing until ResetTyres has run.
    if (tyresBlown) return;
    tyresBlown = true;
    Ruvex::RUVEXCar* kit = Car();
    if (kit)
        if (Rigidbody* body = kit->getRigidbody()) body->SetDrag(0.6f);
    StartRoutine(BlowTyreRubber(rubberPiecesLeft, Direction::Left));
    StartRoutine(BlowTyreRubber(rubberPiecesRight, Direction::Right));
    CarWheelManager* wheels = carWheelManager.Get();
    if (wheels)
        for (int i = 2; i <= 3; ++i) {
            if (auto* morph = wheels->wheelMorphs[static_cast<size_t>(i)].Get()) morph->SetEnabled(false);
            // The rims' sounds: one remembered pair of the tyre's own serves both wheels.
            if (RUVEXTyreSound* sound = wheels->wheelSound[static_cast<size_t>(i)].Get()) {
                if (AudioSource* skid = sound->m_skidInstance.Get()) {
                    savedClipTyreSkid = skid->clip;
                    skid->clip = wheelAlloySkidAudioClip;
                }
                if (AudioSource* roll = sound->m_rollInstance.Get()) {
                    savedClipRollinstance = roll->clip;
                    roll->clip = wheelAlloyRollAudioClip;
                }
            }
            if (auto* marks = wheels->wheelSkidmark[static_cast<size_t>(i)].Get()) marks->TyresBlown(true);
        }
    if (kit) {
        const float width = kit->rearTyreWidth();
        kit->rearTyreWidth(width);
        kit->rearTyreProfile(30.0f);
        // The disc shrinks by 0.3 of the tyre width, with 25.4 turning millimetres into inches: a
        // width of 254 gives 0.3 * 254 / 25.4 = 3 to take off.
        kit->rearTyreDiscDiam(kit->rearTyreDiscDiam() - 0.3f * width / 25.4f);
        for (int i = 2; i <= 3; ++i)
            if (Ruvex::IWheel* wheel = kit->GetWheel(i)) wheel->tyrePressure(50000.0f);
    }
    // The rims alone stay: each rear wheel keeps its first (alloy) material.
    if (wheels && !blownEffectsSaved) {
        // The full list is kept before the renderer is cut down to its front entry: of {alloy,
        // rubber} only alloy remains, and ResetTyres puts back both. An empty list is left as it
        // is.
        auto strip = [&](int i, std::vector<std::shared_ptr<Material>>& saved) {
            MeshRenderer* renderer = wheels->meshRenderer[static_cast<size_t>(i)].Get();
            if (!renderer) return;
            saved = renderer->SharedMaterials();
            if (!saved.empty()) renderer->SetSharedMaterials({saved.front()});
        };
        strip(2, savedMaterials2);
        strip(3, savedMaterials3);
        // Tells ResetTyres that clips and materials were saved; it also keeps an already stripped
        // list from being saved over the full one.
        blownEffectsSaved = true;
    }
    if (AudioSource* bang = tyreBlowoutAudioSource.Get()) bang->Play();
    if (wheels)
        for (BasicWheelSmoke* smoke : wheels->Object().GetComponentsInChildren<BasicWheelSmoke>(true)) {
            smoke->_fMaxDensity = _fSmokeDensity;
            smoke->_colMaxDensityColor = _colSmokeMaxColour;
            smoke->_colMinDensityColor = _colSmokeMinColour;
        }
    // Only the car whose player has the interface focus may fade the warning; another car's burst
    // must leave it alone.
    if (kit && playerID == PlayerManager::uIFocusID && BlowoutLinks::tyreWarningFadeOut) BlowoutLinks::tyreWarningFadeOut(*kit);
}

void TyreBlowoutManager::ResetTyres()
{
    CarWheelManager* wheels = carWheelManager.Get();
    if (wheels) {
        for (int i = 2; i <= 3; ++i) {
            if (auto* morph = wheels->wheelMorphs[static_cast<size_t>(i)].Get()) morph->SetEnabled(true);
            // Clips go back only after a burst saved them. A reset of whole tyres would otherwise
            // overwrite the clips in use with whatever the saved members hold.
            if (blownEffectsSaved)
                if (RUVEXTyreSound* sound = wheels->wheelSound[static_cast<size_t>(i)].Get()) {
                    if (AudioSource* skid = sound->m_skidInstance.Get()) skid->clip = savedClipTyreSkid;
                    if (AudioSource* roll = sound->m_rollInstance.Get()) roll->clip = savedClipRollinstance;
                }
            if (auto* marks = wheels->wheelSkidmark[static_cast<size_t>(i)].Get()) marks->TyresBlown(false);
        }
        if (blownEffectsSaved) {
            if (MeshRenderer* r = wheels->meshRenderer[2].Get()) r->SetSharedMaterials(savedMaterials2);
            if (MeshRenderer* r = wheels->meshRenderer[3].Get()) r->SetSharedMaterials(savedMaterials3);
            blownEffectsSaved = false;
        }
        auto regather = [&](std::vector<Ref<Rigidbody>>& pieces, int wheelIndex) {
            SceneObject* wheel = wheels->_objWheels[static_cast<size_t>(wheelIndex)].Get();
            for (auto& ref : pieces)
                if (Rigidbody* piece = ref.Get()) {
                    // Back on the tyre unburnt: a fire left riding on it would come out again at
                    // the next burst and, its fade stopped, burn for good.
                    for (auto* fire : piece->Object().GetComponentsInChildren<RubberPieceFlamesParticleSystem>(true))
                        SceneObject::Destroy(&fire->Object());
                    // Parented without keeping the world position, then moved to the wheel's
                    // origin, so a piece lying far down the track returns to the tyre. It is
                    // switched off last and waits there for the next burst.
                    if (wheel) piece->GetTransform().SetParent(&wheel->GetTransform(), false);
                    piece->GetTransform().SetLocalPosition(Vec3::Zero());
                    piece->Object().SetActive(false);
                }
        };
        regather(rubberPiecesLeft, 2);
        regather(rubberPiecesRight, 3);
    }
    tyresBlown = false;
}

// The list is taken by value because the routine outlives the call that started it and must hold
// its own copy across the waits.
Routine TyreBlowoutManager::BlowTyreRubber(std::vector<Ref<Rigidbody>> pieces, Direction outDirection)
{
    Random& random = Random::Engine();
    std::shared_ptr<SceneObject> burning;
    size_t next = 0;
    while (next < pieces.size()) {
        // Rubber leaves in random batches, one a frame, cut to what is left: with 10 pieces, a
        // batch of 6 and then a draw of 5 throws only the last 4. A dead reference is skipped but
        // still counts towards its batch.
        size_t n = std::min(static_cast<size_t>(random.Range(3, 8)), pieces.size() - next);
        for (size_t k = 0; k < n; ++k, ++next) {
            Rigidbody* piece = pieces[next].Get();
            if (!piece) continue;
            const float speed = random.Range(rubberMinSpeed, rubberMaxSpeed);
            piece->GetTransform().SetParent(nullptr, true);
            piece->Object().SetActive(true);
            // Whether a piece burns is the effect's own draw: the pieces fly the same either way.
            const bool lit = m_flameRandom.Value() < rubberPieceFlameProb;
            if (const ITyreCondition* condition = Condition(); lit && condition && condition->TyreOnFire()) {
                // The template is loaded for the first burning piece only and reused for the rest
                // of this side; without a template the pieces fly unlit.
                if (!burning && Resources::HasTemplate(WheelFlames::kRubberPieceTemplate))
                    burning = Resources::LoadTemplate(WheelFlames::kRubberPieceTemplate);
                if (burning)
                    if (auto flames = SceneObject::Instantiate(*burning, nullptr))
                        if (auto* init = flames->GetComponent<RubberPieceFlamesParticleSystem>()) init->Init(piece->GetTransform());
            }
            Ruvex::RUVEXCar* kit = Car();
            Vec3 r = kit ? kit->GetTransform().Right() : Vec3::Right();
            Vec3 s = random.InsideUnitSphere();
            const float k01 = Clamp01(rubberRandomStrength);
            // Strength 0 throws straight out sideways, -r on the left and r on the right; 1
            // replaces that by the random vector s, and 0.5 lies halfway. Any downward part is
            // then cut, so no piece is thrown at the ground.
            Vec3 dir = outDirection == Direction::Left ? -r + (s + r) * k01 : r + (s - r) * k01;
            if (dir.y < 0.0f) dir.y = 0.0f;
            piece->AddForce(dir * speed, ForceMode::VelocityChange);
            piece->AddTorque(random.InsideUnitSphere() * random.Range(rubberMinSpin, rubberMaxSpin), ForceMode::Force);
        }
        co_await Wait::NextFrame();
    }
}

void TyreBlowoutManager::EmitAlloySparks(Ruvex::IWheel& wheel, Direction offsetDirection, float deltaTime)
{
    const ITyreCondition* condition = Condition();
    const float slip = condition ? condition->SmoothedTyreSlip() : 0.0f;
    // No contact or no slip means no sparks, and also no time gathered, so a long spell of grip
    // cannot build up into a burst.
    if (!wheel.HasPatch() || slip <= 0.0f) return;
    Vec3 a, b;
    wheel.GetPatch(a, b, patchCentre, patchNormal);
    Ruvex::RUVEXCar* kit = Car();
    if (!kit) return;
    const Vec3 r = FlatNormalized(kit->GetTransform().Right());
    patchLeft = patchCentre - r * (wheel.width() * 0.5f);
    patchRight = patchCentre + r * (wheel.width() * 0.5f);
    emitDeltaTime += deltaTime;
    spawnInterval = sparkSpawnRate > 0.0f ? 1.0f / sparkSpawnRate : 0.0f;
    sparkEmitCount = 0;
    if (spawnInterval > 0.0f && emitDeltaTime > spawnInterval) {
        const float heat = condition ? condition->AlloyHeat() : 0.0f;
        // Heat scales the number due: at 100 a second the interval is 0.01, so 0.035 s at heat 0.5
        // gives floor(1.75) = 1 per edge, and a cold rim gives 0.
        sparkEmitCount = static_cast<int>(std::floor(emitDeltaTime / spawnInterval * heat));
        emitDeltaTime = std::fmod(emitDeltaTime, spawnInterval);
    }
    // Tested after the gathered time has been used up, so driving over another surface does not
    // store sparks for the return to asphalt.
    if (!OnAsphalt(wheel) || sparkEmitCount == 0) return;
    const float w = wheel.w();
    // The threshold leaves a band around standstill: with 5, a w of -6 is Forward, 6 is Backward
    // and 3 is Null, which adds no push along the car.
    sparkWheelSpinDirection = w < -wheelSpinThreshold ? Direction::Forward
                              : w > wheelSpinThreshold ? Direction::Backward
                                                       : Direction::Null;
    Random& random = Random::Engine();
    const Vec3 f = FlatNormalized(kit->GetTransform().Forward());
    auto randomVelocity = [&] {
        Vec3 s = random.InsideUnitSphere();
        Vec3 v{s.x * sparkSpreadX, s.y * sparkSpreadY, 1.0f + s.z};
        // sparkRandom works as a percentage: 25 gives about a quarter of the sparks the extra
        // scatter. The floor on y comes after it, so the scatter cannot take y below clampY.
        if (sparkRandom > static_cast<float>(random.Range(0, 100))) v = v + random.InsideUnitSphere() * sparkRandomStrength;
        v.y = std::max(v.y, clampY);
        return v;
    };
    ParticleSystem* system = sparkParticleSystem.Get();
    for (int i = 0; i < sparkEmitCount; ++i) {
        sparkSpeed = random.Range(sparkMinSpeed, sparkMaxSpeed) * slip;
        sparkWheelVelocity = sparkWheelSpinDirection == Direction::Forward    ? Vec3{0.0f, 0.0f, 1.0f} * sparkSpeed
                             : sparkWheelSpinDirection == Direction::Backward ? Vec3{0.0f, 0.0f, -1.0f} * sparkSpeed
                                                                              : Vec3::Zero();
        sparkRandomVelocity = randomVelocity();
        sparkVelocity = kit->GetTransform().TransformDirection(sparkRandomVelocity + sparkWheelVelocity);
        // Mirrored between the wheels: a positive x moves the left wheel's sparks to the right and
        // the right wheel's to the left, towards the middle of the car.
        sparkOffset = (offsetDirection == Direction::Left ? r * PositionOffset.x : -r * PositionOffset.x) +
                      f * PositionOffset.z + Vec3{0.0f, 1.0f, 0.0f} * PositionOffset.y;
        EmitParams spark;
        spark.position = patchLeft + sparkOffset;
        spark.velocity = sparkVelocity;
        spark.startSize = random.Range(sparkMinSize, sparkMaxSize);
        spark.startLifetime = random.Range(sparkMinLifeTime, sparkMaxLifetime);
        spark.startColor = Color32(255, 255, 255, 255);
        if (system) system->Emit(spark, 1);
        // The right edge draws its own scatter but shares speed, size, lifetime and offset with
        // the left, so a count of 3 emits 6 particles.
        sparkRandomVelocity = randomVelocity();
        sparkVelocity = kit->GetTransform().TransformDirection(sparkRandomVelocity + sparkWheelVelocity);
        spark.position = patchRight + sparkOffset;
        spark.velocity = sparkVelocity;
        if (system) system->Emit(spark, 1);
    }
    emitDeltaTime = 0.0f;
}

void TyreBlowoutManager::UpdateAlloyEdgeGlow(Ruvex::IWheel& wheel, int wheelIndex, float& cooldownValue)
{
    const ITyreCondition* condition = Condition();
    const float heat = condition ? condition->AlloyHeat() : 0.0f;
    // On asphalt the glow climbs by 0.025 a call and then snaps to the heat: from 0.49 towards 0.5
    // it goes to 0.515, then to 0.5. Off asphalt or in the air it falls by the same step and
    // settles at 0.
    if (wheel.HasPatch() && OnAsphalt(wheel))
        cooldownValue = cooldownValue < heat ? cooldownValue + 0.025f : heat;
    else
        cooldownValue = cooldownValue > 0.0f ? cooldownValue - 0.025f : 0.0f;
    CarWheelManager* wheels = carWheelManager.Get();
    MeshRenderer* renderer = wheels ? wheels->meshRenderer[static_cast<size_t>(wheelIndex)].Get() : nullptr;
    if (renderer && !renderer->SharedMaterials().empty() && renderer->SharedMaterials().front())
        renderer->SharedMaterials().front()->SetFloat("_Heat", cooldownValue);
}
