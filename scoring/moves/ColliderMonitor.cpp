/*
 * Filters the engine's contact and trigger callbacks by mode and layer, records the partner, then
 * raises the matching event. `colliderIsTrigger` picks which family of callbacks counts, so one
 * monitor serves contacts or triggers, not both. State is written before the event goes out, so a
 * listener that reads `colliderState` or `collidingWith` already sees the new value.
 */
#include "scoring/moves/ColliderMonitor.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Rigidbody.h"

using namespace Platform;

bool ColliderMonitor::Matches(const SceneObject* other) const
{
    if (!other) return false;
    int layer = other->Layer();
    // Shifting a 32-bit value by a negative count or by 32 and more is undefined, so such layers
    // are refused first. The test below is equality, not a bit test: layer 8 matches mask 256,
    // while a mask with two bits set, such as 768, matches no layer.
    if (layer < 0 || layer > 31) return false;
    return (std::uint32_t{1} << layer) == layerMask;
}

void ColliderMonitor::OnCreate()
{
    // Notifications are handled either way; the flag only records the fault.
    if (colliderIsTrigger) {
        if (!GetComponent<Collider>()) {
            enable = false;
            Log::Warning("[ColliderMonitor] Unable to find collider!", &Object());
        }
    } else if (!GetComponent<Rigidbody>()) {
        enable = false;
        Log::Warning("[ColliderMonitor] Unable to find rigidbody!", &Object());
    }
}

void ColliderMonitor::Touch(Collider* other)
{
    colliderState = ColliderState::Colliding;
    collidingWith = Ref<Collider>(other);
}

void ColliderMonitor::Clear()
{
    collidingWith.Reset();
    colliderState = ColliderState::Null;
}

void ColliderMonitor::OnContactEnter(const Contact& contact)
{
    if (colliderIsTrigger || !Matches(contact.otherObject)) return;
    Touch(contact.otherCollider);
    collisionEnter.Raise();
}

void ColliderMonitor::OnContactStay(const Contact& contact)
{
    if (colliderIsTrigger || !Matches(contact.otherObject)) return;
    Touch(contact.otherCollider);
    collisionStay.Raise();
}

void ColliderMonitor::OnContactExit(const Contact&)
{
    if (colliderIsTrigger) return;
    Clear();
    collisionExit.Raise();
}

void ColliderMonitor::OnTriggerEnter(Collider& other)
{
    if (!colliderIsTrigger || !Matches(&other.Object())) return;
    Touch(&other);
    triggerEnter.Raise();
}

void ColliderMonitor::OnTriggerExit(Collider& other)
{
    if (!colliderIsTrigger || !Matches(&other.Object())) return;
    Clear();
    triggerExit.Raise();
}

void ColliderMonitor::RemapReferences(const CloneMap& map) { collidingWith = map.Remap(collidingWith); }
