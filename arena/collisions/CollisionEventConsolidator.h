#pragma once

#include "arena/collisions/SurfaceType.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/math/Vec3.h"

#include <memory>
#include <vector>

namespace Platform {
struct Contact;
class SceneObject;
}

namespace CollisionEffects {

// One lasting contact point with a partner. Responders key their state by its address, which
// stays the same while the contact lives.
struct TrackedContact {
    Platform::Vec3 Point;
    float TimeInContact = 0.0f;
};

// Everything known about one touching partner.
struct TrackedCollision {
    Platform::Ref<Platform::SceneObject> TrackedObject;
    Platform::Ref<SurfaceTypeDefinition> MySurfaceTypeDef, OtherSurfaceTypeDef;
    std::vector<std::shared_ptr<TrackedContact>> TrackedContacts;
    Platform::Vec3 InitialRelativeVelocity, CurrentRelativeVelocity, RelativeVelocityDelta;

    SurfaceType MySurface() const;
    SurfaceType OtherSurface() const;
};

// What reacts to the consolidated events; the sound and spark components implement it.
class ICollisionResponder {
public:
    virtual ~ICollisionResponder() = default;
    virtual void OnContact(TrackedCollision&, TrackedContact&) {}
    virtual void OnScrapeEnter(TrackedCollision&, TrackedContact&) {}
    virtual void OnScrapeStay(TrackedCollision&, TrackedContact&) {}
    virtual void OnScrapeExit(TrackedCollision&, TrackedContact&) {}
};

// Turns the physics' contact reports of its body into a few events per partner: a new contact
// point, and the begin, continuation and end of a scrape (a point that lasts). Points closer
// than MergeDistance to a tracked point are the same contact. Of two bodies that both carry
// one, only the one on the object with the greater id reports the pair. Contacts with the
// kit's grass make no events.
class CollisionEventConsolidator : public Platform::Component {
public:
    PLATFORM_CLONEABLE(CollisionEventConsolidator)
    CollisionEventConsolidator() = default;
    CollisionEventConsolidator(const CollisionEventConsolidator& other);

    using CollisionEvent = Platform::Event<TrackedCollision&, TrackedContact&>;

    float MergeDistance = 0.25f;
    float ContactTimeForScrape = 0.1f;
    CollisionEvent OnContact, OnScrapeEnter, OnScrapeStay, OnScrapeExit;
    bool LogWarningForMissingSurfaceTypeDefs = false;

    // Subscribes all four operations of a responder (its key is the responder).
    void AddResponder(ICollisionResponder& responder);
    void RemoveResponder(ICollisionResponder& responder);

    const std::vector<std::shared_ptr<TrackedCollision>>& TrackedCollisions() const { return _trackedCollisions; }
    int IndexOfTrackedCollisionFor(const Platform::SceneObject* partner) const;
    bool PreCheck(const Platform::Contact& contact);
    static bool IsGrassCollision(const Platform::Contact& contact);
    void ProcessContacts(const Platform::Contact& contact);

    void OnEnable() override;
    void OnDisable() override;
    void OnContactEnter(const Platform::Contact& contact) override;
    void OnContactStay(const Platform::Contact& contact) override;
    void OnContactExit(const Platform::Contact& contact) override;

private:
    void RaiseExitsOfScrapes(TrackedCollision& collision);

    std::vector<std::shared_ptr<TrackedCollision>> _trackedCollisions;
    Platform::Ref<SurfaceTypeDefinition> _std;
};

} // namespace CollisionEffects
