/*
 * Turns Bullet's contact points into enter, stay and exit calls on components. ReportContacts
 * groups the points by collider pair, compares the sorted pairs with those of the previous report
 * in m_pairs, and builds all events before Deliver makes the first call, since callbacks may
 * destroy colliders or end contacts. TakePairsOf removes one collider's pairs outside that cycle
 * and hands back their exits. Events hold shared pointers to colliders and bodies, while their
 * points stay in m_samples and are referred to by range.
 */
#include <algorithm>

#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/bullet/World.h"

namespace Platform::PhysicsInternal {

namespace {

template <class T>
std::shared_ptr<T> Hold(T* component) {
    // The result is also null when no shared pointer owns the component any more; Deliver skips
    // events with a missing collider.
    if (component == nullptr)
        return nullptr;
    return std::static_pointer_cast<T>(component->weak_from_this().lock());
}

} // namespace

ContactEvent World::MakeEvent(ContactEvent::Phase phase, bool trigger, const ColliderRecord& a,
                              const ColliderRecord& b) const {
    ContactEvent e;
    e.phase = phase;
    e.trigger = trigger;
    e.a = Hold(a.owner);
    e.b = Hold(b.owner);
    e.aBody = a.body != nullptr ? Hold(a.body->owner) : nullptr;
    e.bBody = b.body != nullptr ? Hold(b.body->owner) : nullptr;
    btVector3 va = a.body != nullptr ? a.body->stepVelocity : btVector3(0, 0, 0);
    btVector3 vb = b.body != nullptr ? b.body->stepVelocity : btVector3(0, 0, 0);
    // Velocity of a as seen from b, with a collider without a body counted as at rest. Deliver
    // flips the sign for b's side.
    e.relativeVelocity = FromBt(va - vb);
    return e;
}

// Drops every pair with this collider and returns the exits without delivering them. The kept
// pairs are moved forward in place, so m_pairs stays sorted as the merge in ReportContacts needs.
std::vector<ContactEvent> World::TakePairsOf(std::int64_t id) {
    std::vector<ContactEvent> exits;
    auto keep = m_pairs.begin();
    for (auto it = m_pairs.begin(); it != m_pairs.end(); ++it) {
        if (it->key.a != id && it->key.b != id) {
            *keep++ = *it;
            continue;
        }
        ColliderRecord* a = FindCollider(it->key.a);
        ColliderRecord* b = FindCollider(it->key.b);
        // A pair is dropped without an exit if either collider can no longer be found, so the
        // collider must still be registered when this is called.
        if (a != nullptr && b != nullptr)
            exits.push_back(MakeEvent(ContactEvent::Phase::Exit, it->trigger, *a, *b));
    }
    m_pairs.erase(keep, m_pairs.end());
    return exits;
}

// Works in four stages: collect points in runs per pair, sort the runs, join those of the same
// pair, then merge the result with the previous pairs to decide each event's phase.
void World::ReportContacts() {
    using Run = ContactRun;
    std::vector<Run>& runs = m_runScratch;
    std::vector<ContactSample>& points = m_pointScratch;
    runs.clear();
    points.clear();
    int manifolds = m_dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = m_dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& cp = m->getContactPoint(p);
            ColliderRecord* c0 = ColliderAt(o0, cp.m_index0);
            ColliderRecord* c1 = ColliderAt(o1, cp.m_index1);
            if (c0 == nullptr || c1 == nullptr || c0 == c1)
                continue;
            bool trigger = c0->trigger || c1->trigger;
            float d = cp.getDistance();
            // Bullet also keeps points whose surfaces are still apart. A trigger needs a real
            // touch, at distance 0 or less, while solid contacts count up to kContactOffset.
            if (trigger ? d > 0.0f : d >= kContactOffset)
                continue;
            // Bullet's normal points from the second object to the first.
            btVector3 n = cp.m_normalWorldOnB;
            // The lower id comes first, so a pair has one key whichever way round Bullet reports
            // it: 7 against 3 becomes {3, 7}. The normal turns with the swap and so still points
            // from b to a.
            if (c0->id > c1->id) {
                std::swap(c0, c1);
                n = -n;
            }
            PairKey key{c0->id, c1->id};
            if (runs.empty() || !(runs.back().key == key) || runs.back().first + runs.back().count != points.size())
                runs.push_back({key, c0, c1, trigger, static_cast<std::uint32_t>(runs.size()),
                                static_cast<std::uint32_t>(points.size()), 0});
            ContactSample sample;
            // The halfway point between the two surfaces, which may be slightly apart or
            // overlapping.
            sample.point = FromBt((cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5f);
            sample.normal = FromBt(n);
            sample.impulse = cp.getAppliedImpulse();
            points.push_back(sample);
            ++runs.back().count;
        }
    }
    m_samples.clear();
    if (runs.empty() && m_pairs.empty())
        return;  // nothing touches, nothing stopped touching
    std::sort(runs.begin(), runs.end(), [](const Run& x, const Run& y) {
        // std::sort does not keep equal elements in order, so the run number settles ties and a
        // pair's points stay in the order found.
        return x.key == y.key ? x.order < y.order : x.key < y.key;
    });

    // Pairs touching now, with their points gathered in pair order.
    std::vector<Pair>& now = m_pairScratch;
    now.clear();
    using Span = ContactSpan;
    std::vector<Span>& spans = m_spanScratch;
    spans.clear();
    // Joins all runs of a key into one entry, for example when two objects share several
    // manifolds. Runs of 2 and 1 points become one range of 3. now and spans are filled together,
    // so the same index means the same pair in both.
    for (std::size_t i = 0; i < runs.size();) {
        std::size_t j = i;
        bool trigger = false;
        std::size_t first = m_samples.size();
        for (; j < runs.size() && runs[j].key == runs[i].key; ++j) {
            trigger = trigger || runs[j].trigger;
            m_samples.insert(m_samples.end(), points.begin() + runs[j].first,
                             points.begin() + runs[j].first + runs[j].count);
        }
        now.push_back({runs[i].key, trigger});
        spans.push_back({runs[i].a, runs[i].b, first, m_samples.size() - first});
        i = j;
    }

    // Buffers kept from step to step; the events are taken out while they are delivered.
    std::vector<ContactEvent> events = std::move(m_eventScratch);
    events.clear();
    auto current = [&](ContactEvent::Phase phase, std::size_t index) {
        const Span& s = spans[index];
        ContactEvent e = MakeEvent(phase, now[index].trigger, *s.a, *s.b);
        e.first = s.first;
        e.count = s.count;
        events.push_back(std::move(e));
    };
    // The previous report kept only ids, so the colliders are looked up again; one that has gone
    // since gets no exit here.
    auto ended = [&](const Pair& pair) {
        ColliderRecord* a = FindCollider(pair.key.a);
        ColliderRecord* b = FindCollider(pair.key.b);
        if (a != nullptr && b != nullptr)
            events.push_back(MakeEvent(ContactEvent::Phase::Exit, pair.trigger, *a, *b));
    };
    std::size_t i = 0;
    std::size_t j = 0;
    // Walks both sorted lists at once. With {1,2} and {3,7} before and {3,7} and {4,5} now, the
    // events are an exit, a stay and an enter. Unsorted input would give false exits and enters.
    while (i < m_pairs.size() || j < now.size()) {
        if (j == now.size() || (i < m_pairs.size() && m_pairs[i].key < now[j].key)) {
            ended(m_pairs[i++]);
        } else if (i == m_pairs.size() || now[j].key < m_pairs[i].key) {
            current(ContactEvent::Phase::Enter, j++);
        } else {
            // A pair that changed between solid and trigger ends as the old kind and starts as the
            // new one, so each enter is matched by an exit of its own kind.
            if (m_pairs[i].trigger != now[j].trigger) {
                ended(m_pairs[i]);
                current(ContactEvent::Phase::Enter, j);
            } else {
                current(ContactEvent::Phase::Stay, j);
            }
            ++i;
            ++j;
        }
    }
    // Done before any callback runs, so that TakePairsOf called from one works on the present
    // pairs. From here on, now holds the old list and no longer matches spans.
    m_pairs.swap(now);

    m_reporting = true;
    for (const ContactEvent& e : events)
        Deliver(e);
    m_reporting = false;
    // Releases the held colliders and bodies now; otherwise the kept buffer would keep them alive
    // until the next report.
    events.clear();
    m_eventScratch = std::move(events);
}

// Calls both sides of one event, first a's and then b's, each seeing the other as its partner. The
// depth counter picks the buffers, so a delivery started inside a callback does not overwrite the
// contact its caller is still reading.
void World::Deliver(const ContactEvent& e) {
    // Nested deliveries (a callback ending contacts) get contacts of their own.
    if (m_contactPool.size() <= m_deliveryDepth) {
        m_contactPool.push_back(std::make_unique<Contact>());
        m_componentScratch.emplace_back();
    }
    Contact& contact = *m_contactPool[m_deliveryDepth];
    ++m_deliveryDepth;
    for (int side = 0; side < 2; ++side) {
        const std::shared_ptr<Collider>& self = side == 0 ? e.a : e.b;
        const std::shared_ptr<Collider>& other = side == 0 ? e.b : e.a;
        const std::shared_ptr<Rigidbody>& selfBody = side == 0 ? e.aBody : e.bBody;
        const std::shared_ptr<Rigidbody>& otherBody = side == 0 ? e.bBody : e.aBody;
        if (!self || !other)
            continue;
        // A pair that ended inside an earlier callback has had its exit already.
        auto live = [&] {
            // Exits go out even for colliders that have lost their record, since losing it may be
            // why the contact ended.
            if (e.phase == ContactEvent::Phase::Exit)
                return true;
            return self->m_record != nullptr && other->m_record != nullptr && self->m_record->world == this &&
                   other->m_record->world == this;
        };
        if (!live())
            continue;

        if (!e.trigger) {
            // Stored normals point towards a. The sign turns them for b, so each side gets normals
            // pointing towards itself and its own velocity relative to the other.
            float sign = side == 0 ? 1.0f : -1.0f;
            contact.thisCollider = self.get();
            contact.otherCollider = other.get();
            contact.otherObject = otherBody ? &otherBody->Object() : &other->Object();
            contact.relativeVelocity = e.relativeVelocity * sign;
            contact.impulse = Vec3::Zero();
            contact.points.clear();
            contact.normals.clear();
            for (std::size_t k = 0; k < e.count; ++k) {
                const ContactSample& s = m_samples[e.first + k];
                contact.points.push_back(s.point);
                contact.normals.push_back(s.normal * sign);
                // Sums the push on this side: impulses 2 and 3 along (0, 1, 0) give (0, 5, 0) for
                // a and (0, -5, 0) for b.
                contact.impulse += s.normal * (s.impulse * sign);
            }
        }

        SceneObject* targets[2] = {&self->Object(), nullptr};
        // The body's object is told as well, unless it is the collider's own object, which would
        // then be called twice.
        if (selfBody && &selfBody->Object() != targets[0])
            targets[1] = &selfBody->Object();
        for (SceneObject* target : targets) {
            if (target == nullptr || target->IsDestroyed())
                continue;
            // The object and its components as the delivery began are held while they are
            // called: a callback may destroy any of them at once, and the others still get
            // their call.
            std::shared_ptr<SceneObject> keep = target->shared_from_this();
            std::vector<std::shared_ptr<Component>>& components = m_componentScratch[m_deliveryDepth - 1];
            components = target->Components();
            for (std::size_t k = 0; k < components.size(); ++k) {
                // Asked again before each component, because the one before may have ended the
                // pair, and an enter or stay must not follow its exit.
                if (!live())
                    break;
                Component* c = components[k].get();
                // The list was taken before the calls began, so a component may have been
                // destroyed or disabled in the meantime.
                if (c->IsDestroyed() || !c->IsActiveAndEnabled())
                    continue;
                switch (e.phase) {
                case ContactEvent::Phase::Enter:
                    if (e.trigger)
                        c->OnTriggerEnter(*other);
                    else
                        c->OnContactEnter(contact);
                    break;
                case ContactEvent::Phase::Stay:
                    if (e.trigger)
                        c->OnTriggerStay(*other);
                    else
                        c->OnContactStay(contact);
                    break;
                case ContactEvent::Phase::Exit:
                    if (e.trigger)
                        c->OnTriggerExit(*other);
                    else
                        c->OnContactExit(contact);
                    break;
                }
            }
            // Lets go of the components as soon as this target is done, so the scratch buffer does
            // not prolong their lives.
            components.clear();
        }
    }
    --m_deliveryDepth;
}

} // namespace Platform::PhysicsInternal
