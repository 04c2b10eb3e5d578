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
    e.relativeVelocity = FromBt(va - vb);
    return e;
}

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
        if (a != nullptr && b != nullptr)
            exits.push_back(MakeEvent(ContactEvent::Phase::Exit, it->trigger, *a, *b));
    }
    m_pairs.erase(keep, m_pairs.end());
    return exits;
}

void World::ReportContacts() {
    struct Raw {
        PairKey key;
        bool trigger;
        std::uint32_t order;
        ContactSample sample;
    };
    std::vector<Raw> raw;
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
            if (trigger ? d > 0.0f : d >= kContactOffset)
                continue;
            // Bullet's normal points from the second object to the first.
            btVector3 n = cp.m_normalWorldOnB;
            if (c0->id > c1->id) {
                std::swap(c0, c1);
                n = -n;
            }
            Raw r;
            r.key = {c0->id, c1->id};
            r.trigger = trigger;
            r.order = static_cast<std::uint32_t>(raw.size());
            r.sample.point = FromBt((cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5f);
            r.sample.normal = FromBt(n);
            r.sample.impulse = cp.getAppliedImpulse();
            raw.push_back(r);
        }
    }
    std::sort(raw.begin(), raw.end(), [](const Raw& x, const Raw& y) {
        return x.key == y.key ? x.order < y.order : x.key < y.key;
    });

    m_samples.clear();
    std::vector<Pair> now;
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    for (std::size_t i = 0; i < raw.size();) {
        std::size_t j = i;
        bool trigger = false;
        std::size_t first = m_samples.size();
        while (j < raw.size() && raw[j].key == raw[i].key) {
            trigger = trigger || raw[j].trigger;
            m_samples.push_back(raw[j].sample);
            ++j;
        }
        now.push_back({raw[i].key, trigger});
        ranges.emplace_back(first, m_samples.size() - first);
        i = j;
    }

    std::vector<ContactEvent> events;
    auto event = [&](ContactEvent::Phase phase, const Pair& pair, std::size_t range) {
        ColliderRecord* a = FindCollider(pair.key.a);
        ColliderRecord* b = FindCollider(pair.key.b);
        if (a == nullptr || b == nullptr)
            return;
        ContactEvent e = MakeEvent(phase, pair.trigger, *a, *b);
        if (range != static_cast<std::size_t>(-1)) {
            e.first = ranges[range].first;
            e.count = ranges[range].second;
        }
        events.push_back(std::move(e));
    };
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < m_pairs.size() || j < now.size()) {
        if (j == now.size() || (i < m_pairs.size() && m_pairs[i].key < now[j].key)) {
            event(ContactEvent::Phase::Exit, m_pairs[i++], kNone);
        } else if (i == m_pairs.size() || now[j].key < m_pairs[i].key) {
            event(ContactEvent::Phase::Enter, now[j], j);
            ++j;
        } else {
            if (m_pairs[i].trigger != now[j].trigger) {
                event(ContactEvent::Phase::Exit, m_pairs[i], kNone);
                event(ContactEvent::Phase::Enter, now[j], j);
            } else {
                event(ContactEvent::Phase::Stay, now[j], j);
            }
            ++i;
            ++j;
        }
    }
    m_pairs = std::move(now);

    m_reporting = true;
    for (const ContactEvent& e : events)
        Deliver(e);
    m_reporting = false;
}

void World::Deliver(const ContactEvent& e) {
    for (int side = 0; side < 2; ++side) {
        const std::shared_ptr<Collider>& self = side == 0 ? e.a : e.b;
        const std::shared_ptr<Collider>& other = side == 0 ? e.b : e.a;
        const std::shared_ptr<Rigidbody>& selfBody = side == 0 ? e.aBody : e.bBody;
        const std::shared_ptr<Rigidbody>& otherBody = side == 0 ? e.bBody : e.aBody;
        if (!self || !other)
            continue;
        // A pair that ended inside an earlier callback has had its exit already.
        auto live = [&] {
            if (e.phase == ContactEvent::Phase::Exit)
                return true;
            return self->m_record != nullptr && other->m_record != nullptr && self->m_record->world == this &&
                   other->m_record->world == this;
        };
        if (!live())
            continue;

        Contact contact;
        if (!e.trigger) {
            float sign = side == 0 ? 1.0f : -1.0f;
            contact.thisCollider = self.get();
            contact.otherCollider = other.get();
            contact.otherObject = otherBody ? &otherBody->Object() : &other->Object();
            contact.relativeVelocity = e.relativeVelocity * sign;
            contact.points.reserve(e.count);
            contact.normals.reserve(e.count);
            for (std::size_t k = 0; k < e.count; ++k) {
                const ContactSample& s = m_samples[e.first + k];
                contact.points.push_back(s.point);
                contact.normals.push_back(s.normal * sign);
                contact.impulse += s.normal * (s.impulse * sign);
            }
        }

        SceneObject* targets[2] = {&self->Object(), nullptr};
        if (selfBody && &selfBody->Object() != targets[0])
            targets[1] = &selfBody->Object();
        for (SceneObject* target : targets) {
            if (target == nullptr || target->IsDestroyed())
                continue;
            std::vector<std::shared_ptr<Component>> components = target->Components();
            for (const auto& c : components) {
                if (!live())
                    return;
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
        }
    }
}

} // namespace Platform::PhysicsInternal
