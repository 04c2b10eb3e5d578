/*
 * Turns consolidated collision events into positional sounds, as one-shot impacts and looping
 * scrapes. Both components load a shared clip matrix on start, subscribe to the consolidator on
 * their own object, and pick clips by the pair of surfaces that met. An impact source goes into a
 * list that the update loop prunes once playback ends. A scrape source is held in a map while its
 * contact lasts, then moves to a decaying list that fades it out. The sources are separate scene
 * objects, so each component destroys those it still tracks when it is destroyed itself.
 */
#include "arena/collisions/CollisionSounds.h"

#include "arena/collisions/CollisionMatrices.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/math/Random.h"
#include "platform/math/Scalar.h"
#include "ui/audio/VelkorAudio.h"

using namespace Platform;

namespace CollisionEffects {

// Returns null when no source could be made, which callers must check. Without a VelkorAudio
// instance the source is still returned, only not routed to a mixer group.
AudioSource* CreateCollisionSource(const Vec3& point)
{
    AudioSource* src = VelkorAudio::CreateAudioSourceAt(point);
    if (!src) return nullptr;
    if (VelkorAudio* audio = VelkorAudio::Get()) audio->SetOutputMixerGroup(*src, VelkorAudio::Category::SFX);
    return src;
}

void DestroySource(AudioSource* source)
{
    // Destroys the whole scene object that carries the source, not just the component. Null is
    // accepted, so callers can pass the result of an expired Ref directly.
    if (source) SceneObject::Destroy(&source->Object());
}

namespace {

// Loads a shared matrix once; a failed load is tried again by the next instance.
bool EnsureMatrix(std::shared_ptr<CollisionSoundMatrix>& matrix, const char* path, const char* who)
{
    if (!matrix) matrix = CollisionSoundMatrix::Load(path);
    if (!matrix) Log::Error(std::string("[") + who + "] Failed to load resource " + path);
    return matrix != nullptr;
}

// Moves a source's volume toward target by at most rate × dt.
void FadeToward(AudioSource& src, float target, float rate)
{
    src.volume = MoveTowards(src.volume, target, rate * Time::DeltaTime());
}

// Maps speed to 0..1 between the two velocities: with limits 0.5 and 10, a speed of 5.25 gives
// 4.75 / 9.5 = 0.5. An empty or inverted range would break the division, so it becomes a step from
// 0 to 1 at maxVelocity.
float SpeedFraction(const Vec3& velocity, float minVelocity, float maxVelocity)
{
    float range = maxVelocity - minVelocity;
    if (!(range > 0.0f)) return velocity.Magnitude() >= maxVelocity ? 1.0f : 0.0f;
    return Clamp01((velocity.Magnitude() - minVelocity) / range);
}

} // namespace

// ---- one-shot impacts ----

OneShotCollisionSound::OneShotCollisionSound(const OneShotCollisionSound& other)
    : Component(other), ICollisionResponder(), MinVelocity(other.MinVelocity), MaxVelocity(other.MaxVelocity),
      MinPitchShift(other.MinPitchShift), MaxPitchShift(other.MaxPitchShift)
{
}

// Hands out the pointer itself by reference, so OnStart can fill it and later instances find it
// loaded. The scrape class has its own static, which keeps the two matrices apart.
std::shared_ptr<CollisionSoundMatrix>& OneShotCollisionSound::SharedMatrix()
{
    static std::shared_ptr<CollisionSoundMatrix> matrix;
    return matrix;
}

void OneShotCollisionSound::OnStart()
{
    // Without a matrix there is no clip to pick, so the component stays unsubscribed and silent.
    if (!EnsureMatrix(SharedMatrix(), kMatrixPath, "OneShotCollisionSound")) return;
    if (auto* consolidator = GetComponent<CollisionEventConsolidator>()) {
        _consolidator = Ref<CollisionEventConsolidator>(consolidator);
        consolidator->OnContact.Subscribe(this, [this](TrackedCollision& c, TrackedContact& t) { OnContact(c, t); });
    }
}

// Plays one clip per contact, with a random pitch and a volume taken from the first touch. With
// the default limits, 6 m/s gives (6 - 1) / 10 = 0.5, and anything under 1 m/s makes no source at
// all. A MaxVelocity of zero or less skips the division and plays at full volume.
void OneShotCollisionSound::OnContact(TrackedCollision& collision, TrackedContact& contact)
{
    auto& matrix = SharedMatrix();
    if (!matrix) return;
    // The first touch with the partner sets how hard every point of it hits.
    float speed = collision.InitialRelativeVelocity.Magnitude();
    if (speed < MinVelocity) return;
    Random& random = Random::Engine();
    float pitch = random.Range(MinPitchShift, MaxPitchShift);
    auto clip = matrix->GetRandomClip(collision.MySurface(), collision.OtherSurface(), random);
    AudioSource* src = CreateCollisionSource(contact.Point);
    if (!src) return;
    src->clip = clip;
    src->loop = false;
    src->pitch = pitch;
    // Full volume at MinVelocity + MaxVelocity, as the sound designers tuned it.
    src->volume = MaxVelocity > 0.0f ? Clamp01((speed - MinVelocity) / MaxVelocity) : 1.0f;
    src->Play();
    _activeSources.emplace_back(src);
}

void OneShotCollisionSound::OnUpdate()
{
    // Walks backwards so that erasing an entry does not shift the ones still to be visited.
    // Entries whose source has already gone are dropped too.
    for (int i = static_cast<int>(_activeSources.size()) - 1; i >= 0; --i) {
        AudioSource* src = _activeSources[static_cast<std::size_t>(i)].Get();
        if (src && src->IsPlaying()) continue;
        DestroySource(src);
        _activeSources.erase(_activeSources.begin() + i);
    }
}

void OneShotCollisionSound::OnDestroy()
{
    // The handler captures this, so it has to be removed before the object goes away. The key must
    // be the pointer that was given to Subscribe.
    if (auto* consolidator = _consolidator.Get()) consolidator->OnContact.Unsubscribe(static_cast<const void*>(this));
    for (auto& src : _activeSources) DestroySource(src.Get());
    _activeSources.clear();
}

// ---- scrapes ----

ScrapeCollisionSound::ScrapeCollisionSound(const ScrapeCollisionSound& other)
    : Component(other), ICollisionResponder(), SoundConfig(other.SoundConfig)
{
}

std::shared_ptr<CollisionSoundMatrix>& ScrapeCollisionSound::SharedMatrix()
{
    static std::shared_ptr<CollisionSoundMatrix> matrix;
    return matrix;
}

void ScrapeCollisionSound::OnStart()
{
    if (!EnsureMatrix(SharedMatrix(), kMatrixPath, "ScrapeCollisionSound")) return;
    auto* consolidator = GetComponent<CollisionEventConsolidator>();
    if (!consolidator) return;
    _consolidator = Ref<CollisionEventConsolidator>(consolidator);
    consolidator->OnScrapeEnter.Subscribe(this, [this](TrackedCollision& c, TrackedContact& t) { OnScrapeEnter(c, t); });
    consolidator->OnScrapeStay.Subscribe(this, [this](TrackedCollision& c, TrackedContact& t) { OnScrapeStay(c, t); });
    consolidator->OnScrapeExit.Subscribe(this, [this](TrackedCollision& c, TrackedContact& t) { OnScrapeExit(c, t); });
}

// Starts a silent loop for the contact; the stay events then raise its volume. The contact's
// address is the map key, so enter, stay and exit must pass the same object for one scrape.
void ScrapeCollisionSound::OnScrapeEnter(TrackedCollision& collision, TrackedContact& contact)
{
    auto& matrix = SharedMatrix();
    if (!matrix) return;
    AudioSource* src = CreateCollisionSource(contact.Point);
    if (!src) return;
    src->loop = true;
    src->clip = matrix->GetRandomClip(collision.MySurface(), collision.OtherSurface(), Random::Engine());
    src->Play();
    src->volume = 0.0f;
    // A contact that starts again before its end was heard keeps one source.
    if (auto it = TCToSSS.find(&contact); it != TCToSSS.end()) _DecayingSSS.push_back(it->second);
    // Overwrites any older entry, which is why that one was moved to the decaying list first;
    // otherwise its loop would play on with nothing left to stop it. The settings are copied, so
    // later edits to SoundConfig affect new scrapes only.
    TCToSSS[&contact] = ScrapeSoundSource{Ref<AudioSource>(src), SoundConfig};
}

void ScrapeCollisionSound::OnScrapeStay(TrackedCollision& collision, TrackedContact& contact)
{
    auto it = TCToSSS.find(&contact);
    if (it == TCToSSS.end()) return;
    AudioSource* src = it->second._src.Get();
    if (!src) return;
    const ScrapeSoundConfig& config = it->second._config;
    // The same fraction drives volume and pitch. At the defaults 5.25 m/s gives t = 0.5, so the
    // volume heads for 0.5 and the pitch is 0.8 + 0.5 × 0.4 = 1.0.
    float t = SpeedFraction(collision.CurrentRelativeVelocity, config.MinVelocity, config.MaxVelocity);
    // Volume approaches its target gradually, while pitch and position follow at once.
    FadeToward(*src, t, config.ScrapeVolumeDecayRate);
    src->pitch = config.LowSpeedPitch + t * (config.HighSpeedPitch - config.LowSpeedPitch);
    src->GetTransform().SetPosition(contact.Point);
}

void ScrapeCollisionSound::OnScrapeExit(TrackedCollision&, TrackedContact& contact)
{
    auto it = TCToSSS.find(&contact);
    if (it == TCToSSS.end()) return;
    // The fade continues from the current volume: at the default rate of 3.5 per second, a source
    // at 0.7 takes about 0.2 s to fall silent.
    _DecayingSSS.push_back(it->second);
    TCToSSS.erase(it);
}

void ScrapeCollisionSound::OnUpdate()
{
    for (std::size_t i = 0; i < _DecayingSSS.size();) {
        AudioSource* src = _DecayingSSS[i]._src.Get();
        if (src) FadeToward(*src, 0.0f, _DecayingSSS[i]._config.ScrapeVolumeDecayRate);
        // The exact comparison with zero relies on MoveTowards ending on its target rather than
        // near it.
        if (!src || src->volume == 0.0f) {
            if (src) src->Stop();
            DestroySource(src);
            // The next entry slides into slot i, so i must not advance here.
            _DecayingSSS.erase(_DecayingSSS.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

void ScrapeCollisionSound::OnDestroy()
{
    if (auto* consolidator = _consolidator.Get()) {
        consolidator->OnScrapeEnter.Unsubscribe(static_cast<const void*>(this));
        consolidator->OnScrapeStay.Unsubscribe(static_cast<const void*>(this));
        consolidator->OnScrapeExit.Unsubscribe(static_cast<const void*>(this));
    }
    auto stop = [](ScrapeSoundSource& s) {
        if (AudioSource* src = s._src.Get()) {
            src->Stop();
            DestroySource(src);
        }
    };
    // A tracked source sits either in the map or in the decaying list, so both have to be walked
    // to stop the loops.
    for (auto& [contact, s] : TCToSSS) stop(s);
    for (auto& s : _DecayingSSS) stop(s);
    TCToSSS.clear();
    _DecayingSSS.clear();
}

} // namespace CollisionEffects
