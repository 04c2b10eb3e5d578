/*
 * Runs a challenge level inside the headless race and can drive the car through it. PlaceSpawn has
 * to come before the car is spawned and BuildInstructionsPanel before the challenge builds its
 * lines; after that the calls go SetUp, Start, Frame once per engine frame, and Outcome at the
 * end. RaceChallenge keeps the manager found in SetUp, and without one the later calls do nothing.
 * ChallengeDriver keeps no state between frames: it reads the current task and the car's place and
 * returns fresh controls, mostly through Toward.
 */
#include "flow/race/RaceChallenge.h"

#include "catalogue/CarSpawner.h"
#include "catalogue/LevelMetaData.h"
#include "flow/race/RaceHarness.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/math/Scalar.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Sprite.h"
#include "scoring/challenges/ChallengeManager.h"
#include "scoring/challenges/ChallengeTask.h"
#include "scoring/challenges/UIChallengeInstructions.h"
#include "scoring/moves/ColliderMonitor.h"
#include "scoring/challenges/RewardMonitor.h"
#include "scoring/challenges/TaskMonitor.h"
#include "scoring/challenges/TaskMonitorParking.h"
#include "scoring/paths/PathBase.h"
#include "scoring/paths/PathMonitor.h"
#include "scoring/race/TimeManager.h"
#include "vehicle/scene/RUVEXCar.h"

#include <cmath>

using Platform::SceneObject;
using Platform::Vec3;

// A manager with an empty task list counts as no challenge, so callers need just one null test.
ChallengeManager* RaceChallenge::Find()
{
    ChallengeManager* manager = ChallengeManager::Instance();
    return manager && !manager->ChallengeTasks.empty() ? manager : nullptr;
}

void RaceChallenge::PlaceSpawn()
{
    // Moves the spawner itself rather than a car, so it has an effect only on cars spawned
    // afterwards.
    ChallengeManager* manager = Find();
    CarSpawner* spawner = CarSpawner::Instance();
    if (!manager || !spawner || !manager->CarSpawnOverride) return;
    const Platform::Transform& at = manager->CarSpawnOverride->GetTransform();
    spawner->GetTransform().SetPosition(at.Position());
    spawner->GetTransform().SetRotation(at.Rotation());
}

void RaceChallenge::BuildInstructionsPanel()
{
    auto root = SceneObject::Create("ChallengeUI");
    root->AddComponent<Platform::UI::Panel>();
    auto panelObject = SceneObject::Create("UIChallengeInstructions", root.get());
    // The panel stays inactive while it is put together, so its component does not become active
    // before the grid, background and line it refers to are set. The line object stays inactive
    // for good here, as the reference the panel is given.
    panelObject->SetActive(false);
    panelObject->AddComponent<Platform::UI::Panel>();
    auto background = SceneObject::Create("Background", panelObject.get());
    auto* sprite = background->AddComponent<Platform::UI::Sprite>().get();
    sprite->SetAlpha(0.6f);
    auto gridObject = SceneObject::Create("Grid", panelObject.get());
    auto* grid = gridObject->AddComponent<Platform::UI::Grid>().get();
    grid->cellHeight = 40.0f;
    auto line = SceneObject::Create("InstructionLine", panelObject.get());
    line->SetActive(false);
    line->AddComponent<Platform::UI::Label>();
    auto* panel = panelObject->AddComponent<UIChallengeInstructions>().get();
    panel->InstuctionUIGrid = grid;
    panel->BackgroundUISprite = sprite;
    panel->ReferenceInstructionObject = line.get();
    panelObject->SetActive(true);
}

void RaceChallenge::SetUp(RaceSession& session, const LevelMetaData& level)
{
    m_manager = Find();
    // The level is kept by address and read again in Outcome, so it must outlive this object. The
    // time limit is kept because an unfinished challenge reports it as its time.
    m_level = &level;
    m_timeLimit = session.timer ? session.timer->timeLimit : 0.0f;
    if (!m_manager) return;
    // The car is bound before the preview, so the first task already has it when it is shown.
    m_manager->SetCar(session.car);
    m_manager->PreviewChallenge();
}

void RaceChallenge::Start()
{
    if (!m_manager) return;
    if (UIChallengeInstructions* panel = UIChallengeInstructions::Instance()) panel->ShowInstructions(true);
    m_manager->StartChallenge();
}

void RaceChallenge::Frame(const RaceSession& session)
{
    // The time is latched in the first frame that sees the finished state; later frames return
    // early, so the clock running on through the cooldown does not change it.
    if (!m_manager || m_finishTime || m_manager->challengeState != ChallengeState::Finished) return;
    m_finishTime = session.timer ? session.timer->timerTime : session.time;
}

ChallengeOutcome RaceChallenge::Outcome() const
{
    ChallengeOutcome outcome;
    if (!m_manager) return outcome;
    outcome.tasks = static_cast<int>(m_manager->ChallengeTasks.size());
    for (const auto& task : m_manager->ChallengeTasks)
        if (task && task->challengeTaskState == ChallengeTaskState::Finished) ++outcome.tasksDone;
    outcome.finished = m_finishTime.has_value();
    outcome.time = outcome.finished ? *m_finishTime : m_timeLimit;
    // One star for each target met, whatever their order. With targets of 60, 45 and 30 s, a time
    // of 40 s meets the first two and gives 2 stars; a time equal to a target counts as met.
    if (outcome.finished && m_level && m_level->Challenge)
        for (float target : m_level->Challenge->ChallengeTimeTargets)
            if (outcome.time <= target) ++outcome.stars;
    return outcome;
}

namespace {

// The wheel to turn and the speed to hold toward a point.
RaceInputKey Toward(const Ruvex::RUVEXCar& car, const Vec3& target, float speed, float steerPerDegree)
{
    RaceInputKey key;
    const Platform::Transform& t = car.GetTransform();
    // In the car's own frame the angle is 0 dead ahead and grows as the target moves toward
    // positive x. A point 10 to the side and 10 ahead is at 45 degrees; at 1/25 per degree that is
    // 1.8, clamped to full lock.
    Vec3 local = t.InverseTransformDirection(target - t.Position());
    const float angle = std::atan2(local.x, local.z) * Platform::kRad2Deg;
    key.steer = Platform::Clamp(angle * steerPerDegree, -1.0f, 1.0f);
    const float now = car.speedKMH();
    // Slow down for sharp turns.
    const float turn = std::fabs(angle);
    const float wanted = turn > 60.0f ? std::min(speed, 9.0f) : turn > 30.0f ? std::min(speed, 18.0f) : speed;
    // Between the wanted speed and 6 km/h above it neither pedal is pressed, which stops the car
    // from hunting between them. Wanting 38 at 34 km/h gives 4 / 8 = 0.5 throttle; wanting 18 at
    // 30 gives 12 / 15 = 0.8 brake.
    if (now < wanted) key.throttle = Platform::Clamp((wanted - now) / 8.0f, 0.3f, 1.0f);
    else if (now > wanted + 6.0f) key.brake = Platform::Clamp((now - wanted) / 15.0f, 0.2f, 1.0f);
    return key;
}

// Height is left out, so a target floating above the ground or a car on its springs does not add
// to the distance.
float FlatDistance(const Vec3& a, const Vec3& b) { return Vec3::Distance({a.x, 0, a.z}, {b.x, 0, b.z}); }

} // namespace

RaceInputKey ChallengeDriver::Drive(const RaceSession& session)
{
    RaceInputKey key;
    ChallengeManager* manager = RaceChallenge::Find();
    Ruvex::RUVEXCar* car = session.car;
    if (!manager || !car || manager->challengeState != ChallengeState::Started) {
        // The car is held on the brake until the challenge starts, and again once it is over.
        key.brake = 1.0f;
        return key;
    }
    ChallengeTask* task = manager->CurrentTask();
    if (!task) return key;
    const Vec3 position = car->GetTransform().Position();
    const Vec3 target = task->GetPosition();
    const float distance = FlatDistance(position, target);
    switch (task->challengeTaskType) {
    case ChallengeTaskType::PathFollow: {
        PathMonitor* monitor = task->Object().GetComponentInChildren<PathMonitor>();
        if (!monitor || !monitor->path) return Toward(*car, target, cruiseSpeed, steerPerDegree);
        const Vec3 goal = monitor->ColliderPosition();
        const float gap = FlatDistance(position, goal);
        // Aim a little ahead of the target along the path, and hold back when close behind it.
        const float length = std::max(monitor->path->pathLength, 1.0f);
        // Progress runs from 0 to 1 along the path, so 3 units are turned into a fraction of its
        // length and wrapped. On a path of 60, progress 0.97 becomes 1.02 and then 0.02, past the
        // start again. The minimum length of 1 keeps the division valid.
        const Vec3 ahead = monitor->path->GetPosition(std::fmod(monitor->pathProgress + 3.0f / length, 1.0f));
        const float speed = gap > 4.5f ? cruiseSpeed * 0.6f : followSpeed;
        // Far behind, it steers at the target itself; within 6 units it steers at the point ahead,
        // as a target almost under the car would swing the angle about.
        return Toward(*car, gap > 6.0f ? goal : ahead, speed, steerPerDegree);
    }
    case ChallengeTaskType::Parking: {
        // The approach slows with distance: 20 units away wants 24 km/h, 10 wants 12, and below
        // about 3.3 the floor of 4 keeps it rolling to the spot.
        const float speed = Platform::Clamp(distance * 1.2f, 4.0f, cruiseSpeed);
        key = Toward(*car, target, speed, steerPerDegree);
        if (distance < 2.0f) {
            // Held on the handbrake: the brake pedal at a standstill would select reverse.
            key.throttle = 0.0f;
            key.brake = car->speedKMH() > 2.0f ? 1.0f : 0.0f;
            key.handbrake = 1.0f;
            key.steer = 0.0f;
        }
        return key;
    }
    case ChallengeTaskType::Vevozer:
    case ChallengeTaskType::Drift:
    case ChallengeTaskType::Crabbing: {
        auto* monitor = task->Object().GetComponentInChildren<TaskMonitor>();
        const bool inArea = monitor && monitor->RangeColliderMonitor() &&
                            monitor->RangeColliderMonitor()->colliderState == ColliderState::Colliding;
        // Both tests must pass before the burnout: being in the area alone could leave the car at
        // its edge, where it would soon slide out. Without a monitor the car just keeps heading
        // for the task.
        if (!inArea || distance > 3.0f) {
            key = Toward(*car, target, Platform::Clamp(distance * 2.0f, 8.0f, cruiseSpeed), steerPerDegree);
            return key;
        }
        // A standing burnout: the brake held against full throttle.
        key.throttle = 1.0f;
        // The brake is eased at low speed and pressed fully once the car creeps above 4 km/h, so
        // it stays in place.
        key.brake = car->speedKMH() > 4.0f ? 1.0f : 0.8f;
        return key;
    }
    case ChallengeTaskType::Donut: {
        // Turns under full lock once inside the area, until the donut counts.
        auto* monitor = task->Object().GetComponentInChildren<RewardMonitor>();
        // Without a monitor to ask, 4 units from the task's position stands for the area.
        const bool inArea = monitor ? monitor->IsInRange : distance < 4.0f;
        if (!inArea) return Toward(*car, target, Platform::Clamp(distance * 2.0f, 8.0f, cruiseSpeed), steerPerDegree);
        key.steer = 1.0f;
        key.throttle = 1.0f;
        return key;
    }
    default: return Toward(*car, target, cruiseSpeed, steerPerDegree);
    }
}
