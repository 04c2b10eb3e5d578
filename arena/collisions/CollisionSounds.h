#pragma once

#include "arena/collisions/CollisionEventConsolidator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <map>
#include <memory>
#include <vector>

namespace Platform {
class AudioSource;
}

namespace CollisionEffects {

class CollisionSoundMatrix;

// An impact clip at each new contact point, louder the harder the first touch with the
// partner was. Clips come from the shared matrix "Audio/OneShotSoundMatrix".
class OneShotCollisionSound : public Platform::Component, public ICollisionResponder {
public:
    PLATFORM_CLONEABLE(OneShotCollisionSound)
    OneShotCollisionSound() = default;
    OneShotCollisionSound(const OneShotCollisionSound& other);

    static constexpr const char* kMatrixPath = "Audio/OneShotSoundMatrix";

    float MinVelocity = 1.0f; // m/s
    float MaxVelocity = 10.0f;
    float MinPitchShift = 0.7f;
    float MaxPitchShift = 1.2f;

    // The shared matrix (loaded by the first instance that starts); tests may set it.
    static std::shared_ptr<CollisionSoundMatrix>& SharedMatrix();
    const std::vector<Platform::Ref<Platform::AudioSource>>& ActiveSources() const { return _activeSources; }

    void OnContact(TrackedCollision& collision, TrackedContact& contact) override;

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    Platform::Ref<CollisionEventConsolidator> _consolidator;
    std::vector<Platform::Ref<Platform::AudioSource>> _activeSources;
};

// Settings of a scrape loop.
struct ScrapeSoundConfig {
    float MinVelocity = 0.5f, MaxVelocity = 10.0f;
    float LowSpeedPitch = 0.8f, HighSpeedPitch = 1.2f;
    float ScrapeVolumeDecayRate = 3.5f; // per second
};

// One looping scrape source.
struct ScrapeSoundSource {
    Platform::Ref<Platform::AudioSource> _src;
    ScrapeSoundConfig _config;
};

// A looping scrape clip per scrape, following its speed and point, faded out after it ends.
// Clips come from the shared matrix "Audio/ScrapeSoundMatrix".
class ScrapeCollisionSound : public Platform::Component, public ICollisionResponder {
public:
    PLATFORM_CLONEABLE(ScrapeCollisionSound)
    ScrapeCollisionSound() = default;
    ScrapeCollisionSound(const ScrapeCollisionSound& other);

    static constexpr const char* kMatrixPath = "Audio/ScrapeSoundMatrix";

    ScrapeSoundConfig SoundConfig;

    static std::shared_ptr<CollisionSoundMatrix>& SharedMatrix();
    const std::map<const TrackedContact*, ScrapeSoundSource>& Sounding() const { return TCToSSS; }
    const std::vector<ScrapeSoundSource>& Decaying() const { return _DecayingSSS; }

    void OnScrapeEnter(TrackedCollision& collision, TrackedContact& contact) override;
    void OnScrapeStay(TrackedCollision& collision, TrackedContact& contact) override;
    void OnScrapeExit(TrackedCollision& collision, TrackedContact& contact) override;

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    Platform::Ref<CollisionEventConsolidator> _consolidator;
    std::map<const TrackedContact*, ScrapeSoundSource> TCToSSS;
    std::vector<ScrapeSoundSource> _DecayingSSS;
};

// Where both kinds of collision sound come from: a positional source at a point, routed to the
// effects group; the caller owns its object.
Platform::AudioSource* CreateCollisionSource(const Platform::Vec3& point);
void DestroySource(Platform::AudioSource* source);

} // namespace CollisionEffects
