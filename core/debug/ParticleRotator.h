#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace Platform {
class ParticleSystem;
}

// Pokes the rotation of a particle system's particles, one ticked flag a frame each.
class ParticleRotator : public Platform::Component {
public:
    PLATFORM_CLONEABLE(ParticleRotator)
    ParticleRotator() = default;
    ParticleRotator(const ParticleRotator& other);

    Platform::Ref<Platform::ParticleSystem> _parParticleEmitter;
    // One white particle of size 10 at the origin, living 10 s, turning 90 degrees a second.
    bool _bEmitParticel = false;
    // Logs each live particle's angular velocity.
    bool _bPrintOutAngularRotation = false;
    // A random whole angular velocity from -90 to 89 for each particle.
    bool _bAddRotationVelocity = false;
    // 45 degrees more rotation for each particle.
    bool _bAddRotation = false;

    void OnUpdate() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};
