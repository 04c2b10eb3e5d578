#include "core/debug/ParticleRotator.h"

#include <utility>
#include <vector>

#include "core/TextFormat.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/math/Random.h"
#include "platform/render/ParticleSystem.h"

ParticleRotator::ParticleRotator(const ParticleRotator& other) : Component(other), _parParticleEmitter(other._parParticleEmitter)
{
}

void ParticleRotator::RemapReferences(const Platform::CloneMap& map) { _parParticleEmitter = map.Remap(_parParticleEmitter); }

void ParticleRotator::OnUpdate()
{
    Platform::ParticleSystem* emitter = _parParticleEmitter.Get();
    const bool emit = std::exchange(_bEmitParticel, false), print = std::exchange(_bPrintOutAngularRotation, false);
    const bool spin = std::exchange(_bAddRotationVelocity, false), turn = std::exchange(_bAddRotation, false);
    if (emitter == nullptr)
        return;
    if (emit) {
        Platform::EmitParams params;
        params.position = Platform::Vec3::Zero();
        params.velocity = Platform::Vec3::Zero();
        params.startLifetime = 10.0f;
        params.angularVelocity = 90.0f;
        params.startSize = 10.0f;
        params.startColor = Platform::Color32{255, 255, 255, 255};
        emitter->Emit(params, 1);
        std::vector<Platform::Particle> particles;
        if (emitter->GetParticles(particles) > 0)
            Platform::Log::Info("Particel Angular valocity On Create " +
                                    TextFormat::FloatText(particles.back().angularVelocity),
                                &Object());
    }
    if (!print && !spin && !turn)
        return;
    std::vector<Platform::Particle> particles;
    emitter->GetParticles(particles);
    for (Platform::Particle& p : particles) {
        if (print)
            Platform::Log::Info("Particel Angular valocity On Emit " + TextFormat::FloatText(p.angularVelocity),
                                &Object());
        if (spin)
            p.angularVelocity = static_cast<float>(Platform::Random::Engine().Range(-90, 90));
        if (turn)
            p.rotation += 45.0f;
    }
    if (spin || turn)
        emitter->SetParticles(particles);
}
