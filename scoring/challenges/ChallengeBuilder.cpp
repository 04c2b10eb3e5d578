/*
 * Turns the JSON task entries of a challenge level into the scene objects that the challenge
 * classes run in play. Build reads each entry through a ContentReader, creates a task object and
 * passes it to BuildTask, which chooses a helper by task type; the helper adds a monitor and wires
 * up its markers, range area, path, pins or parking box. Errors travel in the reader: a helper
 * records a failure and returns, leaving half-made objects behind, and Build then destroys the
 * whole task object. The manager is added only after the last task.
 */
#include "scoring/challenges/ChallengeBuilder.h"

#include "catalogue/LevelFactory.h"
#include "catalogue/content/ContentReader.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/math/Quat.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/Renderer.h"
#include "scoring/challenges/ChallengeManager.h"
#include "scoring/challenges/ChallengeTask.h"
#include "scoring/challenges/OngoingRewardMonitor.h"
#include "scoring/challenges/RewardMonitor.h"
#include "scoring/challenges/TaskMonitor.h"
#include "scoring/challenges/TaskMonitorObject.h"
#include "scoring/challenges/TaskMonitorParking.h"
#include "scoring/moves/ColliderMonitor.h"
#include "scoring/paths/Marker.h"
#include "scoring/paths/PathBase.h"
#include "scoring/paths/PathHandle.h"
#include "scoring/paths/PathMarker.h"
#include "scoring/paths/PathMesh.h"
#include "scoring/paths/PathMonitor.h"

#include <cstdio>

using Platform::SceneObject;
using Platform::Vec3;

namespace {

// Makes a new material on each call, so each marker can be coloured on its own; with a shared one,
// fading one sign would fade them all. Alpha starts at 0, so a marker is unseen until its colour
// is set.
std::shared_ptr<Platform::Material> MarkerMaterial()
{
    auto material = std::make_shared<Platform::Material>(Platform::Shader::Find("Unlit/Transparent"), "TaskMarker");
    material->SetColor("_Color", Platform::Color(1, 1, 1, 0));
    return material;
}

// A flat sign on the floor: a plane with its own material.
template <class M = Marker>
M* MakeMarker(const std::string& name, SceneObject* parent, const Vec3& position, float width, float depth)
{
    auto object = SceneObject::Create(name, parent);
    object->GetTransform().SetLocalPosition(position);
    object->AddComponent<Platform::MeshFilter>()->SetSharedMesh(Platform::MeshShapes::Plane(width, depth));
    auto renderer = object->AddComponent<Platform::MeshRenderer>();
    renderer->SetSharedMaterial(MarkerMaterial());
    renderer->shadowCasting = Platform::ShadowCasting::Off;
    return object->AddComponent<M>().get();
}

// The range area: a marker with a trigger box and the collider monitor that watches the cars.
Marker* MakeRange(SceneObject* parent, const Vec3& position, float radius)
{
    // The area is a square of side 2 * radius, not a circle: a radius of 4 gives an 8 by 8 plane,
    // with corners about 5.7 from the centre. The trigger box below has the same width and depth,
    // and its centre at half its height of 4 makes it start at the plane.
    Marker* range = MakeMarker("RangeMarker", parent, position, radius * 2.0f, radius * 2.0f);
    auto box = range->Object().AddComponent<Platform::BoxCollider>();
    box->SetSize({radius * 2.0f, 4.0f, radius * 2.0f});
    box->SetCenter({0.0f, 2.0f, 0.0f});
    box->SetTrigger(true);
    auto monitor = range->Object().AddComponent<ColliderMonitor>();
    monitor->colliderIsTrigger = true;
    monitor->layerMask = 1u << ChallengeBuilder::kCarLayer;
    return range;
}

// The position is measured from the task object, because the monitor object is created directly
// under it. PathFollow tasks do not come through here and have no range area.
template <class T>
T* MakeMonitor(ChallengeTask& task, const Vec3& at, float radius)
{
    auto object = SceneObject::Create("Monitor", &task.Object());
    T* monitor = object->AddComponent<T>().get();
    monitor->challengeTask = &task;
    // The marker is 2 deep and centred 1.5 past the range's edge, so the two do not overlap: with
    // a radius of 4 the range ends at 4 and the marker runs from 4.5 to 6.5.
    monitor->MoveMarker = MakeMarker("MoveMarker", object.get(), at + Vec3(0, 0, radius + 1.5f), 2.0f, 2.0f);
    monitor->RangeMarker = MakeRange(object.get(), at, radius);
    return monitor;
}

// A path of numbered waypoints with automatic handles, built now so that play only reads it.
PathBase* MakePath(ContentReader& r, SceneObject* parent)
{
    ContentReader p = r.Sub("path");
    const auto* points = p.Child("points");
    if (!points || !points->is_array() || points->size() < 2) {
        r.Fail("path needs two points or more");
        return nullptr;
    }
    auto object = SceneObject::Create("Path", parent);
    PathBase* path = object->AddComponent<PathBase>().get();
    path->loopPath = p.Bool("loop", false);
    path->autoBezierHandles = true;
    const float width = p.Float("width", 2.0f, 0.1f, 50.0f);
    for (size_t i = 0; i < points->size(); ++i) {
        const auto& point = (*points)[i];
        if (!point.is_array() || point.size() != 2 || !point[0].is_number() || !point[1].is_number() ||
            !std::isfinite(point[0].get<double>()) || !std::isfinite(point[1].get<double>())) {
            r.Fail("path points must be [x, z] pairs of finite numbers");
            return nullptr;
        }
        auto waypoint = SceneObject::Create("Waypoint_" + std::to_string(i), object.get());
        // A point [3, 8] stands at x 3, y 0, z 8 of the parent's space. In both uses of MakePath
        // the task has first been moved to the origin, so these are level coordinates.
        waypoint->GetTransform().SetLocalPosition({point[0].get<float>(), 0.0f, point[1].get<float>()});
        auto* w = waypoint->AddComponent<PathWaypoint>().get();
        w->width = width;
        w->CheckBezierHandles();
        w->StoreHandlePositions();
    }
    // The first build places the handles; the second reads them.
    path->BuildWaypointData();
    // The first call's result is dropped, as the handles are only being placed during that call;
    // this one decides whether the path can be used.
    if (!path->BuildWaypointData()) {
        r.Fail("path could not be built (its points lie on one spot)");
        return nullptr;
    }
    return path;
}

PathMesh* MakeStrip(const std::string& name, SceneObject* parent, PathBase* path, float offset, float length)
{
    auto object = SceneObject::Create(name, parent);
    object->AddComponent<Platform::MeshFilter>();
    auto renderer = object->AddComponent<Platform::MeshRenderer>();
    renderer->SetSharedMaterial(MarkerMaterial());
    PathMesh* strip = object->AddComponent<PathMesh>().get();
    strip->pathBase = path;
    strip->pathMeshOffset = offset;
    strip->pathMeshLength = length;
    strip->pathMeshLengthSegments = 20;
    strip->pathMeshVerticalOffset = 0.02f;
    return strip;
}

bool BuildPathFollow(ContentReader& r, ChallengeTask& task)
{
    PathBase* path = MakePath(r, &task.Object());
    if (!path) return false;
    // The monitor sits on the path's own object, a direct child of the task.
    auto& object = path->Object();
    PathMonitor* monitor = object.AddComponent<PathMonitor>().get();
    monitor->path = path;
    monitor->challengeTask = &task;
    // The numbers here are tied: the guide strip's offset, 2, is the target strip's offset plus
    // its length, -1 + 3.
    monitor->pathMeshTarget = MakeStrip("TargetStrip", &object, path, -1.0f, 3.0f);
    monitor->pathMeshGuide = MakeStrip("GuideStrip", &object, path, 2.0f, r.Float("guide", 10.0f, 0.5f, 200.0f));
    monitor->markerTarget = MakeMarker("TargetMarker", &object, path->GetPosition(0.0f), 2.0f, 2.0f);
    monitor->markerGuide = MakeMarker("GuideMarker", &object, path->GetPosition(0.0f), 1.0f, 1.0f);
    PathMarker* start = MakeMarker<PathMarker>("PathStart", &object, Vec3::Zero(), 3.0f, 1.0f);
    start->pathBase = path;
    start->PathPosition = 0.0f;
    // The marker was created at zero and gets its place here, so pathBase and PathPosition must
    // both be set before the call. PathPosition runs from 0 at the start of the path to 1 at its
    // finish.
    start->UpateMarketPosition();
    PathMarker* finish = MakeMarker<PathMarker>("PathFinish", &object, Vec3::Zero(), 3.0f, 1.0f);
    finish->pathBase = path;
    finish->PathPosition = 1.0f;
    finish->UpateMarketPosition();
    monitor->pathMarkerStart = start;
    monitor->pathMarkerFinish = finish;
    return true;
}

bool BuildObjects(ContentReader& r, ChallengeTask& task, const Vec3& at, float radius)
{
    const auto* pins = r.Child("pins");
    if (!pins || !pins->is_array() || pins->empty()) {
        r.Fail("pins must list [x, z] places");
        return false;
    }
    auto* monitor = MakeMonitor<TaskMonitorObject>(task, at, radius);
    const float tilt = r.Float("tilt", 15.0f, 1.0f, 90.0f);
    for (size_t i = 0; i < pins->size(); ++i) {
        const auto& p = (*pins)[i];
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number() || !std::isfinite(p[0].get<double>()) ||
            !std::isfinite(p[1].get<double>())) {
            r.Fail("pins must be [x, z] pairs of finite numbers");
            return false;
        }
        auto pin = SceneObject::Create(task.challengeTaskType == ChallengeTaskType::Soccer ? "SoccerBall" : "Pin_" + std::to_string(i),
                                       &monitor->Object());
        // Pins are measured from the task's area, not from the level's origin as path points are:
        // with "at" [10, 0, 5], the pin [1, 2] stands at x 11, z 7. The height 0.6 is half the
        // box's 1.2, so its base is level with the task.
        pin->GetTransform().SetLocalPosition({p[0].get<float>(), 0.6f, p[1].get<float>()});
        pin->SetLayer(LevelFactory::kObstacleLayer);
        pin->AddComponent<Platform::BoxCollider>()->SetSize({0.35f, 1.2f, 0.35f});
        pin->AddComponent<Platform::Rigidbody>()->SetMass(4.0f);
        auto* watch = pin->AddComponent<ObjectMonitorRotation>().get();
        watch->Axis = ObjectMonitorRotation::ReferenceAxis::Y;
        watch->RotationCondition = tilt;
        watch->LockPositionAxisX = watch->LockPositionAxisZ = true;
        watch->LockRotationAxisX = watch->LockRotationAxisZ = true;
    }
    return true;
}

bool BuildParking(ContentReader& r, ChallengeTask& task, const Vec3& at, float radius)
{
    auto* monitor = MakeMonitor<TaskMonitorParking>(task, at, radius);
    const Vec3 size = r.Vec("size", {3.0f, 2.0f, 6.0f});
    if (size.x <= 0.0f || size.y <= 0.0f || size.z <= 0.0f) {
        r.Fail("size must be positive");
        return false;
    }
    auto box = SceneObject::Create("ParkingBox", &monitor->Object());
    box->GetTransform().SetLocalPosition(at);
    auto collider = box->AddComponent<Platform::BoxCollider>();
    collider->SetSize(size);
    // Half the height lifts the box onto the floor: a height of 2 puts the centre at 1 and the box
    // from 0 to 2.
    collider->SetCenter({0.0f, size.y * 0.5f, 0.0f});
    collider->SetTrigger(true);
    monitor->Collider = collider.get();
    // The presence of the key, not its value, turns the check on: "wheels": 0 enables it with a
    // count of 0, while without the key the count is 4 but UseWheelCount is false. "angle" works
    // the same way.
    monitor->UseWheelCount = r.Has("wheels");
    monitor->WheelContactCount = r.Int("wheels", 4);
    // Fail only records the error and the method runs on; r.Ok() at the end turns it into a
    // refusal.
    if (monitor->WheelContactCount < 0 || monitor->WheelContactCount > 4) r.Fail("wheels must be 0..4");
    monitor->UseAngle = r.Has("angle");
    monitor->AngleThreshold = r.Float("angle", 10.0f, 0.0f, 90.0f);
    // The task's object carries the axis the car lines up with, and turns the box with it.
    task.GetTransform().SetLocalRotation(Platform::Quat::Euler(0.0f, r.Float("yaw", 0.0f, -360.0f, 360.0f), 0.0f));
    return r.Ok();
}

// Names the moves that RewardMonitor judges. Vevozer, Drift and Crabbing are absent because
// BuildTask gives them cases of their own. A type added here also needs a line in RewardOf, or the
// default there would have it judged as Vevozer.
bool IsSingleMove(ChallengeTaskType type)
{
    switch (type) {
    case ChallengeTaskType::Donut:
    case ChallengeTaskType::Eight:
    case ChallengeTaskType::OneEightyTurn:
    case ChallengeTaskType::ThreeSixtyTurn:
    case ChallengeTaskType::FiveFortyTurn:
    case ChallengeTaskType::SevenTwentyTurn:
    case ChallengeTaskType::HandbrakeTurn:
    case ChallengeTaskType::JTurn:
    case ChallengeTaskType::CloseCall: return true;
    default: return false;
    }
}

// The reward that judges a move task (the two enumerations differ in order).
RewardType RewardOf(ChallengeTaskType type)
{
    // BuildTask passes only the three ongoing moves and types that IsSingleMove accepts, and each
    // has its own case, so the default is not reached from there.
    switch (type) {
    case ChallengeTaskType::Vevozer: return RewardType::Vevozer;
    case ChallengeTaskType::Drift: return RewardType::Drift;
    case ChallengeTaskType::Crabbing: return RewardType::Crabbing;
    case ChallengeTaskType::Donut: return RewardType::Donut;
    case ChallengeTaskType::Eight: return RewardType::Eight;
    case ChallengeTaskType::OneEightyTurn: return RewardType::OneEightyTurn;
    case ChallengeTaskType::ThreeSixtyTurn: return RewardType::ThreeSixtyTurn;
    case ChallengeTaskType::FiveFortyTurn: return RewardType::FiveFortyTurn;
    case ChallengeTaskType::SevenTwentyTurn: return RewardType::SevenTwentyTurn;
    case ChallengeTaskType::HandbrakeTurn: return RewardType::HandbrakeTurn;
    case ChallengeTaskType::JTurn: return RewardType::JTurn;
    case ChallengeTaskType::CloseCall: return RewardType::CloseCall;
    default: return RewardType::Vevozer;
    }
}

bool BuildTask(ContentReader& r, ChallengeTask& task)
{
    const Vec3 at = r.Vec("at", Vec3::Zero());
    const float radius = r.Float("radius", 4.0f, 0.5f, 100.0f);
    const ChallengeTaskType type = task.challengeTaskType;
    task.GetTransform().SetLocalPosition(at);
    if (!r.Ok()) return false;
    // The task object stands at its area; the monitors below it are placed in the level's space.
    auto local = [&](const Vec3& p) { return p - at; };
    // Where the task stays at its area, the helpers get local(at), which is at - at, or zero. With
    // "at" [10, 0, 5] the task already stands there; passing "at" again would put the monitor at
    // [20, 0, 10].
    switch (type) {
    // Path points are level coordinates, so the task goes back to the origin; otherwise the whole
    // path would be shifted by "at".
    case ChallengeTaskType::PathFollow: task.GetTransform().SetLocalPosition(Vec3::Zero()); return BuildPathFollow(r, task);
    case ChallengeTaskType::CheckPoint: MakeMonitor<TaskMonitor>(task, local(at), radius); return true;
    case ChallengeTaskType::Parking: return BuildParking(r, task, local(at), radius);
    case ChallengeTaskType::Bowling:
    case ChallengeTaskType::Soccer: return BuildObjects(r, task, local(at), radius);
    case ChallengeTaskType::Vevozer:
    case ChallengeTaskType::Drift:
    case ChallengeTaskType::Crabbing:
        // With a "path" the move gets goals along it and an OngoingRewardMonitor; without one, an
        // OngoingMoveMonitor with the area alone. The path moves the task to the origin, so the
        // monitor is then given the full "at" instead of local(at).
        if (r.Has("path")) {
            task.GetTransform().SetLocalPosition(Vec3::Zero());
            auto* monitor = MakeMonitor<OngoingRewardMonitor>(task, at, radius);
            monitor->rewardType = RewardOf(type);
            PathBase* path = MakePath(r, &monitor->Object());
            if (!path) return false;
            monitor->pathBase = path;
            monitor->GoalCount = r.Int("goals", 3);
            if (monitor->GoalCount < 0 || monitor->GoalCount > 20) return r.Fail("goals must be 0..20"), false;
            auto goal = SceneObject::Create("GoalMarkerTemplate", &monitor->Object());
            // The template is inactive and its box disabled, so it neither shows nor triggers by
            // itself.
            goal->SetActive(false);
            goal->AddComponent<Platform::MeshFilter>()->SetSharedMesh(Platform::MeshShapes::Plane(4.0f, 1.0f));
            goal->AddComponent<Platform::MeshRenderer>()->SetSharedMaterial(MarkerMaterial());
            goal->AddComponent<PathMarker>();
            auto box = goal->AddComponent<Platform::BoxCollider>();
            // The trigger is twice as wide as the path: the default width of 2 makes it 4 across,
            // the same as the sign.
            box->SetSize({path->pathWaypoint.empty() ? 4.0f : path->pathWaypoint[0]->width * 2.0f, 4.0f, 2.0f});
            box->SetTrigger(true);
            box->SetEnabled(false);
            auto watch = goal->AddComponent<ColliderMonitor>();
            watch->colliderIsTrigger = true;
            watch->layerMask = 1u << ChallengeBuilder::kCarLayer;
            monitor->GoalMarkerTemplate = goal.get();
            monitor->Setup();
            return true;
        } else {
            auto* monitor = MakeMonitor<OngoingMoveMonitor>(task, local(at), radius);
            monitor->rewardType = RewardOf(type);
            return true;
        }
    default:
        if (IsSingleMove(type)) {
            auto* monitor = MakeMonitor<RewardMonitor>(task, local(at), radius);
            monitor->rewardType = RewardOf(type);
            return true;
        }
        // Reached by types with a valid name but no monitor, such as Nitro or TyreBlowout: Build
        // accepts the name and the task is dropped here.
        r.Fail(std::string("no challenge monitor for ") + ToString(type));
        return false;
    }
}

} // namespace

// Builds the table on the first call and returns the same one from then on, so all tasks share it;
// it is const, so a task cannot change another's texts. The loop starts at 1 to leave out Null.
std::shared_ptr<const ChallengeTaskInstructionLibrary> ChallengeBuilder::Library()
{
    static const auto library = [] {
        auto made = std::make_shared<ChallengeTaskInstructionLibrary>();
        for (int i = 1; i < kChallengeTaskTypeCount; ++i) {
            const auto type = static_cast<ChallengeTaskType>(i);
            made->Instructions.push_back({type, std::string("Challenge_Task_") + ToString(type)});
        }
        return made;
    }();
    return library;
}

int ChallengeBuilder::Build(const nlohmann::json& tasks, SceneObject& root, const std::string& levelName)
{
    if (!tasks.is_array() || tasks.empty()) return 0;
    auto challenge = SceneObject::Create("Challenge", &root);
    const bool wasActive = challenge->ActiveSelf();
    // Inactive while it is put together, so no task below it is active with only half its fields
    // set; the former state is restored at the end.
    challenge->SetActive(false);
    int built = 0;
    for (size_t i = 0; i < tasks.size(); ++i) {
        // The reader's label uses the place in the content, the object's name the number built so
        // far. If entry 1 is refused, entry 2 is reported as "task 2" but its object is named
        // Task_01.
        ContentReader r(tasks[i], "Arenas", levelName + " task " + std::to_string(i));
        const std::string typeName = r.RequiredString("type");
        const auto type = ChallengeTaskTypeFromName(typeName);
        if (!type || *type == ChallengeTaskType::Null) r.Fail("unknown task type " + typeName);
        // An unknown type has failed the reader by now, so type holds a value wherever it is
        // dereferenced below.
        if (!r.Ok()) {
            r.Refuse();
            continue;
        }
        char name[64];
        std::snprintf(name, sizeof name, "Task_%02d_%s", built % 1000, ToString(*type));
        auto object = SceneObject::Create(name, challenge.get());
        auto task = object->AddComponent<ChallengeTask>();
        task->challengeTaskType = *type;
        task->Count = r.Int("count", 1);
        if (task->Count < 1 || task->Count > 99) r.Fail("count must be 1..99");
        task->InstructionLibrary = Library();
        if (r.Has("instructions")) {
            task->UseCustomInstructions = true;
            task->Instructions = r.String("instructions");
        }
        // The first check keeps a bad count from reaching BuildTask, the second takes its refusal,
        // and the last catches a failure recorded by a helper that still returned true:
        // BuildObjects and BuildPathFollow do not ask r.Ok() after reading "tilt" and "guide".
        if (!r.Ok() || !BuildTask(r, *task) || !r.Ok()) {
            r.Refuse();
            // Removed at once with all its children, so the manager's search for tasks does not
            // meet a half-built one.
            SceneObject::DestroyImmediate(object.get());
            continue;
        }
        ++built;
    }
    if (built == 0) {
        SceneObject::DestroyImmediate(challenge.get());
        return 0;
    }
    // The helper under the car, turned toward the current task.
    auto helper = SceneObject::Create("DirectionHelper", challenge.get());
    // Placed 3 ahead on the helper's z axis, the axis that ChallengeManager turns toward the task,
    // so the arrow lies on the target's side of the car.
    Marker* arrow = MakeMarker("DirectionHelperMarker", helper.get(), Vec3(0, 0, 3.0f), 1.0f, 2.0f);
    // The manager comes last so that it finds every task when the copy of the level is made.
    auto* manager = challenge->AddComponent<ChallengeManager>().get();
    manager->HelperTransform = helper.get();
    manager->HelperMarker = arrow;
    challenge->SetActive(wasActive);
    return built;
}

void ChallengeBuilder::Install()
{
    // Assigns the hook, so a function set earlier is replaced. Levels without a challenge are left
    // as they are.
    LevelFactory::buildLevelContent = [](const LevelMetaData& level, SceneObject& root) {
        if (level.Challenge) Build(level.Challenge->Tasks, root, level.Name);
    };
}
