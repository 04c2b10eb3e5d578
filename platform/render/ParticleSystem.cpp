/*
 * Runs particle systems on the CPU: Advance ages, moves and bounces the live particles, removes
 * the spent ones, then adds new ones for the time that passed. OnUpdate feeds it frame time and
 * Simulate feeds it a time of the caller's choosing. Births go through EmitOne, which holds the
 * list to maxParticles. Playing, paused and emitting are separate flags: pausing freezes
 * everything in OnUpdate, while a stopped system still ages the particles it has left.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

namespace Platform {
namespace {
constexpr float kSpent = 1e-5f;

// The whole particles owed, taken off the debt. A rate that is not a number, or an endless
// one, owes nothing from then on; counts past any system's size are cut, as a full system
// takes no more.
int TakeWholeParticles(float& debt)
{
    // A debt of 2.7 returns 2 and leaves 0.7 for later steps. The floor of an infinity or NaN
    // stays non-finite, so one test catches both, and the clamp keeps the cast inside int's range.
    const float whole = std::floor(debt);
    if (!std::isfinite(whole)) {
        debt = 0.0f;
        return 0;
    }
    debt -= whole;
    return static_cast<int>(std::clamp(whole, -1.0e9f, 1.0e9f));
}
} // namespace

// Copies the settings only. Particles, clock, debt and flags start at their defaults, so the copy
// seeds itself and may autoplay at its own first OnEnable. A new setting has to be added to this
// list by hand.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Component(other), duration(other.duration), loop(other.loop), playOnAwake(other.playOnAwake),
      startLifetime(other.startLifetime), startSpeed(other.startSpeed), startSize(other.startSize),
      startColor(other.startColor), startRotation(other.startRotation), gravityModifier(other.gravityModifier),
      maxParticles(other.maxParticles), simulationSpace(other.simulationSpace), simulationSpeed(other.simulationSpeed),
      useUnscaledTime(other.useUnscaledTime), emissionEnabled(other.emissionEnabled), rateOverTime(other.rateOverTime),
      shapeRadius(other.shapeRadius), collisionEnabled(other.collisionEnabled),
      collisionPlanePoint(other.collisionPlanePoint), collisionPlaneNormal(other.collisionPlaneNormal),
      bounce(other.bounce), maxParticleSize(other.maxParticleSize), randomSeed(other.randomSeed),
      m_random(static_cast<int>(other.randomSeed))
{
}

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren)
{
    if (!withChildren) return {this};
    return Object().GetComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::Play(bool withChildren)
{
    for (ParticleSystem* p : Family(withChildren)) {
        // Clock and debt restart only from a stopped system; a paused one carries on where it was.
        // Particles still alive from an earlier run are kept.
        if (!p->m_playing) {
            p->m_time = 0.0f;
            p->m_emitDebt = 0.0f;
        }
        p->m_playing = true;
        p->m_paused = false;
        p->m_emitting = true;
    }
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior)
{
    for (ParticleSystem* p : Family(withChildren)) {
        p->m_playing = false;
        // Clearing the pause lets OnUpdate go on ageing the particles left behind, so they die out
        // instead of hanging in place.
        p->m_paused = false;
        p->m_emitting = false;
        if (behavior == ParticleStopBehavior::StopEmittingAndClear) p->m_particles.clear();
    }
}

void ParticleSystem::Pause(bool withChildren)
{
    for (ParticleSystem* p : Family(withChildren))
        if (p->m_playing) p->m_paused = true;
}

void ParticleSystem::Clear(bool withChildren)
{
    for (ParticleSystem* p : Family(withChildren)) p->m_particles.clear();
}

void ParticleSystem::EmitOne(const EmitParams* params)
{
    if (static_cast<int>(m_particles.size()) >= maxParticles) return;
    Particle p;
    // Direction, place and seed are drawn even when params replace them, so overriding a value
    // does not shift the random sequence for later particles.
    Vec3 direction = m_random.OnUnitSphere();
    Vec3 local = m_random.InsideUnitSphere() * shapeRadius;
    p.position = simulationSpace == ParticleSpace::World ? GetTransform().TransformPoint(local) : local;
    p.velocity = direction * startSpeed;
    if (simulationSpace == ParticleSpace::World) p.velocity = GetTransform().TransformDirection(p.velocity);
    p.startLifetime = startLifetime;
    p.startSize = startSize;
    p.startColor = Color32::FromColor(startColor);
    p.rotation = startRotation;
    p.randomSeed = m_random.NextUInt();
    if (params) {
        // Overrides are taken as they are, already in the simulation space; the transform is
        // applied only to the values generated above.
        if (params->position) p.position = *params->position;
        if (params->velocity) p.velocity = *params->velocity;
        if (params->startSize) p.startSize = *params->startSize;
        if (params->startLifetime) p.startLifetime = *params->startLifetime;
        if (params->startColor) p.startColor = *params->startColor;
        if (params->rotation) p.rotation = *params->rotation;
        if (params->angularVelocity) p.angularVelocity = *params->angularVelocity;
        if (params->randomSeed) p.randomSeed = *params->randomSeed;
    }
    p.remainingLifetime = p.startLifetime;
    if (p.remainingLifetime <= 0.0f) return;
    m_particles.push_back(p);
}

void ParticleSystem::Emit(int count)
{
    // The size test ends the loop as soon as the system is full, however large the count.
    for (int i = 0; i < count && static_cast<int>(m_particles.size()) < maxParticles; ++i) EmitOne(nullptr);
}

void ParticleSystem::Emit(const EmitParams& params, int count)
{
    for (int i = 0; i < count && static_cast<int>(m_particles.size()) < maxParticles; ++i) EmitOne(&params);
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart)
{
    for (ParticleSystem* p : Family(withChildren)) {
        if (restart) {
            p->m_particles.clear();
            // Reseeding makes a restarted run draw the same random numbers each time for the same
            // randomSeed.
            p->m_random.Seed(static_cast<int>(p->randomSeed));
            p->m_time = 0.0f;
            p->m_emitDebt = 0.0f;
            p->m_playing = true;
            p->m_emitting = true;
        }
        // All of t is a single step, without simulationSpeed, which only OnUpdate applies.
        p->Advance(t);
        p->m_paused = true; // simulated systems hold where they were put
    }
}

int ParticleSystem::GetParticles(std::vector<Particle>& out) const
{
    out.assign(m_particles.begin(), m_particles.end());
    return static_cast<int>(out.size());
}

void ParticleSystem::SetParticles(std::span<const Particle> particles)
{
    m_particles.clear();
    for (const Particle& p : particles) {
        // Spent particles are skipped before the cap is tested, so they use up none of the room.
        if (p.remainingLifetime <= 0.0f) continue;
        if (static_cast<int>(m_particles.size()) >= maxParticles) break;
        m_particles.push_back(p);
    }
}

void ParticleSystem::OnEnable()
{
    // Only the first enabling seeds and autoplays; later ones keep the state as it was.
    // Play(false) leaves each child to its own playOnAwake.
    if (!m_awoke) {
        m_awoke = true;
        m_random.Seed(static_cast<int>(randomSeed));
        if (playOnAwake) Play(false);
    }
}

void ParticleSystem::OnUpdate()
{
    if (m_paused) return;
    Advance((useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime()) * simulationSpeed);
}

void ParticleSystem::Advance(float dt)
{
    if (dt <= 0.0f) return;
    // Age and move; the dead leave.
    Vec3 gravity = Physics::Gravity() * gravityModifier;
    Vec3 n = collisionPlaneNormal.Normalized();
    for (Particle& p : m_particles) {
        p.remainingLifetime -= dt;
        // Velocity changes before position, so the move already includes this step's gravity.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
        if (collisionEnabled && n.SqrMagnitude() > 0.0f) {
            float depth = Vec3::Dot(p.position - collisionPlanePoint, n);
            float along = Vec3::Dot(p.velocity, n);
            // Both tests matter: a particle behind the plane but already heading out must not be
            // turned back. With an upward normal, a vertical speed of -4 and bounce 0.5, along *
            // 1.5 is -6, and subtracting it leaves +2; motion along the plane is untouched.
            if (depth < 0.0f && along < 0.0f) {
                p.position -= n * depth;
                p.velocity -= n * (along * (1.0f + bounce));
            }
        }
    }
    // A hair above zero counts as spent, so lifetimes cut into equal frames end on time.
    std::erase_if(m_particles, [](const Particle& p) { return p.remainingLifetime <= kSpent; });

    if (!m_playing) return;
    float before = m_time;
    m_time += dt;
    if (!loop && m_time >= duration) {
        // Emit up to the end of the duration, then stop emitting; the system stays alive while
        // particles remain.
        float emitting = std::max(0.0f, duration - before);
        if (emissionEnabled && m_emitting) {
            m_emitDebt += rateOverTime * emitting;
            Emit(TakeWholeParticles(m_emitDebt));
        }
        m_emitting = false;
        m_time = duration;
        // Until the last particle dies, each later step comes back through this branch with
        // nothing to emit, so IsPlaying stays true while IsEmitting is false.
        if (m_particles.empty()) m_playing = false;
        return;
    }
    // The remainder keeps the overshoot: 5.2 with duration 5 becomes 0.2. The duration test keeps
    // fmod from dividing by zero.
    if (loop && duration > 0.0f && m_time >= duration) m_time = std::fmod(m_time, duration);
    if (emissionEnabled && m_emitting && rateOverTime > 0.0f) {
        // Fractions add up across frames: at rate 10 and 0.016 seconds a frame, the debt grows by
        // 0.16 and the seventh frame emits one particle.
        m_emitDebt += rateOverTime * dt;
        Emit(TakeWholeParticles(m_emitDebt));
    }
}

} // namespace Platform
