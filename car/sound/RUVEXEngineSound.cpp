/*
 * Plays recorded engine loops according to rpm. Each frame OnUpdate sets the loops to zero volume,
 * takes rpm and load from the car or the test values, and hands one band or two neighbouring ones
 * to PlayBand, which gives them level and pitch. The sources are made from the clips and the
 * template on enable and released on disable. Both sides work on m_ranges, whose order matters: a
 * cross-fade looks only at the next entry, so the bands must stand in rising rpm.
 */
#include "car/sound/RUVEXEngineSound.h"

#include "car/sound/CarSoundSources.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "vehicle/Car.h"

#include <algorithm>
#include <cmath>
#include <string>

using CarSoundSources::Sound;

RUVEXEngineSound::RUVEXEngineSound()
{
    // The reset bands (cur, min, max).
    for (auto [cur, min, max] : {std::array{1400.0f, 0.0f, 1400.0f}, std::array{2000.0f, 2000.0f, 2500.0f},
                                 std::array{5500.0f, 3000.0f, 5000.0f}, std::array{7000.0f, 6500.0f, 20000.0f}}) {
        RangeRPM band;
        band.curRPM = cur;
        band.minRPM = min;
        band.maxRPM = max;
        m_ranges.push_back(band);
    }
}

// The clone shares the clips but not the sources, which belong to the original; its own are made
// when it is enabled. The fade and the blown flag are not copied, so a clone starts silent and
// unblown.
RUVEXEngineSound::RUVEXEngineSound(const RUVEXEngineSound& other)
    : Component(other), m_car(other.m_car), m_coefRPM(other.m_coefRPM), m_volume(other.m_volume),
      m_audioTemplate(other.m_audioTemplate), testMode(other.testMode), testRpm(other.testRpm), testLoad(other.testLoad)
{
    for (const RangeRPM& band : other.m_ranges) {
        RangeRPM copy = band;
        copy.offloadSource = copy.onloadSource = nullptr;
        m_ranges.push_back(copy);
    }
}

void RUVEXEngineSound::RemapReferences(const Platform::CloneMap& map)
{
    m_car = map.Remap(m_car);
    m_audioTemplate = map.Remap(m_audioTemplate);
}

void RUVEXEngineSound::OnCreate()
{
    if (!m_car) m_car = CarSoundSources::FindCar(Object());
}

// Fills only slots that have a clip and no source, so it can be called again after one band has
// changed. Without a template nothing is made, and PlayBand then skips the missing sources.
void RUVEXEngineSound::CreateSources()
{
    const Platform::AudioSource* templ = m_audioTemplate.Get();
    if (!templ) return;
    for (RangeRPM& band : m_ranges) {
        if (band.offloadClip && !band.offloadSource)
            band.offloadSource = CarSoundSources::Make(*this, templ, band.offloadClip, true, band.offloadClip->Name());
        if (band.onloadClip && !band.onloadSource)
            band.onloadSource = CarSoundSources::Make(*this, templ, band.onloadClip, true, band.onloadClip->Name());
        // Engine loops take the name of their clip.
        if (Platform::AudioSource* s = band.offloadSource.Get()) s->Object().SetName(band.offloadClip->Name());
        if (Platform::AudioSource* s = band.onloadSource.Get()) s->Object().SetName(band.onloadClip->Name());
    }
}

void RUVEXEngineSound::ReleaseSources()
{
    for (RangeRPM& band : m_ranges) {
        CarSoundSources::Release(band.offloadSource);
        CarSoundSources::Release(band.onloadSource);
    }
}

void RUVEXEngineSound::SetEngineSoundRanges(std::vector<RangeRPM> ranges)
{
    // The old sources are reachable only through the old bands, so they are released before the
    // list is replaced.
    ReleaseSources();
    m_ranges = std::move(ranges);
    CreateSources();
}

void RUVEXEngineSound::SetNumberOfSoundSamples(int count)
{
    // A negative count gives an empty list. The new bands have no clips, so no sources are made
    // until SetSoundValues fills them.
    SetEngineSoundRanges(std::vector<RangeRPM>(static_cast<std::size_t>(std::max(0, count))));
}

void RUVEXEngineSound::SetSoundValues(int index, float min, float max, float cur, std::shared_ptr<Platform::AudioClip> lowPressure,
                                      std::shared_ptr<Platform::AudioClip> highPressure)
{
    if (index < 0 || index >= static_cast<int>(m_ranges.size())) {
        Platform::Log::Warning("[RUVEXEngineSound] sound index out of range at " + std::to_string(index));
        return;
    }
    RangeRPM& band = m_ranges[static_cast<std::size_t>(index)];
    // CreateSources passes over a slot that still has a source, so the old ones go before the new
    // clips are set.
    CarSoundSources::Release(band.offloadSource);
    CarSoundSources::Release(band.onloadSource);
    band.minRPM = min;
    band.maxRPM = max;
    band.curRPM = cur;
    band.offloadClip = std::move(lowPressure);
    band.onloadClip = std::move(highPressure);
    CreateSources();
}

void RUVEXEngineSound::StopEngine()
{
    engineBlown = true;
    for (RangeRPM& band : m_ranges)
        for (auto* source : {band.offloadSource.Get(), band.onloadSource.Get()})
            if (source) source->Stop();
}

void RUVEXEngineSound::OnEnable() { CreateSources(); }
void RUVEXEngineSound::OnDisable() { ReleaseSources(); }

void RUVEXEngineSound::PlayBand(RangeRPM& band, float weight, float pitch, float load, float v, bool crossFade)
{
    Platform::AudioSource* off = band.offloadSource.Get();
    Platform::AudioSource* on = band.onloadSource.Get();
    // A band alone weighs 1 and its on-load level is load × v²; a cross-fade takes v² for both.
    float offLevel = crossFade ? (1.0f - load) * weight * v * v : (1.0f - load) * v;
    float onLevel = load * weight * v * v;
    // With one recording for both states only the off-load source is used, and load moves its
    // level from half to full: load 0 gives 0.5, load 1 gives 1.0, before weight and volume.
    if (band.offloadClip != band.onloadClip) {
        if (off) Sound(*off, offLevel, pitch);
        if (on) Sound(*on, onLevel, pitch);
    } else if (off) {
        Sound(*off, (0.5f * load + 0.5f) * weight * v * v, pitch);
    }
}

void RUVEXEngineSound::OnUpdate()
{
    float dt = Platform::Time::DeltaTime();
    // With time stopped the volumes stay as the last frame left them. A blown engine is never
    // updated again.
    if (engineBlown || dt == 0.0f) return;
    // Zeroed first, so a band that is not chosen below falls silent, as do rpm outside the bands
    // and the early returns that follow.
    for (RangeRPM& band : m_ranges)
        for (auto* source : {band.offloadSource.Get(), band.onloadSource.Get()})
            if (source) source->volume = 0.0f;
    m_fadeVolume = std::min(m_fadeVolume + dt, 1.0f);
    Ruvex::Car* car = m_car.Get();
    if (!car) return;
    float rpm, load;
    // Test values replace the car's rpm and load and skip the check for a working engine, but a
    // car must still be set.
    if (testMode) {
        rpm = testRpm;
        load = testLoad;
        for (RangeRPM& band : m_ranges) {
            bool onEnabled = band.onloadSource && band.onloadSource->Enabled();
            for (auto* source : {band.offloadSource.Get(), band.onloadSource.Get()})
                if (source) source->playOnAwake = !onEnabled;
        }
    } else {
        if (!car->isEngineWorks()) {
            // Back to zero, so an engine that starts again fades in from silence.
            m_fadeVolume = 0.0f;
            return;
        }
        rpm = car->rpm();
        load = car->load();
    }
    float v = m_volume * m_fadeVolume;
    float c = m_coefRPM;
    for (std::size_t i = 0; i < m_ranges.size(); ++i) {
        RangeRPM& band = m_ranges[i];
        // Limits and recorded rpm are both scaled by m_coefRPM. At 0.6 the band 2000 to 2500
        // answers to 1200 to 1500 rpm. The first match wins, so an rpm on a band's upper edge
        // plays that band alone.
        if (c * band.minRPM <= rpm && rpm <= c * band.maxRPM) {
            PlayBand(band, 1.0f, rpm / (c * band.curRPM), load, v, false);
            return;
        }
        if (i + 1 < m_ranges.size()) {
            RangeRPM& next = m_ranges[i + 1];
            if (c * band.maxRPM <= rpm && rpm <= c * next.minRPM) {
                // A gap needs all four sources; if one is missing, nothing plays between these two
                // bands.
                if (!band.offloadSource || !band.onloadSource || !next.offloadSource || !next.onloadSource) return;
                // t falls from 1 at this band's top to 0 at the next one's bottom. With tops and
                // bottoms of 1400 and 2000 scaled by 0.6 to 840 and 1200, 1020 rpm gives t = 0.5:
                // this band weighs about 0.71, the next 0.5.
                float t = (c * next.minRPM - rpm) / (c * (next.minRPM - band.maxRPM));
                PlayBand(band, std::sqrt(t), rpm / (c * band.curRPM), load, v, true);
                PlayBand(next, 1.0f - t, rpm / (c * next.curRPM), load, v, true);
                return;
            }
        }
    }
}
