/*
 * Three components turn the car's state into sounds: turbo whine and blow-off, the starter with
 * its start and shutdown sounds, and exhaust pops. Each looks up its car at creation if none is
 * set, builds its sources through CarSoundSources and works from OnUpdate. The copy constructors
 * carry the settings over but not the sources or timers, so a clone builds sources of its own.
 */
#include "car/sound/CarEngineSounds.h"

#include "car/sound/CarSoundSources.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/math/Random.h"
#include "platform/math/Scalar.h"
#include "vehicle/Car.h"

#include <algorithm>

using CarSoundSources::Make;
using CarSoundSources::Release;

// Turbo

RUVEXTurboSound::RUVEXTurboSound(const RUVEXTurboSound& other)
    : Component(other), m_car(other.m_car), m_volume(other.m_volume), m_audioTemplate(other.m_audioTemplate),
      m_turboClip(other.m_turboClip), m_turboBlowClip(other.m_turboBlowClip)
{
}

void RUVEXTurboSound::RemapReferences(const Platform::CloneMap& map)
{
    m_car = map.Remap(m_car);
    m_audioTemplate = map.Remap(m_audioTemplate);
}

void RUVEXTurboSound::OnCreate()
{
    if (!m_car) m_car = CarSoundSources::FindCar(Object());
}

void RUVEXTurboSound::SetSounds(std::shared_ptr<Platform::AudioClip> whine, std::shared_ptr<Platform::AudioClip> blowOff)
{
    m_turboClip = std::move(whine);
    m_turboBlowClip = std::move(blowOff);
    // Sources already built still hold the old clip, so they are updated here. Sources built later
    // read the fields in CreateSources.
    if (Platform::AudioSource* s = m_turboSource.Get()) s->clip = m_turboClip;
    if (Platform::AudioSource* s = m_turboBlowSource.Get()) s->clip = m_turboBlowClip;
}

void RUVEXTurboSound::CreateSources()
{
    // Made only when the reference is empty, so the calls from both OnEnable and OnUpdate don't
    // pile up duplicates.
    if (!m_turboSource) m_turboSource = Make(*this, m_audioTemplate.Get(), m_turboClip, true, "TurboSoundObject");
    if (!m_turboBlowSource) m_turboBlowSource = Make(*this, m_audioTemplate.Get(), m_turboBlowClip, false, "TurboSoundObject");
}

void RUVEXTurboSound::OnDisable()
{
    Release(m_turboSource);
    Release(m_turboBlowSource);
}

void RUVEXTurboSound::OnUpdate()
{
    float dt = Platform::Time::DeltaTime();
    if (dt == 0.0f) return;
    if (!m_turboSource || !m_turboBlowSource) CreateSources();
    Platform::AudioSource* whine = m_turboSource.Get();
    Platform::AudioSource* blow = m_turboBlowSource.Get();
    if (!whine || !blow) return;
    // Muted before the checks below, so a missing car or a stopped engine leaves the whine silent
    // though perhaps still looping. Sound raises the volume again once the engine works.
    whine->volume = 0.0f;
    Ruvex::Car* car = m_car.Get();
    if (!car || !car->isEngineWorks()) return;
    if (!car->engineTurboCharged()) {
        whine->Stop();
        blow->Stop();
        return;
    }
    float maxPressure = 0.0f, p = 0.0f, b = 0.0f;
    car->GetEngineTurboParams(maxPressure, p, b);
    // The volume stops growing once p reaches 0.2, while the pitch keeps rising. A p of 0.1 gives
    // 0.5 * 0.15 * 0.7 = 0.0525 times m_volume, at pitch 0.9.
    CarSoundSources::Sound(*whine, std::min(5.0f * p, 1.0f) * 0.15f * m_volume * 0.7f, 7.0f * p + 0.2f);
    // Adds up time under pressure and is reset only by a rising b below, not by p falling to 0.
    // Spells of 1.2 and 0.9 seconds with no blow-off between them therefore pass the two-second
    // mark.
    if (p > 0.0f) blowOffTimer += dt;
    if (b <= 0.0f) {
        blow->Stop();
    } else if (b > m_blowOffPrev) {
        // Reached only while b rises. The timer is reset whether or not a sound was due, so a b
        // that climbs over several frames plays once, at the level of its first frame, and the
        // next blow-off needs another two seconds of pressure.
        if (blowOffTimer >= 2.0f) {
            blow->volume = 2.0f * b * 0.7f * m_volume;
            if (!blow->IsPlaying()) blow->Play();
        }
        blowOffTimer = 0.0f;
    }
    m_blowOffPrev = b;
}

// Starter

RUVEXStarter::RUVEXStarter(const RUVEXStarter& other)
    : Component(other), m_car(other.m_car), m_starterClip(other.m_starterClip), m_startStarterClip(other.m_startStarterClip),
      m_shutdownStarterClip(other.m_shutdownStarterClip), m_audioTemplate(other.m_audioTemplate), m_buttonName(other.m_buttonName)
{
}

void RUVEXStarter::RemapReferences(const Platform::CloneMap& map)
{
    m_car = map.Remap(m_car);
    m_audioTemplate = map.Remap(m_audioTemplate);
}

void RUVEXStarter::OnCreate()
{
    if (!m_car) m_car = CarSoundSources::FindCar(Object());
    m_starterTime = 0.0f;
    m_starterWork = true;
}

void RUVEXStarter::OnEnable()
{
    const Platform::AudioSource* templ = m_audioTemplate.Get();
    if (!m_starterSource) m_starterSource = Make(*this, templ, m_starterClip, true, "StarterSoundObject");
    if (!m_startStarterSource) m_startStarterSource = Make(*this, templ, m_startStarterClip, false, "StarterSoundObject");
    if (!m_shutdownStarterSource) m_shutdownStarterSource = Make(*this, templ, m_shutdownStarterClip, false, "StarterSoundObject");
    // One-shots sound at full volume.
    for (auto* s : {m_startStarterSource.Get(), m_shutdownStarterSource.Get()})
        if (s) s->volume = 1.0f;
    // Make returns its sources at volume 0 and SetStarter only plays and stops them, so the
    // starter would be inaudible if the volumes were not raised here.
    if (Platform::AudioSource* s = m_starterSource.Get()) s->volume = 1.0f;
}

void RUVEXStarter::OnDisable()
{
    Release(m_starterSource);
    Release(m_startStarterSource);
    Release(m_shutdownStarterSource);
}

// m_starterWork limits each press to one action: it drops after a start or a shutdown, and holding
// the button longer does nothing until a release raises it again. m_starterTime sums the held
// time, and its exact 0 marks a press that has not begun to crank.
void RUVEXStarter::SetStarter(bool release)
{
    Ruvex::Car* car = m_car.Get();
    Platform::AudioSource* crank = m_starterSource.Get();
    if (release) {
        m_starterTime = 0.0f;
        m_starterWork = true;
        if (car) car->starter(0.0f);
        if (crank) crank->Stop();
        return;
    }
    if (!m_starterWork || !car) return;
    // Only a press that has not yet cranked may switch the engine off. Without the time test, an
    // engine that started under a held button could be taken for one to shut down.
    if (m_starterTime == 0.0f && car->isEngineWorks()) {
        m_starterWork = false;
        car->ShutdownEngine();
        if (Platform::AudioSource* s = m_shutdownStarterSource.Get()) s->Play();
        return;
    }
    m_starterTime += Platform::Time::DeltaTime();
    // For the first 0.2 seconds the car gets no starter input, though the crank sound already
    // plays: at 0.1 seconds the input is 0, at 0.25 it is 1.
    car->starter(m_starterTime < 0.2f ? 0.0f : 1.0f);
    if (car->isEngineWorks()) {
        if (crank) crank->Stop();
        if (Platform::AudioSource* s = m_startStarterSource.Get()) s->Play();
        m_starterWork = false;
    } else if (crank && !crank->IsPlaying()) {
        crank->Play();
    }
}

void RUVEXStarter::OnUpdate()
{
    // Without a button name nothing is polled, and SetStarter runs only when called directly.
    if (m_buttonName.empty()) return;
    if (Platform::Input::GetButton(m_buttonName)) SetStarter(false);
    else if (Platform::Input::GetButtonUp(m_buttonName)) SetStarter(true);
}

// Exhaust pops

EnginePopSound::EnginePopSound(const EnginePopSound& other)
    : Component(other), car(other.car), audioTemplate(other.audioTemplate), popClip(other.popClip), lastPopSource(other.lastPopSource),
      avoidSoundOverlap(other.avoidSoundOverlap), popProbability(other.popProbability), popMagnitudeMin(other.popMagnitudeMin),
      fuelMinThreshold(other.fuelMinThreshold), rpmChangeRate(other.rpmChangeRate), rpmDeltaThreshold(other.rpmDeltaThreshold),
      volumeMin(other.volumeMin), volumeMax(other.volumeMax), pitchMin(other.pitchMin), pitchMax(other.pitchMax),
      popTimeMin(other.popTimeMin), popTimeMax(other.popTimeMax), popTimeRandomness(other.popTimeRandomness)
{
}

void EnginePopSound::RemapReferences(const Platform::CloneMap& map)
{
    car = map.Remap(car);
    audioTemplate = map.Remap(audioTemplate);
}

void EnginePopSound::OnCreate()
{
    if (!car) car = CarSoundSources::FindCar(Object());
}

void EnginePopSound::OnStart()
{
    // One source per clip, in the same order, so choosing a source in PlayPopSound also chooses
    // the clip.
    for (const auto& clip : popClip) {
        Platform::AudioSource* s = Make(*this, audioTemplate.Get(), clip, false, "EnginePopSoundObject");
        s->pitch = 1.0f;
        s->bypassEffects = s->bypassListenerEffects = s->bypassReverbZones = true;
        audioSource.emplace_back(s);
    }
}

void EnginePopSound::PlayPopSound(float popVolume, float pitch)
{
    if (audioSource.empty()) return;
    Platform::Random& random = m_random;
    auto& slot = audioSource[static_cast<std::size_t>(random.Range(0, static_cast<int>(audioSource.size())))];
    if (Platform::AudioSource* s = slot.Get()) {
        s->volume = popVolume;
        s->pitch = pitch;
        s->Play();
        ++pops;
    }
    // Stamped even if the chosen source no longer exists, so the wait before the next pop restarts
    // either way.
    lastPopTime = static_cast<float>(Platform::Time::Time());
}

void EnginePopSound::OnUpdate()
{
    Ruvex::Car* c = car.Get();
    if (!c) return;
    using Platform::Clamp01;
    Platform::Random& random = m_random;
    float dt = Platform::Time::DeltaTime();
    // The share of the remaining gap closed this frame: a rate of 3 at 0.02 seconds gives 0.06.
    // The clamp keeps a long frame from overshooting the target.
    float k = Clamp01(rpmChangeRate * dt);
    float rpm = c->rpm();
    float span = c->engineRevLimiter() - c->engineIdleRPM();
    // 0 at idle and 1 at the limiter, but not clamped, so revs below idle come out negative. Equal
    // idle and limiter revs give 0 instead of a division by zero.
    float target = span != 0.0f ? (rpm - c->engineIdleRPM()) / span : 0.0f;
    rpmNormalized += (target - rpmNormalized) * k;
    // Smoothed change in rpm since the previous frame, negative while the revs fall. A pop needs
    // it below rpmDeltaThreshold.
    rpmDelta += ((rpm - rpmOld) - rpmDelta) * k;
    // The wait between pops grows with the revs. With the default times, a share of 0.5 gives 0.45
    // seconds, the random part spreads that to 0.05..0.85, and the clamp holds it to 0.1..0.8.
    popTime = Platform::Clamp(Platform::Lerp(popTimeMin, popTimeMax, rpmNormalized) + random.Range(-popTimeRandomness, popTimeRandomness),
                              popTimeMin, popTimeMax);
    // Easing off the throttle stores the current rev share as fuel, and pops then spend it. Fuel
    // of 0.9 less a magnitude of 0.5 leaves 0.4, which caps the next magnitude, so a series fades
    // until the fuel is down to fuelMinThreshold.
    if (c->accelerate() < accelOld) popFuel = rpmNormalized;
    float now = static_cast<float>(Platform::Time::Time());
    if (popProbability >= random.Range(0.0f, 1.0f) && rpmDelta < rpmDeltaThreshold && popFuel > fuelMinThreshold &&
        now >= lastPopTime + popTime) {
        popMagnitude = random.Range(popMagnitudeMin, popFuel);
        popFuel = Clamp01(popFuel - popMagnitude);
        float m = Clamp01(popMagnitude);
        volume = Platform::Lerp(volumeMin, volumeMax, m);
        popPitch = Platform::Lerp(pitchMin, pitchMax, m);
        bool overlapping = false;
        if (avoidSoundOverlap && lastPopSource >= 0 && lastPopSource < static_cast<int>(audioSource.size()))
            if (Platform::AudioSource* s = audioSource[static_cast<std::size_t>(lastPopSource)].Get()) overlapping = s->IsPlaying();
        if (!overlapping) PlayPopSound(volume, popPitch);
    }
    // Stored last, because the throttle and rpm comparisons above need the previous frame's
    // values.
    accelOld = c->accelerate();
    rpmOld = rpm;
}
