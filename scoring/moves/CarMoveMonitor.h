#pragma once

#include "car/control/CarLinks.h"
#include "catalogue/PlayerManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "scoring/moves/Arc.h"
#include "ui/alerts/Reward.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Platform {
class CapsuleCollider;
}
namespace Ruvex {
class RUVEXCar;
}
class CarMonitor;
class ColliderMonitor;
class RewardManager;
class RewardOngoing;
class RewardScoring;
class RewardStatistics;

enum class MoveMonitorState : int32_t { Null = 0, Monitoring = 1, Finished = 2 };

// Turns a car's motion into scored moves. Each frame it measures the car (smoothed rear slip
// from the car monitor, yaw rate, turn and gear direction) and sets one flag per move kind; a
// raised flag starts that move's routine unless it runs already. Ongoing moves (vevozer, drift,
// crabbing, crowd, tyre flames) score every frame while they last and complete or fail; single
// moves (donut, eight, spin turns, J-turn, handbrake turn, close call) score once. Nothing is
// watched until the race sets `moveMonitorState` to Monitoring.
class CarMoveMonitor : public Platform::Component, public IPlayerComponent {
public:
    PLATFORM_CLONEABLE(CarMoveMonitor)
    CarMoveMonitor() = default;
    CarMoveMonitor(const CarMoveMonitor& other);

    enum class SpinTurnState : int32_t { Null = 0, Started = 1, Finished = 2, Failed = 3 };

    int playerID = 0;
    Platform::Ref<Ruvex::RUVEXCar> m_car;
    bool debug = false;
    MoveMonitorState moveMonitorState = MoveMonitorState::Null;
    bool enable = false;
    bool monitorVevozers = false, monitorDrifts = false, monitorCrabbing = false, monitorCrowd = false,
         monitorArcs = false, monitorSpinTurns = false, monitorHandbrakeTurns = false, monitorCloseCalls = false;
    bool isVevozerMonitoring = false, isArcMonitoring = false, isDriftMonitoring = false, isCrabbingMonitoring = false,
         isCrowdMonitoring = false, isSpinTurnMonitoring = false, isHandbrakeTurnMonitoring = false,
         isCloseCallMonitoring = false;
    bool isTyreFlameMonitoring = false;
    float collisionBufferTime = 1.0f;
    bool colliding = false;
    float lastCollisionTime = 0.0f;
    bool CollisionResetsPowerUp = true;
    float crowdExcitementThreshold = 0.9f;
    float crowdTimeThreshold = 1.0f;
    bool crowdExcited = false;
    float vevozerExcitement = 0.005f, driftExcitement = 0.005f, crabbingExcitement = 0.005f,
          tyreFlamesExcitement = 0.005f;
    // Against the car monitor's smoothed slip (0..1): a standing burnout holds about 0.5 and
    // more, a powered slide 0.3 to 0.5, plain driving stays at 0 (see docs/architecture.md).
    float vevozerTyreSlipThreshold = 0.1f;
    float vevozerTimeThreshold = 1.0f;
    bool vevozerIgnoreThresholds = false;
    bool vevozer = false;
    float driftDistanceThreshold = 5.0f;
    float driftAngleThreshold = 5.0f;
    float driftSpeedThreshold = 10.0f;
    float driftTimeThreshold = 1.5f;
    bool driftIgnoreThresholds = false;
    bool drifting = false;
    float crabbingDistanceThreshold = 2.0f;
    float crabbingMinSpeedThreshold = 2.0f, crabbingMaxSpeedThreshold = 15.0f;
    float crabbingTimeThreshold = 2.0f;
    float crabbingSpinThreshold = 1.0f;
    bool crabbingIgnoreThresholds = false;
    bool crabbing = false;

    // Single moves.
    float donutAngleThreshold = 340.0f;
    float donutDistanceThreshold = 10.0f;
    float eightAngleThreshold = 250.0f;
    float eightDistanceThreshold = 10.0f;
    float eightTimeThreshold = 1.0f;
    float spinTurnStartSpeedThreshold = 30.0f;
    float spinTurnMinTimeThreshold = 0.1f;
    float spinTurnExitSpeedThreshold = 10.0f;
    float spinTurnVelocityThreshold = 1.0f;
    float spinTurnAngleThreshold = 90.0f;
    float moveAngleThresholdOffset = 140.0f;
    float oneEightyAngleThreshold = 180.0f, threeSixtyAngleThreshold = 360.0f, fiveFortyAngleThreshold = 540.0f,
          sevenTwentyAngleThreshold = 720.0f;
    bool spinTurning = false;
    SpinTurnState spinTurnState = SpinTurnState::Null;
    float handbrakeTurnAngleThreshold = 90.0f;
    float handbrakeTurnDistanceThreshold = 0.5f;
    float handbrakeTurnSpinThreshold = 0.5f;
    float handbrakeTurnSpeedThreshold = 2.0f;
    float handbrakeTurnHoldTimeMax = 0.2f;
    float handbrakeTurnTimeThreshold = 0.5f;
    // An analogue trigger rarely reports exactly 1: this much counts as pulled.
    float handbrakePulledThreshold = 0.99f;
    bool handbrakeTurning = false;
    float closeCallSpinThreshold = 1.0f;

    Platform::Ref<Platform::CapsuleCollider> capsuleCollider;
    Platform::Ref<ColliderMonitor> meshColliderMonitor, capsuleColliderMonitor;
    bool closeCall = false;
    float scoreBuffer = 0.0f;
    int reputationBuffer = 0, ratingBuffer = 0;
    float tyreSlipSmooth = 0.0f;
    float spinVelocity = 0.0f;
    float spinVelocitySmooth = 0.0f;
    std::vector<Arc> arc; // newest first
    int arcRecordsMax = 2;
    float tractionChangeRate = 8.0f;
    float spinVelocityOld = 0.0f;
    float spinChangeRate = 1.0f;
    float speedOld = 0.0f;
    CarTurnDirection turningDirection = CarTurnDirection::Left, turningDirectionOld = CarTurnDirection::Left;
    CarDrivingDirection drivingDirection = CarDrivingDirection::Forward, drivingDirectionOld = CarDrivingDirection::Forward;

    std::shared_ptr<PlayerManager::Player> myPlayer() const;
    PlayerRole PlayerComponentRole() const override { return PlayerRole::CarMoveMonitor; }
    void SetPlayerID(int id) override { playerID = id; }

    // Binds the car and points its scoring at this car's readings (heat, slip, the tyres' smoke
    // rate, the move thresholds).
    void SetCar(Ruvex::RUVEXCar* car);
    void MonitorAllMoves(bool monitorAll);
    void ResetCarMoveMonitor() { vevozer = false; }
    void CollisionEnter();
    void CollisionStay();
    void CollisionExit();
    // The unsigned angle in degrees between two vectors (0 when either is about zero).
    static float Angle(const Platform::Vec3& a, const Platform::Vec3& b);

    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::CloneMap& map) override;

    // What the ongoing-move routine of one kind needs to know (vevozer, drift, crabbing, crowd).
    struct OngoingKind;

private:
    Platform::Routine OngoingRoutine(const OngoingKind& kind);
    Platform::Routine TyreFlamesRoutine();
    Platform::Routine ArcRoutine();
    Platform::Routine SpinTurnRoutine();
    Platform::Routine HandbrakeTurnRoutine();
    Platform::Routine CloseCallRoutine();
    void StartRoutines();
    void GradeSpinTurn(float turnAngle, int startGear);
    // A finished single move: buffered, built, handed to the reward manager.
    std::shared_ptr<Reward> BookSingle(RewardType type, const char* name, float score, int rating);
    void DebugLog(const char* text) const;
    void Unsubscribe();
    void BindScoringReadings();

    RewardManager* Manager() const;
    RewardScoring* Scoring() const;
    RewardStatistics* Statistics() const;
    CarMonitor* Monitor() const;
    int ReputationPerStar() const;
};

// Registers "DisposableManagers/CarMoveMonitor", the object every built car carries its move
// detection on.
void RegisterCarMoveMonitorTemplate();
