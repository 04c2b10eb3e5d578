#pragma once

#include "platform/engine/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Random.h"
#include "platform/math/Vec3.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Platform {

struct Particle {
    Vec3 position;
    Vec3 velocity;
    float startLifetime = 1.0f;
    float remainingLifetime = 1.0f;
    float startSize = 1.0f;
    Color32 startColor{255, 255, 255, 255};
    float rotation = 0.0f;        // degrees
    float angularVelocity = 0.0f; // degrees per second
    std::uint32_t randomSeed = 0;
};

// Overrides for one emission; unset values come from the system's settings.
struct EmitParams {
    std::optional<Vec3> position;
    std::optional<Vec3> velocity;
    std::optional<float> startSize;
    std::optional<float> startLifetime;
    std::optional<Color32> startColor;
    std::optional<float> rotation;
    std::optional<float> angularVelocity;
    std::optional<std::uint32_t> randomSeed;
};

enum class ParticleSpace { Local, World };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

// A particle system record that really simulates: emitted particles age and move with scaled
// frame time (gravity times the modifier pulls them) and leave when their remaining lifetime
// reaches 0. Emission runs at a rate over time while playing, inside a sphere of `shapeRadius`
// with random directions at `startSpeed`.
class ParticleSystem : public Component {
public:
    PLATFORM_CLONEABLE(ParticleSystem)
    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem& other);

    // Main settings.
    float duration = 5.0f;
    bool loop = true;
    bool playOnAwake = true;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor = Color::White();
    float startRotation = 0.0f;
    float gravityModifier = 0.0f;
    int maxParticles = 1000;
    ParticleSpace simulationSpace = ParticleSpace::Local;
    float simulationSpeed = 1.0f;
    bool useUnscaledTime = false;
    // Emission and shape.
    bool emissionEnabled = true;
    float rateOverTime = 10.0f;
    float shapeRadius = 1.0f;
    // Collision with a plane: particles that cross it are put back on it and bounce.
    bool collisionEnabled = false;
    Vec3 collisionPlanePoint;
    Vec3 collisionPlaneNormal{0.0f, 1.0f, 0.0f};
    float bounce = 0.5f;
    // The renderer's largest particle size on screen (a fraction of the view); kept only.
    float maxParticleSize = 0.5f;
    std::uint32_t randomSeed = 1;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    void Emit(int count);
    void Emit(const EmitParams& params, int count);
    // Advances by t seconds now (restart: from a cleared, freshly started system).
    void Simulate(float t, bool withChildren = true, bool restart = true);

    bool IsPlaying() const { return m_playing && !m_paused; }
    bool IsPaused() const { return m_paused; }
    bool IsEmitting() const { return m_playing && !m_paused && m_emitting; }
    bool IsStopped() const { return !m_playing && m_particles.empty(); }
    bool IsAlive() const { return m_playing || !m_particles.empty(); }
    int ParticleCount() const { return static_cast<int>(m_particles.size()); }
    float Time() const { return m_time; }

    // Copies the live particles into out (resized); returns the count.
    int GetParticles(std::vector<Particle>& out) const;
    std::span<const Particle> Particles() const { return m_particles; }
    // Replaces the live particles; those with no lifetime left are dropped, the rest capped.
    void SetParticles(std::span<const Particle> particles);

    void OnEnable() override;
    void OnUpdate() override;
    void Advance(float deltaTime);

private:
    std::vector<ParticleSystem*> Family(bool withChildren);
    void EmitOne(const EmitParams* params);

    std::vector<Particle> m_particles;
    Random m_random{1};
    bool m_playing = false;
    bool m_paused = false;
    bool m_emitting = false;
    bool m_awoke = false;
    float m_time = 0.0f;
    float m_emitDebt = 0.0f;
};

} // namespace Platform
