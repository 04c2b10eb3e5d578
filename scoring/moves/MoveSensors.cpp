/*
 * Fits out a car in four independent steps, each guarded by its own lookup, so a second call on
 * the same car adds nothing. Both collider monitors share one single-bit mask, as
 * `ColliderMonitor` compares masks for equality. The body's monitor stays in contact mode, while
 * the capsule's is switched to triggers.
 */
#include "scoring/moves/MoveSensors.h"

#include "car/blowouts/EngineBlowoutManager.h"
#include "car/blowouts/TyreBlowoutManager.h"
#include "platform/math/Color.h"
#include "catalogue/LevelFactory.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"
#include "scoring/moves/ColliderMonitor.h"

#include <algorithm>

using namespace Platform;

namespace {

// A close call passes within this much of the body's sides.
constexpr float kCloseCallMargin = 0.75f;

} // namespace

void AddMoveSensors(SceneObject& car)
{
    const std::uint32_t obstacles = std::uint32_t{1} << LevelFactory::kObstacleLayer;
    if (!car.GetComponent<ColliderMonitor>()) {
        auto body = car.AddComponent<ColliderMonitor>();
        body->layerMask = obstacles;
    }
    if (!car.GetComponentInChildren<CapsuleCollider>(true)) {
        // These dimensions apply when the car has no box collider to measure.
        Vec3 center, size{1.8f, 1.4f, 4.2f};
        if (auto* box = car.GetComponent<BoxCollider>()) {
            center = box->Center();
            size = box->Size();
        }
        auto holder = SceneObject::Create("CloseCallCapsule", &car);
        holder->SetLayer(car.Layer());
        // A box centre is relative to its own object, so it serves directly as the local position
        // of a child of the car.
        holder->GetTransform().SetLocalPosition(center);
        auto capsule = holder->AddComponent<CapsuleCollider>();
        capsule->SetTrigger(true);
        capsule->SetDirection(CapsuleCollider::Axis::Z);
        // The capsule lies along the car's length, so its radius must cover the larger of width
        // and height. With the fallback size that is 1.8 / 2 + 0.75 = 1.65, and the height is 4.2
        // + 1.5 = 5.7.
        capsule->SetRadius(std::max(size.x, size.y) * 0.5f + kCloseCallMargin);
        capsule->SetHeight(size.z + 2.0f * kCloseCallMargin);
        auto monitor = holder->AddComponent<ColliderMonitor>();
        monitor->colliderIsTrigger = true;
        monitor->layerMask = obstacles;
    }
    if (!car.GetComponentInChildren<EngineBlowoutManager>(true)) car.AddComponent<EngineBlowoutManager>();
    if (!car.GetComponentInChildren<TyreBlowoutManager>(true)) {
        auto tyres = car.AddComponent<TyreBlowoutManager>();
        // Bare rims grinding on what is left of the rubber smoke dark and thick.
        tyres->_colSmokeMinColour = Color(0.15f, 0.15f, 0.15f, 0.0f);
        tyres->_colSmokeMaxColour = Color(0.08f, 0.08f, 0.08f, 1.0f);
        tyres->_fSmokeDensity = 1.0f;
    }
}
