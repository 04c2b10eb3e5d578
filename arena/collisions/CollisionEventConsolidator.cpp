/*
 * Condenses raw contact reports into events for new contact points and for the start, continuation
 * and end of scrapes. An entering partner first passes a check that opens its record; each report
 * then matches its points against the record, raises events and ages the contacts. A contact
 * counts as scraping once its age reaches the scrape time, and that same comparison decides later
 * whether an exit is due. Events are raised in the middle of this work, so records are held by
 * shared pointer while handlers run.
 */
#include "arena/collisions/CollisionEventConsolidator.h"

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "vehicle/Material.h"

#include <algorithm>

using namespace Platform;

namespace CollisionEffects {

namespace {

// The partner's surface sits on its body's object or on the collider's own.
SurfaceTypeDefinition* PartnerSurface(const Contact& contact)
{
    SurfaceTypeDefinition* def = contact.otherObject ? contact.otherObject->GetComponent<SurfaceTypeDefinition>() : nullptr;
    if (!def && contact.otherCollider) def = contact.otherCollider->GetComponent<SurfaceTypeDefinition>();
    return def;
}

bool Contains(const std::vector<TrackedContact*>& seen, const TrackedContact* c)
{
    return std::find(seen.begin(), seen.end(), c) != seen.end();
}

} // namespace

// Falls back to Car when this body carries no surface definition of its own.
SurfaceType TrackedCollision::MySurface() const
{
    auto* def = MySurfaceTypeDef.Get();
    return def ? def->surfaceType : SurfaceType::Car;
}

SurfaceType TrackedCollision::OtherSurface() const
{
    auto* def = OtherSurfaceTypeDef.Get();
    return def ? def->surfaceType : SurfaceType::Car;
}

// Copies the settings only. Subscribers and tracked partners stay with the source, and the copy
// looks up its own surface definition in OnEnable.
CollisionEventConsolidator::CollisionEventConsolidator(const CollisionEventConsolidator& other)
    : Component(other), MergeDistance(other.MergeDistance), ContactTimeForScrape(other.ContactTimeForScrape),
      LogWarningForMissingSurfaceTypeDefs(other.LogWarningForMissingSurfaceTypeDefs)
{
}

// The lambdas hold the responder by reference, so it must be removed before it is destroyed. Its
// address is the key that RemoveResponder uses.
void CollisionEventConsolidator::AddResponder(ICollisionResponder& r)
{
    OnContact.Subscribe(&r, [&r](TrackedCollision& c, TrackedContact& t) { r.OnContact(c, t); });
    OnScrapeEnter.Subscribe(&r, [&r](TrackedCollision& c, TrackedContact& t) { r.OnScrapeEnter(c, t); });
    OnScrapeStay.Subscribe(&r, [&r](TrackedCollision& c, TrackedContact& t) { r.OnScrapeStay(c, t); });
    OnScrapeExit.Subscribe(&r, [&r](TrackedCollision& c, TrackedContact& t) { r.OnScrapeExit(c, t); });
}

void CollisionEventConsolidator::RemoveResponder(ICollisionResponder& r)
{
    OnContact.Unsubscribe(&r);
    OnScrapeEnter.Unsubscribe(&r);
    OnScrapeStay.Unsubscribe(&r);
    OnScrapeExit.Unsubscribe(&r);
}

int CollisionEventConsolidator::IndexOfTrackedCollisionFor(const SceneObject* partner) const
{
    for (std::size_t i = 0; i < _trackedCollisions.size(); ++i)
        if (_trackedCollisions[i]->TrackedObject.Get() == partner) return static_cast<int>(i);
    return -1;
}

bool CollisionEventConsolidator::IsGrassCollision(const Contact& contact)
{
    auto* material = contact.otherCollider ? contact.otherCollider->GetComponent<Ruvex::RUVEXMaterial>() : nullptr;
    return material && material->surfaceType() == Ruvex::SurfaceType::Grass;
}

// Returns true only when it has just added a record for the partner. False covers a partner
// without a surface, a pair that the other side reports, and a partner already tracked.
bool CollisionEventConsolidator::PreCheck(const Contact& contact)
{
    SurfaceTypeDefinition* other = PartnerSurface(contact);
    if (!other) {
        if (LogWarningForMissingSurfaceTypeDefs)
            Log::Warning("[CollisionEventConsolidator] One of the objects involved in a collision is missing a 'SurfaceTypeDefinition' script",
                         &Object());
        return false;
    }
    // Both bodies get the physics report, so one must stand back. With ids 7 and 12, the one on 7
    // returns here and the one on 12 goes on.
    if (contact.otherObject && contact.otherObject->GetComponent<CollisionEventConsolidator>() &&
        contact.otherObject->InstanceId() > Object().InstanceId())
        return false;
    if (IndexOfTrackedCollisionFor(contact.otherObject) >= 0) return false;
    auto tracked = std::make_shared<TrackedCollision>();
    tracked->TrackedObject = Ref<SceneObject>(contact.otherObject);
    tracked->MySurfaceTypeDef = _std;
    tracked->OtherSurfaceTypeDef = Ref<SurfaceTypeDefinition>(other);
    tracked->InitialRelativeVelocity = tracked->CurrentRelativeVelocity = contact.relativeVelocity;
    _trackedCollisions.push_back(std::move(tracked));
    return true;
}

void CollisionEventConsolidator::OnContactEnter(const Contact& contact)
{
    if (PreCheck(contact) && !IsGrassCollision(contact)) ProcessContacts(contact);
}

void CollisionEventConsolidator::OnContactStay(const Contact& contact)
{
    // No PreCheck is needed here, as ProcessContacts makes it for an untracked partner, for
    // example when OnEnable emptied the list during a touch.
    if (!IsGrassCollision(contact)) ProcessContacts(contact);
}

void CollisionEventConsolidator::OnContactExit(const Contact& contact)
{
    if (IsGrassCollision(contact)) return;
    int index = IndexOfTrackedCollisionFor(contact.otherObject);
    if (index < 0) return;
    auto collision = _trackedCollisions[static_cast<std::size_t>(index)];
    // Exits are raised before the record is erased, so handlers can still find the partner in the
    // list.
    RaiseExitsOfScrapes(*collision);
    _trackedCollisions.erase(_trackedCollisions.begin() + index);
}

void CollisionEventConsolidator::RaiseExitsOfScrapes(TrackedCollision& collision)
{
    auto contacts = collision.TrackedContacts; // handlers may not touch the list, but stay safe
    // Contacts younger than the scrape time never had an enter event, so they end without an exit.
    for (auto& c : contacts)
        if (c->TimeInContact >= ContactTimeForScrape) OnScrapeExit.Raise(collision, *c);
}

void CollisionEventConsolidator::ProcessContacts(const Contact& contact)
{
    int index = IndexOfTrackedCollisionFor(contact.otherObject);
    if (index < 0) {
        if (!PreCheck(contact)) return;
        index = IndexOfTrackedCollisionFor(contact.otherObject);
        if (index < 0) {
            Log::Error("[CollisionEventConsolidator] Something went wrong consolidating events", &Object());
            return;
        }
    }
    // Held so that a handler dropping the partner cannot free it under us.
    std::shared_ptr<TrackedCollision> collision = _trackedCollisions[static_cast<std::size_t>(index)];
    // Must come before the next line, or the difference would be zero. On a partner's first report
    // it is zero anyway, since PreCheck has just stored this velocity.
    collision->RelativeVelocityDelta = contact.relativeVelocity - collision->CurrentRelativeVelocity;
    collision->CurrentRelativeVelocity = contact.relativeVelocity;

    std::vector<Vec3> points = contact.points;
    std::vector<TrackedContact*> seen;
    auto& tracked = collision->TrackedContacts;
    const float merge = MergeDistance;

    // Points near a tracked contact move it along and are used up.
    for (auto& c : tracked) {
        bool found = true;
        // Repeats because the contact moves as it takes points. With a merge distance of 0.25, a
        // contact at 0 and points at 0.4 and 0.2, the first pass takes 0.2 and the second then
        // reaches 0.4.
        while (found && !points.empty()) {
            found = false;
            for (auto it = points.begin(); it != points.end();) {
                if (Vec3::Distance(*it, c->Point) < merge) {
                    c->Point = *it;
                    seen.push_back(c.get());
                    it = points.erase(it);
                    found = true;
                } else {
                    ++it;
                }
            }
        }
    }
    // Points left over are new contacts unless an existing one is near.
    std::vector<std::shared_ptr<TrackedContact>> fresh;
    for (const Vec3& p : points) {
        bool near = false;
        // The list already includes contacts added earlier in this loop, so two new points close
        // together make one contact.
        for (auto& c : tracked)
            if (Vec3::Distance(p, c->Point) < merge) {
                seen.push_back(c.get());
                near = true;
            }
        if (near) continue;
        auto c = std::make_shared<TrackedContact>();
        c->Point = p;
        tracked.push_back(c);
        seen.push_back(c.get());
        OnContact.Raise(*collision, *c);
        // With no scrape time the scrape begins at once; the ageing below then raises a stay in
        // the same call, because 0 already meets the limit.
        if (ContactTimeForScrape <= 0.0f) OnScrapeEnter.Raise(*collision, *c);
    }
    // Ageing, last first, so that removal keeps the walk valid.
    const float step = Time::DeltaTime();
    for (int i = static_cast<int>(tracked.size()) - 1; i >= 0; --i) {
        // A handler may have shortened the list since the index was set.
        if (i >= static_cast<int>(tracked.size())) continue;
        std::shared_ptr<TrackedContact> c = tracked[static_cast<std::size_t>(i)];
        if (Contains(seen, c.get())) {
            // Enter is raised on the step that will reach the limit. With a limit of 0.1 and steps
            // of 0.05, the first report ages the contact to 0.05, the second raises enter and the
            // third raises stay.
            if (c->TimeInContact >= ContactTimeForScrape)
                OnScrapeStay.Raise(*collision, *c);
            else if (c->TimeInContact + step >= ContactTimeForScrape)
                OnScrapeEnter.Raise(*collision, *c);
            c->TimeInContact += step;
        } else {
            if (c->TimeInContact >= ContactTimeForScrape) OnScrapeExit.Raise(*collision, *c);
            // Searched for again instead of erased by index, since the exit handler may have
            // changed the list.
            auto it = std::find(tracked.begin(), tracked.end(), c);
            if (it != tracked.end()) tracked.erase(it);
        }
    }
}

void CollisionEventConsolidator::OnEnable()
{
    _trackedCollisions.clear();
    _std = Ref<SurfaceTypeDefinition>(GetComponent<SurfaceTypeDefinition>());
}

void CollisionEventConsolidator::OnDisable()
{
    // The copy keeps the records alive and the loop valid if a handler changes the list.
    auto collisions = _trackedCollisions;
    for (auto& collision : collisions) RaiseExitsOfScrapes(*collision);
    _trackedCollisions.clear();
}

} // namespace CollisionEffects
