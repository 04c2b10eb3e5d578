#pragma once

#include "arena/collisions/CollisionEventConsolidator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <memory>

namespace Platform {
class ParticleSystem;
}

namespace CollisionEffects {

class SparkEmissionMatrix;

struct ScrapeEmissionConfig {
    float MinVelocity = 1.0f, MaxVelocity = 15.0f; // m/s
    float ParticleVelocityScaleFactor = 1.0f;      // kept for the effect's authors
    float MinEmissionCount = 1.0f, MaxEmissionCount = 8.0f;
};

// Sparks at the point of every scrape, more the faster it slides, thrown by one emitter shared
// by the whole arena (a copy of "FX/ScrapeParticles"). Pairs the spark matrix marks NoSparks
// (rubber on wood, a ball on grass) throw none.
class ScrapeCollisionSparkEmission : public Platform::Component, public ICollisionResponder {
public:
    PLATFORM_CLONEABLE(ScrapeCollisionSparkEmission)
    ScrapeCollisionSparkEmission() = default;
    ScrapeCollisionSparkEmission(const ScrapeCollisionSparkEmission& other);

    static constexpr const char* kMatrixPath = "FX/SparkEmissionMatrix";
    static constexpr const char* kEmitterPath = "FX/ScrapeParticles";

    ScrapeEmissionConfig EmitConfig;

    static std::shared_ptr<SparkEmissionMatrix>& SharedMatrix();
    // The engine's shared emitter; none until an instance starts.
    static Platform::ParticleSystem* SharedEmitter();
    // Particles one scrape step emits at this relative velocity.
    int EmissionCount(const Platform::Vec3& relativeVelocity) const;

    void OnScrapeStay(TrackedCollision& collision, TrackedContact& contact) override;

    void OnStart() override;
    void OnDestroy() override;

private:
    Platform::Ref<CollisionEventConsolidator> _consolidator;
};

} // namespace CollisionEffects
