#pragma once

#include "catalogue/PlayerManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/math/Color.h"
#include "platform/math/Random.h"
#include "platform/math/Vec3.h"

#include <memory>
#include <vector>

namespace Platform {
class AudioClip;
class AudioSource;
class Material;
class ParticleSystem;
class Rigidbody;
class SceneObject;
}
namespace Ruvex {
class IWheel;
class RUVEXCar;
}
class CarWheelManager;
class ITyreCondition;

// The rear tyres bursting when they are worn through: rubber pieces fly off, the car rolls on
// its rims (small bare wheels, extra drag, rim sparks and glow on asphalt), and the fire sound
// follows the car monitor's tyre fire, blown or not.
class TyreBlowoutManager : public Platform::Component, public IPlayerComponent {
public:
    PLATFORM_CLONEABLE(TyreBlowoutManager)
    TyreBlowoutManager() = default;
    TyreBlowoutManager(const TyreBlowoutManager& other);

    enum class Direction : int { Forward = 0, Backward = 1, Left = 2, Right = 3, Null = 4 };

    bool enable = false;
    bool debug = false;
    Platform::Ref<Ruvex::RUVEXCar> car;
    Ruvex::IWheel* wheelLeft = nullptr;
    Ruvex::IWheel* wheelRight = nullptr;
    Platform::Ref<CarWheelManager> carWheelManager;
    bool tyresBlown = false;
    Platform::Ref<Platform::ParticleSystem> sparkParticleSystem;
    float sparkSpawnRate = 300.0f;
    int sparkEmitCount = 0;
    float spawnInterval = 0.0f;
    float sparkSpeed = 1.0f;
    float sparkMinSpeed = 5.0f, sparkMaxSpeed = 10.0f;
    float sparkMinSize = 0.02f, sparkMaxSize = 0.05f;
    float sparkMinLifeTime = 0.3f, sparkMaxLifetime = 1.2f;
    float sparkSpreadX = 0.5f, sparkSpreadY = 3.0f;
    Platform::Vec3 sparkVelocity, sparkWheelVelocity, sparkRandomVelocity;
    Direction sparkWheelSpinDirection = Direction::Forward;
    float sparkInheritVelocity = 0.5f; // an asset setting the sparks do not use
    float sparkRandom = 5.0f;
    float sparkRandomStrength = 5.0f;
    Platform::Vec3 sparkOffset;
    float emitTime = 0.0f; // an asset setting; emitDeltaTime is the time owed
    float emitDeltaTime = 0.0f;
    float wheelSpinThreshold = 5.0f;
    float clampY = 0.2f;
    Platform::Vec3 PositionOffset;
    Platform::Vec3 patchLeft, patchRight, patchCentre, patchNormal;
    std::vector<Platform::Ref<Platform::Rigidbody>> rubberPiecesLeft, rubberPiecesRight;
    float rubberMinSpeed = 5.0f, rubberMaxSpeed = 15.0f;
    float rubberMinSpin = 0.1f, rubberMaxSpin = 1.0f;
    float rubberRandomStrength = 1.0f;
    Platform::Ref<Platform::AudioSource> tyreBlowoutAudioSource, tyreFlamesAudioSource, tyreBurstAudioSource;
    float tyreBlowoutVolume = 1.0f; // an asset setting; the bang plays at its source's volume
    // The rims' skid and roll, given to the rear tyre sounds while the tyres are blown.
    std::shared_ptr<Platform::AudioClip> wheelAlloySkidAudioClip, wheelAlloyRollAudioClip;
    Platform::Color _colSmokeMinColour, _colSmokeMaxColour;
    float _fSmokeDensity = 0.0f;
    float rubberPieceFlameProb = 0.25f;
    float leftWheelGlowCooldown = 0.0f, rightWheelGlowCooldown = 0.0f;
    Platform::Ref<Platform::SceneObject> _collisionPlaneNull;
    int playerID = 0;
    // The rear tyre sounds' own clips, put back by ResetTyres.
    std::shared_ptr<Platform::AudioClip> savedClipTyreSkid, savedClipRollinstance;
    std::vector<std::shared_ptr<Platform::Material>> savedMaterials2, savedMaterials3;

    std::shared_ptr<PlayerManager::Player> myPlayer() const;
    PlayerRole PlayerComponentRole() const override { return PlayerRole::TyreBlowoutManager; }
    void SetPlayerID(int id) override { playerID = id; }

    // Bursts the rear tyres; a second call before ResetTyres changes nothing, so the reset
    // still has the tyres' own look to put back.
    void BlowoutTyres();
    void ResetTyres();
    bool GetWheels();
    void GetTyreRubberPieces();
    void EmitAlloySparks(Ruvex::IWheel& wheel, Direction offsetDirection, float deltaTime);
    void UpdateAlloyEdgeGlow(Ruvex::IWheel& wheel, int wheelIndex, float& cooldownValue);

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    Platform::Routine BlowTyreRubber(std::vector<Platform::Ref<Platform::Rigidbody>> pieces, Direction outDirection);
    const ITyreCondition* Condition() const;
    Ruvex::RUVEXCar* Car();
    bool blownEffectsSaved = false;
    // Which thrown pieces burn: the effect's own draws.
    Platform::Random m_flameRandom{23};
};
