/*
 * Turns the car's motion into scored driving moves. OnUpdate boils slip, spin, speed, gear and
 * contacts down to flags, and StartRoutines launches a coroutine for a raised flag whose routine
 * isn't already running. Each coroutine sums its own angle, distance or time over the frames, then
 * reports a reward to the player's RewardManager and statistics. OnLateUpdate stores the
 * directions and speed that the next frame is compared with. SetCar has to come first: it decides
 * whether updates run at all and subscribes to the body's collisions, which spoil moves in
 * progress and hold back new ones for a buffer time.
 */
#include "scoring/moves/CarMoveMonitor.h"

#include "car/parts/CarWheelManager.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/math/Scalar.h"
#include "platform/physics/Collider.h"
#include "scoring/monitor/CarMonitor.h"
#include "scoring/moves/ColliderMonitor.h"
#include "scoring/rewards/RewardManager.h"
#include "scoring/rewards/RewardScoring.h"
#include "scoring/rewards/RewardStatistics.h"
#include "scoring/rewards/Rewards.h"
#include "scoring/rewards/ScoringHooks.h"
#include "vehicle/scene/RUVEXCar.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace Platform;

namespace {

float Now() { return static_cast<float>(Time::Time()); }

// 180 / pi. std::acos and the yaw rate work in radians, while turn angles are summed in degrees.
constexpr float kDegreesPerRadian = 57.29578f;

} // namespace

// One ongoing kind: its flag, running flag, ignore flag, extra rules and statistics.
struct CarMoveMonitor::OngoingKind {
    RewardType type;
    const char* name;
    // Pointers to members, not values, so one shared table serves any number of cars and the
    // routine sees the current flag and threshold each frame.
    bool CarMoveMonitor::*flag;
    // Raised while the routine runs; it keeps StartRoutines from launching a second one for the
    // same move.
    bool CarMoveMonitor::*running;
    // While set, the move is recorded on its first frame without meeting its thresholds. The
    // routine clears it on ending, so it serves one move.
    bool CarMoveMonitor::*ignore;                // null: no ignore flag
    float CarMoveMonitor::*timeThreshold;
    float CarMoveMonitor::*distanceThreshold; // null: time alone records it
    float CarMoveMonitor::*excitement;           // null: no excitement at the car
    bool sameTurn;      // ends when the turn direction changes (drift)
    bool endsWhenBlown; // ends, not failing, when the tyres blow (crabbing)
    bool timeOnly;      // scored and rated on time alone, whatever the gear does (crowd)
    // May be null, in which case the start isn't logged.
    const char* started;
    const char* failed;
    const char* completed;
    const char* stopped;
};

namespace {

// Declared ahead because StartRoutines uses these tables before the point where they are defined.
const CarMoveMonitor::OngoingKind* VevozerKind();
const CarMoveMonitor::OngoingKind* DriftKind();
const CarMoveMonitor::OngoingKind* CrabbingKind();
const CarMoveMonitor::OngoingKind* CrowdKind();

} // namespace

// The settings are listed by hand, so one added to the class reaches a clone only if it is added
// here as well.
CarMoveMonitor::CarMoveMonitor(const CarMoveMonitor& other) : Component(other), IPlayerComponent(other)
{
    // Settings carry over; what a race left behind (flags, routines, arcs, bindings) does not.
    playerID = other.playerID;
    debug = other.debug;
    collisionBufferTime = other.collisionBufferTime;
    CollisionResetsPowerUp = other.CollisionResetsPowerUp;
    crowdExcitementThreshold = other.crowdExcitementThreshold;
    crowdTimeThreshold = other.crowdTimeThreshold;
    vevozerExcitement = other.vevozerExcitement, driftExcitement = other.driftExcitement;
    crabbingExcitement = other.crabbingExcitement, tyreFlamesExcitement = other.tyreFlamesExcitement;
    vevozerTyreSlipThreshold = other.vevozerTyreSlipThreshold;
    vevozerTimeThreshold = other.vevozerTimeThreshold;
    driftDistanceThreshold = other.driftDistanceThreshold, driftAngleThreshold = other.driftAngleThreshold;
    driftSpeedThreshold = other.driftSpeedThreshold, driftTimeThreshold = other.driftTimeThreshold;
    crabbingDistanceThreshold = other.crabbingDistanceThreshold;
    crabbingMinSpeedThreshold = other.crabbingMinSpeedThreshold, crabbingMaxSpeedThreshold = other.crabbingMaxSpeedThreshold;
    crabbingTimeThreshold = other.crabbingTimeThreshold, crabbingSpinThreshold = other.crabbingSpinThreshold;
    donutAngleThreshold = other.donutAngleThreshold, donutDistanceThreshold = other.donutDistanceThreshold;
    eightAngleThreshold = other.eightAngleThreshold, eightDistanceThreshold = other.eightDistanceThreshold;
    eightTimeThreshold = other.eightTimeThreshold;
    spinTurnStartSpeedThreshold = other.spinTurnStartSpeedThreshold;
    spinTurnMinTimeThreshold = other.spinTurnMinTimeThreshold;
    spinTurnExitSpeedThreshold = other.spinTurnExitSpeedThreshold;
    spinTurnVelocityThreshold = other.spinTurnVelocityThreshold;
    spinTurnAngleThreshold = other.spinTurnAngleThreshold;
    moveAngleThresholdOffset = other.moveAngleThresholdOffset;
    oneEightyAngleThreshold = other.oneEightyAngleThreshold, threeSixtyAngleThreshold = other.threeSixtyAngleThreshold;
    fiveFortyAngleThreshold = other.fiveFortyAngleThreshold, sevenTwentyAngleThreshold = other.sevenTwentyAngleThreshold;
    handbrakeTurnAngleThreshold = other.handbrakeTurnAngleThreshold;
    handbrakeTurnDistanceThreshold = other.handbrakeTurnDistanceThreshold;
    handbrakeTurnSpinThreshold = other.handbrakeTurnSpinThreshold;
    handbrakeTurnSpeedThreshold = other.handbrakeTurnSpeedThreshold;
    handbrakeTurnHoldTimeMax = other.handbrakeTurnHoldTimeMax;
    handbrakeTurnTimeThreshold = other.handbrakeTurnTimeThreshold;
    handbrakePulledThreshold = other.handbrakePulledThreshold;
    closeCallSpinThreshold = other.closeCallSpinThreshold;
    arcRecordsMax = other.arcRecordsMax;
    tractionChangeRate = other.tractionChangeRate;
    spinChangeRate = other.spinChangeRate;
}

void CarMoveMonitor::RemapReferences(const CloneMap& map)
{
    m_car = map.Remap(m_car);
    capsuleCollider = map.Remap(capsuleCollider);
    meshColliderMonitor = map.Remap(meshColliderMonitor);
    capsuleColliderMonitor = map.Remap(capsuleColliderMonitor);
}

// Unsigned angle between two vectors in degrees, 0 to 180, whatever their lengths. For (1,0,0) and
// (0,0,1) the dot product is 0, acos gives 1.5708 and the result is 90.
float CarMoveMonitor::Angle(const Vec3& a, const Vec3& b)
{
    const float denominator = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
    // A vector of almost no length has no direction, so the angle counts as 0 and the division
    // below is never reached with a zero denominator. A car at rest therefore shows no drift
    // angle.
    if (a.SqrMagnitude() * b.SqrMagnitude() < 1e-15f) return 0.0f;
    // Rounding can carry the quotient slightly past 1 for parallel vectors, and acos would then
    // return NaN; the clamp prevents that.
    return std::acos(std::clamp(Vec3::Dot(a, b) / denominator, -1.0f, 1.0f)) * kDegreesPerRadian;
}

// Looked up on every call instead of being kept, and it can come back empty. The helpers below
// pass that on as null, so their callers test the result before using it.
std::shared_ptr<PlayerManager::Player> CarMoveMonitor::myPlayer() const
{
    return PlayerManager::GetPlayer(playerID, m_car ? &m_car.Get()->Object() : nullptr);
}

RewardManager* CarMoveMonitor::Manager() const
{
    auto player = myPlayer();
    return player ? player->Get<RewardManager>(PlayerRole::RewardManager) : nullptr;
}

RewardScoring* CarMoveMonitor::Scoring() const
{
    RewardManager* manager = Manager();
    return manager ? manager->scoring.Get() : nullptr;
}

RewardStatistics* CarMoveMonitor::Statistics() const
{
    RewardManager* manager = Manager();
    return manager ? manager->stats.Get() : nullptr;
}

CarMonitor* CarMoveMonitor::Monitor() const
{
    auto player = myPlayer();
    return player ? player->Get<CarMonitor>(PlayerRole::CarMonitor) : nullptr;
}

// Without a manager the value is 0; the result is passed to RecordMove with each finished move.
int CarMoveMonitor::ReputationPerStar() const
{
    RewardManager* manager = Manager();
    return manager ? manager->reputationPerRewardStar : 0;
}

void CarMoveMonitor::DebugLog(const char* text) const
{
    if (debug) Log::Info(text, &Object());
}

// Only the body's monitor has handlers to remove. The capsule's monitor is never subscribed to;
// OnUpdate polls its state for close calls.
void CarMoveMonitor::Unsubscribe()
{
    if (ColliderMonitor* body = meshColliderMonitor.Get()) {
        body->collisionEnter.Unsubscribe(this, &CarMoveMonitor::CollisionEnter);
        body->collisionStay.Unsubscribe(this, &CarMoveMonitor::CollisionStay);
        body->collisionExit.Unsubscribe(this, &CarMoveMonitor::CollisionExit);
    }
}

// The body's events hold a pointer to this object, so the handlers have to go before it does.
void CarMoveMonitor::OnDestroy() { Unsubscribe(); }

// Binds this monitor to a car, or with null releases it. Updates are enabled only when both the
// body's and the capsule's collider monitors are found; with either missing, a warning is logged
// and OnUpdate does nothing.
void CarMoveMonitor::SetCar(Ruvex::RUVEXCar* car)
{
    // Has to run while meshColliderMonitor still points at the former car; once that link is
    // overwritten, its handlers could no longer be reached.
    Unsubscribe();
    m_car = Ref<Ruvex::RUVEXCar>(car);
    enable = false;
    meshColliderMonitor = Ref<ColliderMonitor>(car ? car->GetComponent<ColliderMonitor>() : nullptr);
    if (!meshColliderMonitor) Log::Warning("Unable to find mesh collider monitor.", &Object());
    capsuleCollider = Ref<CapsuleCollider>(car ? car->Object().GetComponentInChildren<CapsuleCollider>(true) : nullptr);
    capsuleColliderMonitor =
        Ref<ColliderMonitor>(capsuleCollider ? capsuleCollider->Object().GetComponent<ColliderMonitor>() : nullptr);
    if (!capsuleColliderMonitor) Log::Warning("Unable to find capsule collider monitor.", &Object());
    enable = meshColliderMonitor && capsuleColliderMonitor;
    if (ColliderMonitor* body = meshColliderMonitor.Get()) {
        body->collisionEnter.Subscribe(this, &CarMoveMonitor::CollisionEnter);
        body->collisionStay.Subscribe(this, &CarMoveMonitor::CollisionStay);
        body->collisionExit.Subscribe(this, &CarMoveMonitor::CollisionExit);
    }
    // Comes after m_car is set, because the player, and through it the scoring, is looked up with
    // the car's object.
    BindScoringReadings();
}

void CarMoveMonitor::BindScoringReadings()
{
    if (!m_car) return; // no car, no player to ask for its scoring
    RewardScoring* scoring = Scoring();
    if (!scoring) return;
    // Read afresh each time: the wheels' smoke rate follows a tyre change, the heat the race.
    scoring->carReadings = [self = Ref<CarMoveMonitor>(this)] {
        RewardScoring::CarReadings readings;
        // The callback holds a Ref and resolves it on each call, so it may outlive this component;
        // it then returns default readings.
        CarMoveMonitor* moves = self.Get();
        if (!moves) return readings;
        readings.tyreSlipSmooth = moves->tyreSlipSmooth;
        readings.donutDistanceThreshold = moves->donutDistanceThreshold;
        readings.eightDistanceThreshold = moves->eightDistanceThreshold;
        readings.oneEightyAngleThreshold = moves->oneEightyAngleThreshold;
        readings.threeSixtyAngleThreshold = moves->threeSixtyAngleThreshold;
        readings.fiveFortyAngleThreshold = moves->fiveFortyAngleThreshold;
        readings.sevenTwentyAngleThreshold = moves->sevenTwentyAngleThreshold;
        readings.closeCallSpinThreshold = moves->closeCallSpinThreshold;
        auto player = moves->myPlayer();
        // The slip and the thresholds are already filled in at this point, so without a player
        // only the heat and smoke rate stay at their defaults.
        if (!player) return readings;
        if (CarMonitor* monitor = player->Get<CarMonitor>(PlayerRole::CarMonitor)) readings.alloyHeat = monitor->alloyHeat;
        if (CarWheelManager* wheels = player->Get<CarWheelManager>(PlayerRole::CarWheelManager))
            readings.scoreSmokeEmitRate = wheels->SmokeScoreMultiplyer();
        return readings;
    };
}

// Tyre flames have no switch here: StartRoutines starts that move from the fire alone.
void CarMoveMonitor::MonitorAllMoves(bool monitorAll)
{
    monitorVevozers = monitorDrifts = monitorCrabbing = monitorCrowd = monitorArcs = monitorSpinTurns =
        monitorHandbrakeTurns = monitorCloseCalls = monitorAll;
}

// Counts the crash and, if so configured, resets the power-up. The colliding flag stays up after
// the contact ends, until OnUpdate finds the buffer time has passed, so routines that resume a few
// frames later still see the crash.
void CarMoveMonitor::CollisionEnter()
{
    colliding = true;
    lastCollisionTime = Now();
    RewardManager* manager = Manager();
    if (manager && CollisionResetsPowerUp) manager->ResetPowerUp();
    if (RewardStatistics* stats = manager ? manager->stats.Get() : nullptr) ++stats->crashCount;
}

// Continued contact and its end both renew the time, so the buffer runs from the last touch and
// not from the first.
void CarMoveMonitor::CollisionStay() { lastCollisionTime = Now(); }
void CarMoveMonitor::CollisionExit() { lastCollisionTime = Now(); }

void CarMoveMonitor::OnUpdate()
{
    if (!enable) return;
    // Monitoring is over: vevozer is lowered and no new routine starts. Routines already running
    // test the same state and finish by themselves.
    if (moveMonitorState == MoveMonitorState::Finished) {
        vevozer = false;
        return;
    }
    if (moveMonitorState == MoveMonitorState::Null) return;
    Ruvex::RUVEXCar* car = m_car.Get();
    if (!car) return;
    const float dt = Time::DeltaTime();
    CarMonitor* monitor = Monitor();
    // Moves a fraction of the way towards the measured slip each frame. With a rate of 5 and a
    // frame of 0.02 s the step is 0.1, so a jump from 0 to 20 gives 2 on the first frame. The
    // clamp keeps a long frame from overshooting the target. Without a CarMonitor the target is 0
    // and the value decays.
    tyreSlipSmooth += ((monitor ? monitor->tyreSlip : 0.0f) - tyreSlipSmooth) * Clamp01(tractionChangeRate * dt);
    const float yaw = car->angularVelocity().y;
    spinVelocity = std::fabs(yaw);
    // Despite its name this is the smoothed yaw rate with its sign kept, not last frame's value.
    // The turn direction is taken from it so that brief jitter in the raw yaw doesn't flip the
    // direction and cut arcs and drifts short. Exactly 0 counts as Right.
    spinVelocityOld += (yaw - spinVelocityOld) * Clamp01(spinChangeRate * dt);
    turningDirection = spinVelocityOld >= 0.0f ? CarTurnDirection::Right : CarTurnDirection::Left;
    spinVelocitySmooth = std::fabs(spinVelocityOld);
    const int gear = car->gear();
    // Direction follows the sign of the gear, not the motion: a car rolling backwards in first
    // gear is still Forward. A change of this value ends the ongoing moves that depend on the
    // gear.
    drivingDirection = gear == 0 ? CarDrivingDirection::Stopped : gear > 0 ? CarDrivingDirection::Forward
                                                                          : CarDrivingDirection::Backward;
    const float speed = car->speedKMH();
    // Drifts and crabbing build on vevozer and arcs run only while it holds, so it is computed
    // when any of the four is monitored, and before the others.
    if (monitorVevozers || monitorDrifts || monitorArcs || monitorCrabbing) vevozer = tyreSlipSmooth > vevozerTyreSlipThreshold;
    // A drift needs slipping tyres, a nose pointing far enough away from the direction of travel,
    // and enough speed. The speed is the one stored by OnLateUpdate in the previous frame.
    if (monitorDrifts)
        drifting = vevozer && Angle(car->velocity(), car->GetTransform().Forward()) > driftAngleThreshold &&
                   speedOld > driftSpeedThreshold;
    // Crabbing is sliding without much rotation: the speed must lie strictly between its two
    // limits and the smoothed spin must stay under its threshold. Blown tyres rule it out.
    if (monitorCrabbing)
        crabbing = vevozer && crabbingMinSpeedThreshold < speed && speed < crabbingMaxSpeedThreshold &&
                   spinVelocitySmooth < crabbingSpinThreshold && !(monitor && monitor->tyresBlown);
    if (monitorCrowd) crowdExcited = ScoringHooks::CrowdExists() && ScoringHooks::CrowdExcitementAverage() > crowdExcitementThreshold;
    // Says only that the capsule touches something. Whether the body stayed clear and the car was
    // spinning is judged by CloseCallRoutine.
    if (monitorCloseCalls)
        closeCall = capsuleColliderMonitor && capsuleColliderMonitor->colliderState == ColliderState::Colliding;
    if (monitorHandbrakeTurns) {
        const bool pulled = car->handbrake() >= handbrakePulledThreshold;
        if (pulled && !colliding) handbrakeTurning = true;
        else handbrakeTurning = false;
    }
    // The flag latches: it goes up above the start speed and stays up as the car slows, because a
    // spin sheds speed. It drops on a collision, or once the turn has finished or failed and the
    // speed is no longer above the threshold. Until then the routine idles, so a second attempt
    // can't begin in the same fast run.
    if (monitorSpinTurns) {
        if (speed > spinTurnStartSpeedThreshold && !colliding) spinTurning = true;
        else if (spinTurnState == SpinTurnState::Finished || spinTurnState == SpinTurnState::Failed || colliding)
            spinTurning = false;
    }
    // New routines wait until the buffer has run out since the last contact: with a contact at
    // 10.0 s and a buffer of 0.5 s, the first update after 10.5 s may start them. The handbrake
    // and spin flags above were computed while colliding was still set, so they can rise one
    // update later at the earliest.
    if (Now() > lastCollisionTime + collisionBufferTime) {
        colliding = false;
        StartRoutines();
    }
}

void CarMoveMonitor::StartRoutines()
{
    if (vevozer && !isVevozerMonitoring) StartRoutine(OngoingRoutine(*VevozerKind()));
    // Arcs share the vevozer flag, so one stretch of wheelspin can earn a vevozer and also count
    // towards donuts and eights.
    if (vevozer && !isArcMonitoring) StartRoutine(ArcRoutine());
    if (spinTurning && !isSpinTurnMonitoring) StartRoutine(SpinTurnRoutine());
    if (handbrakeTurning && !isHandbrakeTurnMonitoring) StartRoutine(HandbrakeTurnRoutine());
    if (drifting && !isDriftMonitoring) StartRoutine(OngoingRoutine(*DriftKind()));
    if (crabbing && !isCrabbingMonitoring) StartRoutine(OngoingRoutine(*CrabbingKind()));
    if (crowdExcited && !isCrowdMonitoring) StartRoutine(OngoingRoutine(*CrowdKind()));
    if (closeCall && !isCloseCallMonitoring) StartRoutine(CloseCallRoutine());
    // The fire is read straight from the CarMonitor. The collision buffer delays the start of this
    // move, but later crashes don't end it.
    if (CarMonitor* monitor = Monitor(); monitor && monitor->isTyreOnFire() && !isTyreFlameMonitoring)
        StartRoutine(TyreFlamesRoutine());
}

// OnUpdate changes the current directions and this call makes the old ones equal to them again, so
// a change shows as a difference only between the two. Routines that compare the pairs have to run
// in that window to notice it.
void CarMoveMonitor::OnLateUpdate()
{
    Ruvex::RUVEXCar* car = m_car.Get();
    if (!car) return;
    turningDirectionOld = turningDirection;
    drivingDirectionOld = drivingDirection;
    speedOld = car->speedKMH();
}

// ---- Ongoing moves ----

Routine CarMoveMonitor::OngoingRoutine(const OngoingKind& kind)
{
    // Runs one ongoing move of the given kind from its flag rising to its end. Score builds up
    // from the first frame, but the reward is handed over only once the thresholds are passed; a
    // move that ends earlier leaves just a log line and its share of the power-up score.
    this->*kind.running = true;
    if (kind.started) DebugLog(kind.started);
    bool recorded = false, failed = false;
    const float start = Now();
    float distance = 0.0f;
    // Held by shared pointer because the routine goes on updating score, distance and duration
    // after giving the reward to the manager.
    auto reward = std::make_shared<RewardOngoing>(kind.type, kind.name, Manager());
    // The ways a move can end without failing. It is tested before the collision check, so a move
    // whose flag drops in the same frame as a crash completes instead of failing.
    auto keepsGoing = [&] {
        if (!(this->*kind.flag) || moveMonitorState == MoveMonitorState::Finished) return false;
        if (!kind.timeOnly && drivingDirection != drivingDirectionOld) return false;
        if (kind.sameTurn && turningDirection != turningDirectionOld) return false;
        if (kind.endsWhenBlown)
            if (CarMonitor* monitor = Monitor(); monitor && monitor->tyresBlown) return false;
        return true;
    };
    while (keepsGoing()) {
        if (colliding) {
            failed = true;
            break;
        }
        const float duration = Now() - start;
        RewardManager* manager = Manager();
        RewardScoring* scoring = Scoring();
        // Recorded once, when the time and, where the kind has one, the distance are both
        // exceeded. With limits of 1 s and 10 units, 1.5 s and 8 units isn't enough, while 1.5 s
        // and 12 units is. The distance tested is the sum up to the previous frame.
        if (!recorded && ((kind.ignore && this->*kind.ignore) || (duration > this->*kind.timeThreshold &&
                                                   (!kind.distanceThreshold || distance > this->*kind.distanceThreshold)))) {
            if (manager) manager->AddReward(reward);
            // The minimum score is granted once, on top of what built up before the move was
            // recorded.
            if (scoring) reward->score += scoring->minimunScore;
            recorded = true;
        }
        const float dt = Time::DeltaTime();
        Ruvex::RUVEXCar* car = m_car.Get();
        // Speed times frame time gives the length of the path, not the straight distance: 20 units
        // per second over 0.02 s adds 0.4. Time-only kinds add nothing.
        const float d = car && !kind.timeOnly ? car->velocity().Magnitude() * dt : 0.0f;
        distance += d;
        reward->distance = distance;
        reward->duration = duration;
        float s = 0.0f;
        if (scoring)
            s = kind.timeOnly ? scoring->GetOngoingRewardScore(kind.type, dt, duration, reward->rewardLevel)
                              : scoring->GetOngoingRewardScore(kind.type, d, dt, duration, reward->rewardLevel);
        scoreBuffer = s;
        reward->score += s;
        // The power-up total receives each frame's score whether or not the move has been recorded
        // yet.
        if (manager) manager->powerUpScore += s;
        // Scaled by the frame time so that the crowd gains the same per second at any frame rate.
        // The hook may be unset, hence the test before the call.
        if (car && kind.excitement && ScoringHooks::CrowdExists() && ScoringHooks::addCrowdExcitementAt)
            ScoringHooks::addCrowdExcitementAt(car->GetTransform().Position(), this->*kind.excitement * dt);
        co_await Wait::NextFrame();
    }
    // Only a recorded move gets a final state. A failed one receives no rating and isn't entered
    // in the statistics; a completed one is rated on its final distance and duration.
    if (recorded) {
        if (failed) {
            reward->SetRewardState(RewardState::Failed);
            DebugLog(kind.failed);
        } else {
            reward->reputation = 0;
            RewardScoring* scoring = Scoring();
            if (scoring)
                reward->rating = kind.timeOnly ? scoring->GetOngoingRewardRating(kind.type, reward->duration)
                                               : scoring->GetOngoingRewardRating(kind.type, reward->distance, reward->duration);
            reward->SetRewardState(RewardState::Completed);
            DebugLog(kind.completed);
            if (RewardStatistics* stats = Statistics()) stats->RecordMove(*reward, ReputationPerStar());
        }
    } else {
        DebugLog(kind.stopped);
    }
    // Cleared however the move ended, so a failed or unrecorded move uses it up too.
    if (kind.ignore) this->*kind.ignore = false;
    // Dropped last. If the move's flag is still up, StartRoutines can open a fresh move on a later
    // update, as when a drift swings to the other side.
    this->*kind.running = false;
}

namespace {

// Static, because the running coroutine keeps only a reference to its kind from frame to frame.
// Entries follow the field order of OngoingKind. This kind has no distance threshold, so a burnout
// on the spot counts by time alone.
const CarMoveMonitor::OngoingKind* VevozerKind()
{
    static const CarMoveMonitor::OngoingKind kind{RewardType::Vevozer,
                                                  "Vevozer",
                                                  &CarMoveMonitor::vevozer,
                                                  &CarMoveMonitor::isVevozerMonitoring,
                                                  &CarMoveMonitor::vevozerIgnoreThresholds,
                                                  &CarMoveMonitor::vevozerTimeThreshold,
                                                  nullptr,
                                                  &CarMoveMonitor::vevozerExcitement,
                                                  false,
                                                  false,
                                                  false,
                                                  nullptr,
                                                  "Vevozer failed.",
                                                  "Vevozer completed.",
                                                  "Stopped monitoring vevozer."};
    return &kind;
}

// The first true is sameTurn: a slide that swings from left to right ends one drift, and the next
// has to meet the time and distance thresholds again from zero.
const CarMoveMonitor::OngoingKind* DriftKind()
{
    static const CarMoveMonitor::OngoingKind kind{RewardType::Drift,
                                                  "Drift",
                                                  &CarMoveMonitor::drifting,
                                                  &CarMoveMonitor::isDriftMonitoring,
                                                  &CarMoveMonitor::driftIgnoreThresholds,
                                                  &CarMoveMonitor::driftTimeThreshold,
                                                  &CarMoveMonitor::driftDistanceThreshold,
                                                  &CarMoveMonitor::driftExcitement,
                                                  true,
                                                  false,
                                                  false,
                                                  "Started monitoring drift.",
                                                  "Drift failed.",
                                                  "Drift completed.",
                                                  "Stopped monitoring drift."};
    return &kind;
}

// The second true is endsWhenBlown. OnUpdate also keeps the flag down with blown tyres, but the
// routine's own check catches a blowout that happens after the flag was computed.
const CarMoveMonitor::OngoingKind* CrabbingKind()
{
    static const CarMoveMonitor::OngoingKind kind{RewardType::Crabbing,
                                                  "Crabbing",
                                                  &CarMoveMonitor::crabbing,
                                                  &CarMoveMonitor::isCrabbingMonitoring,
                                                  &CarMoveMonitor::crabbingIgnoreThresholds,
                                                  &CarMoveMonitor::crabbingTimeThreshold,
                                                  &CarMoveMonitor::crabbingDistanceThreshold,
                                                  &CarMoveMonitor::crabbingExcitement,
                                                  false,
                                                  true,
                                                  false,
                                                  "Started monitoring crabbing.",
                                                  "Crabbing failed.",
                                                  "Crabbing completed.",
                                                  "Stopped monitoring crabbing."};
    return &kind;
}

// The third true is timeOnly, so a gear change doesn't end it and no distance is measured. It has
// no excitement value either, so this move doesn't feed the crowd mood it is measured by.
const CarMoveMonitor::OngoingKind* CrowdKind()
{
    static const CarMoveMonitor::OngoingKind kind{RewardType::Crowd,
                                                  "Crowd",
                                                  &CarMoveMonitor::crowdExcited,
                                                  &CarMoveMonitor::isCrowdMonitoring,
                                                  nullptr,
                                                  &CarMoveMonitor::crowdTimeThreshold,
                                                  nullptr,
                                                  nullptr,
                                                  false,
                                                  false,
                                                  true,
                                                  "Started monitoring crowd.",
                                                  "Crowd failed.",
                                                  "Crowd completed.",
                                                  "Stopped monitoring Crowd."};
    return &kind;
}

} // namespace

Routine CarMoveMonitor::TyreFlamesRoutine()
{
    // Differs from OngoingRoutine in that the reward is handed over at once, without thresholds,
    // and can't fail: it completes when the fire goes out, the CarMonitor is gone or monitoring
    // finishes.
    isTyreFlameMonitoring = true;
    RewardScoring* scoring = Scoring();
    // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
    const int reputation = scoring ? static_cast<int>(RoundHalfEven(scoring->tyreFlamesRep)) : 0;
    auto reward = std::make_shared<RewardOngoing>(RewardType::TyreFlames, "TyreFire", reputation, Manager());
    const float start = Now();
    if (RewardManager* manager = Manager()) manager->AddReward(reward);
    if (scoring) reward->score += scoring->minimunScore;
    // Flames keep scoring through crashes.
    while (moveMonitorState != MoveMonitorState::Finished) {
        CarMonitor* monitor = Monitor();
        if (!monitor || !monitor->isTyreOnFire()) break;
        const float duration = Now() - start;
        const float dt = Time::DeltaTime();
        // Looked up again each frame, because the routine spans many frames and the player's
        // objects may not be there in all of them.
        scoring = Scoring();
        RewardManager* manager = Manager();
        reward->duration = duration;
        const float s = scoring ? scoring->GetOngoingRewardScore(RewardType::TyreFlames, 0.0f, dt, duration, reward->rewardLevel) : 0.0f;
        scoreBuffer = s;
        reward->score += s;
        if (manager) manager->powerUpScore += s;
        if (Ruvex::RUVEXCar* car = m_car.Get(); car && ScoringHooks::CrowdExists() && ScoringHooks::addCrowdExcitementAt)
            ScoringHooks::addCrowdExcitementAt(car->GetTransform().Position(), tyreFlamesExcitement * dt);
        co_await Wait::NextFrame();
    }
    scoring = Scoring();
    // Rated on burning time alone; the distance is passed as 0.
    reward->rating = scoring ? scoring->GetOngoingRewardRating(RewardType::TyreFlames, 0.0f, reward->duration) : 0;
    reward->SetRewardState(RewardState::Completed);
    if (RewardStatistics* stats = Statistics()) stats->RecordMove(*reward, ReputationPerStar());
    isTyreFlameMonitoring = false;
}

// ---- Single moves ----

std::shared_ptr<Reward> CarMoveMonitor::BookSingle(RewardType type, const char* name, float score, int rating)
{
    // Common end of the moves that are scored once, when they are over. The buffers keep the
    // values of the last booking; scoreBuffer is also overwritten each frame by ongoing moves.
    // Reputation is passed as 0. Without a manager the reward is still built and returned, but
    // nothing receives it.
    scoreBuffer = score;
    reputationBuffer = 0;
    ratingBuffer = rating;
    auto reward = std::make_shared<RewardSingle>(type, name, scoreBuffer, reputationBuffer, ratingBuffer);
    if (RewardManager* manager = Manager()) manager->AddReward(reward);
    if (RewardStatistics* stats = Statistics()) stats->RecordMove(*reward, ReputationPerStar());
    return reward;
}

Routine CarMoveMonitor::ArcRoutine()
{
    // Cuts the path into arcs and looks for donuts and eights among them. Finished arcs are kept
    // in a member, so they outlive this routine: an eight may span a short break in wheelspin,
    // within eightTimeThreshold.
    isArcMonitoring = true;
    float angle = 0.0f, length = 0.0f, startTime = Now();
    Vec3 startPosition = m_car ? m_car->GetTransform().Position() : Vec3::Zero();
    auto restart = [&] {
        angle = 0.0f;
        length = 0.0f;
        startTime = Now();
        startPosition = m_car ? m_car->GetTransform().Position() : Vec3::Zero();
    };
    while (vevozer && moveMonitorState != MoveMonitorState::Finished) {
        // A crash discards the arc being measured and books nothing; arcs stored earlier stay.
        if (colliding) break;
        Ruvex::RUVEXCar* car = m_car.Get();
        if (!car) break;
        const float dt = Time::DeltaTime();
        length += car->velocity().Magnitude() * dt;
        // Yaw rate times frame time, in degrees: 2 rad/s over 0.02 s adds about 2.29. Sizes are
        // summed without sign, so a brief wobble the other way adds to the angle instead of
        // cancelling.
        angle += std::fabs(dt * car->angularVelocity().y * kDegreesPerRadian);
        bool recordedNow = false;
        // An arc closes when the car turns the other way or has gone round far enough for a donut.
        // It is stored only above eightAngleThreshold. With limits of 300 and 200 degrees, a left
        // turn of 250 is stored when the car swings right, one of 90 is dropped, and steady
        // circling stores an arc each time 300 is passed.
        if (turningDirection != turningDirectionOld || angle > donutAngleThreshold) {
            if (angle > eightAngleThreshold) {
                // Newest first, so arc[0] is the one just closed and arc[1] the one before it. The
                // old direction is stored because, on a swing, the current one already belongs to
                // the next arc. arcRecordsMax has to be at least 1 for the reads of arc[0] below,
                // and at least 2 for an eight to be found.
                arc.insert(arc.begin(), Arc(startTime, Now(), startPosition, car->GetTransform().Position(), length, angle,
                                            turningDirectionOld));
                while (static_cast<int>(arc.size()) > arcRecordsMax) arc.pop_back();
                recordedNow = true;
            }
            // Also done for arcs too small to store, so measuring starts afresh at every change of
            // direction.
            restart();
        }
        if (recordedNow) {
            const float now = Now();
            // Both loops of an eight close near its crossing point, so the ends of the two arcs
            // should lie close together.
            const float gap = arc.size() >= 2 ? Vec3::Distance(arc[0].endPosition, arc[1].endPosition) : 0.0f;
            RewardScoring* scoring = Scoring();
            // An eight is two neighbouring arcs in opposite directions, the newer begun soon after
            // the older ended. It is tested before the donut, so an arc that completes an eight
            // isn't booked as a donut as well.
            if (arc.size() >= 2 && arc[0].startTime - arc[1].endTime < eightTimeThreshold &&
                arc[0].direction != arc[1].direction && gap < eightDistanceThreshold) {
                const float score = scoring ? scoring->GetRewardScoreArc(RewardType::Eight, arc[0].length + arc[1].length,
                                                                         now - arc[0].startTime, gap)
                                            : 0.0f;
                const int rating = scoring ? scoring->GetRewardRatingArc(RewardType::Eight, gap) : 0;
                BookSingle(RewardType::Eight, "Eight", score, rating);
                // Neither loop may serve in a second eight. A donut, by contrast, leaves its arc
                // stored, so it can still become the first half of an eight.
                arc.clear();
            } else if (arc[0].angle > donutAngleThreshold && arc[0].distance < donutDistanceThreshold) {
                // A donut is a nearly closed circle: a large angle with its start and end close
                // together, however long the path between them.
                const Arc& donut = arc[0];
                const float score = scoring ? scoring->GetRewardScoreArc(RewardType::Donut, donut.length,
                                                                         now - donut.startTime, donut.distance)
                                            : 0.0f;
                const int rating = scoring ? scoring->GetRewardRatingArc(RewardType::Donut, donut.distance) : 0;
                BookSingle(RewardType::Donut, "Donut", score, rating);
                if (RewardStatistics* stats = Statistics()) {
                    stats->donutDistance += donut.length;
                    stats->donutDuration += now - donut.startTime;
                }
            }
        }
        co_await Wait::NextFrame();
    }
    DebugLog("Stopped monitoring arcs.");
    isArcMonitoring = false;
}

Routine CarMoveMonitor::SpinTurnRoutine()
{
    // Steps from Null to Started, then to Finished or Failed. OnUpdate reads the state to lower
    // spinTurning, which ends this loop; a collision lowers it as well, and then the turn is
    // dropped without a reward.
    isSpinTurnMonitoring = true;
    DebugLog("Started monitoring for spin turns.");
    // Fixed at the start, since the driver may change gear during the spin. It decides which end
    // of the car counts as leading and whether a half turn is graded as a J turn.
    const int startGear = m_car ? m_car->gear() : 0;
    float turnAngle = 0.0f, startTime = 0.0f;
    Vec3 lastHeading, startVelocity;
    spinTurnState = SpinTurnState::Null;
    while (spinTurning && moveMonitorState != MoveMonitorState::Finished) {
        Ruvex::RUVEXCar* car = m_car.Get();
        if (!car) break;
        const float speed = car->speedKMH();
        const Vec3 velocity = car->velocity();
        const Vec3 forward = car->GetTransform().Forward();
        if (spinTurnState == SpinTurnState::Null) {
            if (speed < spinTurnExitSpeedThreshold) {
                spinTurnState = SpinTurnState::Failed;
            } else {
                const Vec3 heading = startGear > 0 ? forward : -forward;
                const Vec3 direction = velocity.Magnitude() > 0.00001f ? velocity.Normalized() : Vec3::Zero();
                // The spin starts once the leading end points well away from the direction of
                // travel: a dot product under 0.2 means more than about 78 degrees.
                if (Vec3::Dot(heading, direction) < 0.2f) {
                    // The sum starts at an offset because the car has already turned part of the
                    // way by now. With an offset of 80, another 110 degrees gives 190, enough for
                    // a threshold of 180.
                    turnAngle = moveAngleThresholdOffset;
                    lastHeading = forward;
                    startVelocity = velocity;
                    startTime = Now();
                    spinTurnState = SpinTurnState::Started;
                }
            }
        } else if (spinTurnState == SpinTurnState::Started) {
            DebugLog("Monitoring a spin turn.");
            // Adding up the change from frame to frame lets the total pass 180 and 360, which a
            // single angle between two headings can't show.
            turnAngle += Angle(forward, lastHeading);
            lastHeading = forward;
            // How far the direction of travel has bent since the start. In a true spin the car
            // keeps sliding much the same way while the body rotates; a wide bend means it is just
            // cornering.
            const float a = Angle(startVelocity, velocity);
            const float yaw = std::fabs(car->angularVelocity().y);
            // Before the half turn, losing the spin, the line or the speed fails the attempt.
            // Afterwards the same loss completes it, so as long as all three hold the car can go
            // on to the larger turns. Between the half turn and the minimum time nothing is
            // tested.
            if (turnAngle < oneEightyAngleThreshold) {
                if (yaw < spinTurnVelocityThreshold || a > spinTurnAngleThreshold || speed < spinTurnExitSpeedThreshold) {
                    spinTurnState = SpinTurnState::Failed;
                    DebugLog("Spin turn failed.");
                }
            } else if (Now() > startTime + spinTurnMinTimeThreshold) {
                if (!(yaw >= spinTurnVelocityThreshold && a <= spinTurnAngleThreshold && speed >= spinTurnExitSpeedThreshold)) {
                    spinTurnState = SpinTurnState::Finished;
                    DebugLog("Spin turn completed.");
                    GradeSpinTurn(turnAngle, startGear);
                }
            }
        }
        co_await Wait::NextFrame();
    }
    isSpinTurnMonitoring = false;
}

// Picks the largest turn whose threshold was reached: with limits of 360 and 540, a sum of 400 is
// a 360. The angle includes the starting offset. The gear matters only below
// threeSixtyAngleThreshold; longer spins share their types whichever way they began.
void CarMoveMonitor::GradeSpinTurn(float turnAngle, int startGear)
{
    RewardType type;
    const char* name;
    if (turnAngle < threeSixtyAngleThreshold) {
        type = startGear < 0 ? RewardType::JTurn : RewardType::OneEightyTurn;
        name = startGear < 0 ? "J Turn" : "180";
    } else if (turnAngle < fiveFortyAngleThreshold) {
        type = RewardType::ThreeSixtyTurn;
        name = "360";
    } else if (turnAngle < sevenTwentyAngleThreshold) {
        type = RewardType::FiveFortyTurn;
        name = "540";
    } else {
        type = RewardType::SevenTwentyTurn;
        name = "720";
    }
    RewardScoring* scoring = Scoring();
    const float score = scoring ? scoring->GetRewardScoreSpin(type, turnAngle) : 0.0f;
    const int rating = scoring ? scoring->GetRewardRatingSpin(type, turnAngle) : 0;
    BookSingle(type, name, score, rating);
}

Routine CarMoveMonitor::HandbrakeTurnRoutine()
{
    // Measures from the pull of the handbrake until the turn has died out, then books it if it was
    // long and wide enough.
    isHandbrakeTurnMonitoring = true;
    DebugLog("Started monitoring for handbrake turns.");
    float turnAngle = 0.0f, distance = 0.0f, holdTime = 0.0f, lastHandbrakeTime = Now();
    bool hold = true;
    Vec3 lastHeading = m_car ? m_car->GetTransform().Forward() : Vec3::Forward();
    while (true) {
        Ruvex::RUVEXCar* car = m_car.Get();
        if (!car) break;
        // During the hold phase the turn lives on even when the car is slow; afterwards it needs
        // either speed or spin.
        const bool alive = hold || car->speedKMH() > handbrakeTurnSpeedThreshold || spinVelocity > handbrakeTurnSpinThreshold;
        if (!alive || moveMonitorState == MoveMonitorState::Finished) break;
        const Vec3 forward = car->GetTransform().Forward();
        turnAngle += Angle(forward, lastHeading);
        lastHeading = forward;
        const float dt = Time::DeltaTime();
        distance += car->velocity().Magnitude() * dt;
        if (handbrakeTurning) {
            holdTime += dt;
            // Refreshed while the brake is pulled, so the time-out below counts from its release.
            lastHandbrakeTime = Now();
        }
        // A brake held too long ends the hold phase, so a car parked on its handbrake doesn't keep
        // the routine alive.
        if (hold && holdTime > handbrakeTurnHoldTimeMax) {
            hold = false;
            DebugLog("Handbrake hold released.");
        }
        // The usual end after a short pull, when hold is still true: with a release at 5.0 s and a
        // limit of 0.5 s, the turn closes on the first frame after 5.5 s. Pulling again within the
        // limit continues the same turn.
        if (Now() - lastHandbrakeTime > handbrakeTurnTimeThreshold) {
            DebugLog("Handbrake break.");
            break;
        }
        co_await Wait::NextFrame();
    }
    // Reached from every exit, so a turn in progress when monitoring finishes can still be booked.
    // A car in collision at this moment earns nothing.
    if (!colliding) {
        if (debug)
            Log::Info("Handbrake turn: angle " + std::to_string(turnAngle) + ", distance " + std::to_string(distance) +
                          ", hold " + std::to_string(holdTime) + ", speed " + std::to_string(m_car ? m_car->speedKMH() : 0.0f) +
                          ", spin " + std::to_string(spinVelocity),
                      &Object());
        if (distance > handbrakeTurnDistanceThreshold && turnAngle > handbrakeTurnAngleThreshold) {
            RewardScoring* scoring = Scoring();
            const float score = scoring ? scoring->GetRewardScoreHandbrakeTurn(turnAngle, distance) : 0.0f;
            const int rating = scoring ? scoring->GetRewardRatingHandbrakeTurn(turnAngle) : 0;
            BookSingle(RewardType::HandbrakeTurn, "Handbrake", score, rating);
        }
    }
    DebugLog("Finished monitoring for handbrake turns.");
    isHandbrakeTurnMonitoring = false;
}

Routine CarMoveMonitor::CloseCallRoutine()
{
    // Succeeds if the capsule's contact ends, or monitoring finishes, with the body untouched and
    // the smoothed spin above its threshold on every frame in between. One slower frame or a crash
    // fails it, and a failure books nothing.
    isCloseCallMonitoring = true;
    DebugLog("Started monitoring close call.");
    bool failed = false;
    float topSpin = 0.0f;
    while (closeCall && moveMonitorState != MoveMonitorState::Finished) {
        if (!colliding && spinVelocitySmooth > closeCallSpinThreshold) {
            // The rating depends on the fastest spin during the contact, not on the spin at its
            // end.
            topSpin = std::max(topSpin, spinVelocitySmooth);
            co_await Wait::NextFrame();
        } else {
            failed = true;
            break;
        }
    }
    if (!failed) {
        RewardScoring* scoring = Scoring();
        const float score = scoring ? scoring->GetRewardScore(RewardType::CloseCall) : 0.0f;
        const int rating = scoring ? scoring->GetRewardRatingCloseCall(topSpin) : 0;
        BookSingle(RewardType::CloseCall, "Close Call", score, rating);
    }
    if (debug) Log::Info(std::string("Stopped monitoring close call.  ") + (colliding ? "True" : "False"), &Object());
    isCloseCallMonitoring = false;
}

// Objects built from this template carry the component with its default settings; they measure
// nothing useful until SetCar gives them a car.
void RegisterCarMoveMonitorTemplate()
{
    Resources::RegisterTemplate("DisposableManagers/CarMoveMonitor",
                                [](SceneObject& root) { root.AddComponent<CarMoveMonitor>(); });
}
