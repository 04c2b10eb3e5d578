/*
 * Turns the crowd's excitement into sound and into photo flashes. CrowdSound copies one audio
 * source per range on creation, then sets volumes and starts or stops the loops on update, from
 * the excitement last written to it. CrowdCameraFlashTrigger gathers its regions and fills a pool
 * on creation; timed attempts then move the pool's front flash into a random region and switch it
 * on. The flash's animation later reports its end through OnMessage, which lowers the trigger's
 * count of active flashes and so frees room for another.
 */
#include "arena/crowd/CrowdSound.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/math/Random.h"
#include "platform/math/Scalar.h"
#include "platform/render/Camera.h"

#include <algorithm>

using namespace Platform;

namespace {

// Authored curves may be missing; the crowd then eases in and out.
void EnsureCurve(Curve& curve, const char* what, const Component& owner)
{
    // A curve with even one key is kept as authored. The fallback rises from 0 at excitement 0 to
    // 1 at excitement 1, so a calm crowd is silent and a fully excited one plays at full level.
    if (curve.KeyCount() > 0) return;
    Log::Warning(std::string("[") + owner.TypeName() + "] No " + what + " curve defined!  Using default EastInOut curve.", &owner.Object());
    curve = Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
}

} // namespace

// ---- crowd sound ----

CrowdSound::CrowdSound(const CrowdSound& other)
    : Component(other), debug(other.debug), crowdSoundParent(other.crowdSoundParent), excitement(other.excitement),
      volume(other.volume), volumeCurve(other.volumeCurve), currentVolume(other.currentVolume),
      audioSourceTemplate(other.audioSourceTemplate)
{
    for (const auto& r : other.soundRanges) {
        SoundRange copy = r;
        // A copied reference would leave two components setting volume and calling Stop on the
        // same source.
        copy.audioSource.Reset(); // each copy makes its own sources
        soundRanges.push_back(std::move(copy));
    }
}

void CrowdSound::OnCreate()
{
    // Without a template the ranges keep empty source references, which UpdateCrowdSound and
    // ResetCrowdSound skip.
    if (audioSourceTemplate) InitializeSounds();
    EnsureCurve(volumeCurve, "volume", *this);
}

// Makes one looping source per range under the given parent, or under a new child when none is
// set, and derives the fade limits from the neighbouring ranges. That needs soundRanges in
// ascending order of excitement. It ends in ResetCrowdSound, so nothing plays until the next
// update.
void CrowdSound::InitializeSounds()
{
    SceneObject* holderObject = crowdSoundParent.Get();
    Transform* holder = holderObject ? &holderObject->GetTransform() : nullptr;
    if (!holder) {
        auto object = SceneObject::Create("_CrowdSound", &Object());
        object->GetTransform().SetLocalPosition(Vec3::Zero());
        object->GetTransform().SetLocalRotation(Quat::Identity());
        object->GetTransform().SetLocalScale(Vec3::Zero());
        holder = &object->GetTransform();
    }
    const std::size_t n = soundRanges.size();
    for (std::size_t i = 0; i < n; ++i) {
        SoundRange& range = soundRanges[i];
        auto copy = SceneObject::Instantiate(*audioSourceTemplate, &holder->Object());
        copy->SetName(range.audioClip ? range.audioClip->Name() : "CrowdSoundRange");
        copy->GetTransform().SetLocalPosition(Vec3::Zero());
        copy->GetTransform().SetLocalRotation(Quat::Identity());
        copy->GetTransform().SetLocalScale(Vec3::Zero());
        AudioSource* src = copy->GetComponent<AudioSource>();
        if (src) {
            src->clip = range.audioClip;
            src->loop = true;
        }
        range.audioSource = Ref<AudioSource>(src);
        // With bands 0 to 0.3 and 0.5 to 1, the first gets endOut 0.5 and the second startIn 0.3,
        // so both are heard between 0.3 and 0.5. The outermost bands fade towards 0 and 1 instead.
        range.startIn = i == 0 ? 0.0f : soundRanges[i - 1].end;
        range.endOut = i + 1 == n ? 1.0f : soundRanges[i + 1].start;
    }
    ResetCrowdSound();
}

void CrowdSound::ResetCrowdSound()
{
    excitement = 0.0f;
    for (auto& range : soundRanges)
        if (AudioSource* src = range.audioSource.Get()) src->Stop();
}

void CrowdSound::OnUpdate() { UpdateCrowdSound(); }

void CrowdSound::UpdateCrowdSound()
{
    const float e = excitement;
    for (auto& range : soundRanges) {
        AudioSource* src = range.audioSource.Get();
        if (!src) continue;
        // Outside its fade limits a range is stopped rather than left playing at zero volume; it
        // is started again by Play below when the excitement returns.
        if (e < range.startIn || e > range.endOut) {
            if (src->IsPlaying()) {
                if (debug) Log::Info("[CrowdSound] Stopped playing " + src->Object().Name());
                src->Stop();
            }
            continue;
        }
        // Full level inside the band, a linear ramp on either side. For bands 0 to 0.3 and 0.5 to
        // 1, excitement 0.4 gives the first 1 - 0.1 / 0.2 = 0.5 and the second 0.1 / 0.2 = 0.5.
        float level = 1.0f;
        if (e < range.start)
            level = range.start > range.startIn ? (e - range.startIn) / (range.start - range.startIn) : 1.0f;
        else if (e > range.end)
            level = range.endOut > range.end ? 1.0f - (e - range.end) / (range.endOut - range.end) : 1.0f;
        // The curve scales all ranges alike by the overall excitement. The member keeps the value
        // of the last range handled, before the master volume is applied.
        currentVolume = level * volumeCurve.Evaluate(e);
        src->volume = currentVolume * volume;
        // The volume is already set at this point, so a range entering its fade does not start at
        // a stale level.
        if (!src->IsPlaying()) {
            if (debug) Log::Info("[CrowdSound] Started playing " + src->Object().Name());
            src->Play();
        }
    }
}

// ---- flashes ----

void CrowdCameraFlash::ReportFlashFinished()
{
    // Stopping at zero keeps a surplus report from making the count negative, which would let
    // OnUpdate allow more flashes than the pool holds.
    if (CrowdCameraFlashTrigger* trigger = crowdCameraFlashTrigger.Get()) trigger->activeFlashes = std::max(0, trigger->activeFlashes - 1);
    Object().SetActive(false);
}

bool CrowdCameraFlash::OnMessage(std::string_view name, std::string_view)
{
    if (name != "ReportFlashFinished") return false;
    ReportFlashFinished();
    return true;
}

float CrowdCameraFlashRegion::Volume()
{
    // The product is computed once, so later changes to the extents have no effect. TriggerFlash
    // uses the extents as half-sizes, which makes this an eighth of the spanned box; the factor
    // cancels out when the volumes become shares.
    if (!volumeRatioCalculated) {
        volume = flashRegionExtents.x * flashRegionExtents.y * flashRegionExtents.z;
        volumeRatioCalculated = true;
    }
    return volume;
}

// Fixes the facing once, along the line from the main camera to the region; later camera movement
// does not change it. Without a main camera, or with the camera exactly at the region, the angle
// keeps its previous value because there is no direction to look along.
void CrowdCameraFlashRegion::OnStart()
{
    if (!faceCamera) return;
    if (Camera* camera = Camera::Main()) {
        Vec3 d = GetTransform().Position() - camera->GetTransform().Position();
        if (d.SqrMagnitude() > 0.0f) FacingCameraAngle = Quat::LookRotation(d, Vec3::Up());
    }
}

// Takes over the settings but not the regions, pool, timer or enable flag, so a copy stays idle
// until its own OnCreate has built them.
CrowdCameraFlashTrigger::CrowdCameraFlashTrigger(const CrowdCameraFlashTrigger& other)
    : Component(other), flashTemplate(other.flashTemplate), flashRegionsParent(other.flashRegionsParent),
      excitement(other.excitement), flashFrequency(other.flashFrequency), flashRate(other.flashRate), flashPool(other.flashPool)
{
}

// Leaves enable false when the template, the regions' parent or the regions themselves are
// missing, and OnUpdate then does nothing. FindCameraFlashRegions runs last in the condition, so
// it is skipped if either reference is unset.
void CrowdCameraFlashTrigger::OnCreate()
{
    EnsureCurve(flashFrequency, "flashFrequency", *this);
    if (!flashTemplate || !flashRegionsParent || !FindCameraFlashRegions()) {
        Log::Warning("[CrowdCameraFlashTrigger] CrowdCameraFlashTrigger failed to initialize.", &Object());
        return;
    }
    InitializeFlashPool();
    enable = true;
}

bool CrowdCameraFlashTrigger::FindCameraFlashRegions()
{
    flashRegions.clear();
    SceneObject* parent = flashRegionsParent.Get();
    if (!parent) return false;
    std::vector<CrowdCameraFlashRegion*> found = parent->GetComponentsInChildren<CrowdCameraFlashRegion>(false);
    std::stable_sort(found.begin(), found.end(), [](CrowdCameraFlashRegion* a, CrowdCameraFlashRegion* b) { return a->Volume() > b->Volume(); });
    // The sum must be complete before the first SetVolume, since that replaces a volume by its
    // share. Volumes 6 and 2 become 0.75 and 0.25; if all are zero, the shares are zero too.
    float total = 0.0f;
    for (auto* r : found) total += r->Volume();
    for (auto* r : found) {
        r->SetVolume(total > 0.0f ? r->Volume() / total : 0.0f);
        flashRegions.emplace_back(r);
    }
    return !flashRegions.empty();
}

void CrowdCameraFlashTrigger::InitializeFlashPool()
{
    auto pool = SceneObject::Create("_CrowdCameraFlashPool", &Object());
    pool->GetTransform().SetPosition(Vec3::Zero());
    flashPoolTransforms = Ref<SceneObject>(pool.get());
    cameraFlashes.clear();
    for (int i = 0; i < flashPool; ++i) {
        auto copy = SceneObject::Instantiate(*flashTemplate, pool.get());
        copy->SetActive(false);
        CrowdCameraFlash* flash = copy->GetComponent<CrowdCameraFlash>();
        // A template without the component still works as a pool entry, but the end of its
        // animation must arrive as the message ReportFlashFinished for the count to fall again.
        if (!flash) flash = copy->AddComponent<CrowdCameraFlash>().get();
        flash->crowdCameraFlashTrigger = Ref<CrowdCameraFlashTrigger>(this);
        cameraFlashes.emplace_back(flash);
    }
}

void CrowdCameraFlashTrigger::OnUpdate()
{
    if (!enable) return;
    // With flashRate 0.4 an attempt comes once 0.6 seconds have built up. The timer restarts even
    // if the pool is full or the attempt yields no flash, so missed attempts are not made up; a
    // rate of 1 or more tries on every update.
    if (timer >= 1.0f - flashRate) {
        if (activeFlashes < flashPool) TriggerFlash();
        timer = 0.0f;
    } else {
        timer += Time::DeltaTime();
    }
}

void CrowdCameraFlashTrigger::TriggerFlash()
{
    if (flashRegions.empty() || cameraFlashes.empty()) return;
    Random& random = Random::Engine();
    int last = static_cast<int>(flashRegions.size()) - 1;
    // The draw runs from 0 to the last index and is rounded to a region: with three regions, 0.4
    // picks region 0 and 0.6 picks region 1. The clamp keeps the index valid.
    currentflashRegion = std::clamp(static_cast<int>(RoundHalfEven(random.Range(0.0f, static_cast<float>(last)))), 0, last);
    CrowdCameraFlashRegion* region = flashRegions[static_cast<std::size_t>(currentflashRegion)].Get();
    if (!region) return;
    float r = random.Value();
    float share = region->Volume();
    // A larger share lowers the bar for a flash. With a curve value of 0.3 and a share of 0.4, the
    // flash appears when r is below 0.5; with a share of 0 it needs r below 0.3. A curve value of
    // 0 never passes.
    if (!(flashFrequency.Evaluate(excitement) > r * (1.0f - share))) return;
    Ref<CrowdCameraFlash> head = cameraFlashes.front();
    // Moving the front entry to the back makes the pool take turns, so the flash used longest ago
    // comes next.
    cameraFlashes.erase(cameraFlashes.begin());
    cameraFlashes.push_back(head);
    CrowdCameraFlash* flash = head.Get();
    if (!flash) return;
    Transform& t = flash->GetTransform();
    t.SetParent(&region->Object(), false);
    const Vec3& e = region->flashRegionExtents;
    t.SetLocalPosition({random.Range(-e.x, e.x), random.Range(-e.y, e.y), random.Range(-e.z, e.z)});
    t.SetRotation(region->faceCamera ? region->FacingCameraAngle : Quat::Identity());
    // A flash still showing is started again from the head of the queue.
    if (flash->Object().ActiveSelf()) flash->Object().SetActive(false);
    else ++activeFlashes;
    flash->Object().SetActive(true);
}
