/*
 * Throws sparks at scrape points through one particle emitter shared by all instances in an
 * engine. The first instance to start loads the spark matrix and instantiates the emitter, and
 * later ones reuse both. Each scrape step then moves the emitter to the contact and emits a number
 * of particles that grows with sliding speed.
 */
#include "arena/collisions/ScrapeCollisionSparkEmission.h"

#include "arena/collisions/CollisionMatrices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/math/Scalar.h"
#include "platform/render/ParticleSystem.h"

#include <cmath>

using namespace Platform;

namespace CollisionEffects {

namespace {
// The emitter belongs to the engine whose scene it lives in.
struct SharedSparkEmitter {
    Ref<ParticleSystem> emitter;
};
} // namespace

ScrapeCollisionSparkEmission::ScrapeCollisionSparkEmission(const ScrapeCollisionSparkEmission& other)
    : Component(other), ICollisionResponder(), EmitConfig(other.EmitConfig)
{
}

std::shared_ptr<SparkEmissionMatrix>& ScrapeCollisionSparkEmission::SharedMatrix()
{
    static std::shared_ptr<SparkEmissionMatrix> matrix;
    return matrix;
}

ParticleSystem* ScrapeCollisionSparkEmission::SharedEmitter() { return PerEngine<SharedSparkEmitter>().emitter.Get(); }

// Interpolates between the two counts and rounds down. At the defaults 8 m/s gives t = 7 / 14 =
// 0.5, then 1 + 0.5 × 7 = 4.5, so 4 particles. Speeds below MinVelocity, or a range that is not
// positive, still yield MinEmissionCount.
int ScrapeCollisionSparkEmission::EmissionCount(const Vec3& relativeVelocity) const
{
    const ScrapeEmissionConfig& c = EmitConfig;
    float range = c.MaxVelocity - c.MinVelocity;
    float t = range > 0.0f ? Clamp01((relativeVelocity.Magnitude() - c.MinVelocity) / range) : 0.0f;
    return static_cast<int>(std::floor(c.MinEmissionCount + t * (c.MaxEmissionCount - c.MinEmissionCount)));
}

void ScrapeCollisionSparkEmission::OnStart()
{
    auto& matrix = SharedMatrix();
    if (!matrix) matrix = SparkEmissionMatrix::Load(kMatrixPath);
    if (!matrix) {
        Log::Error(std::string("[ScrapeCollisionSparkEmission] Failed to load resource ") + kMatrixPath + ". I need that.");
        return;
    }
    auto& shared = PerEngine<SharedSparkEmitter>().emitter;
    if (!shared) {
        auto prototype = Resources::HasTemplate(kEmitterPath) ? Resources::LoadTemplate(kEmitterPath) : nullptr;
        ParticleSystem* copy = nullptr;
        if (prototype) {
            auto instance = SceneObject::Instantiate(*prototype);
            copy = instance ? instance->GetComponentInChildren<ParticleSystem>(true) : nullptr;
        }
        // Catches a missing template, a failed instantiation and a copy without a particle system
        // alike. The shared reference stays empty, so the next instance to start tries again.
        if (!copy) {
            Log::Error(std::string("[ScrapeCollisionSparkEmission] Failed to load resource ") + kEmitterPath + ". I need that.");
            return;
        }
        shared = Ref<ParticleSystem>(copy);
    }
    // Subscribing comes last, so an instance that lacks the matrix or the emitter gets no events.
    if (auto* consolidator = GetComponent<CollisionEventConsolidator>()) {
        _consolidator = Ref<CollisionEventConsolidator>(consolidator);
        consolidator->OnScrapeStay.Subscribe(this, [this](TrackedCollision& c, TrackedContact& t) { OnScrapeStay(c, t); });
    }
}

void ScrapeCollisionSparkEmission::OnScrapeStay(TrackedCollision& collision, TrackedContact& contact)
{
    ParticleSystem* emitter = SharedEmitter();
    auto& matrix = SharedMatrix();
    if (!emitter || !matrix) return;
    if (matrix->Find(collision.MySurface(), collision.OtherSurface()).EmissionType == SparkEmissionType::NoSparks) return;
    // The emitter serves many scrapes, so it has to be moved to this contact before each Emit.
    emitter->GetTransform().SetPosition(contact.Point);
    int count = EmissionCount(collision.CurrentRelativeVelocity);
    if (count <= 0) return;
    emitter->Emit(count);
}

// Leaves the emitter and the matrix alone, since other instances may still be using them.
void ScrapeCollisionSparkEmission::OnDestroy()
{
    if (auto* consolidator = _consolidator.Get()) consolidator->OnScrapeStay.Unsubscribe(static_cast<const void*>(this));
}

} // namespace CollisionEffects
