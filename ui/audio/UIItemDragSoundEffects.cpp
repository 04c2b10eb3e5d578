/*
 * Each frame the tracked position is compared with the previous one, and the resulting speed
 * drives two separate decisions: crossing the stationary threshold fires a one-shot, and reaching
 * the minimum play speed starts or adjusts the continuous drag clip. All three sounds share one
 * AudioSource, so the pitch set for one stays there for the next.
 */
#include "ui/audio/UIItemDragSoundEffects.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

void UIItemDragSoundEffects::RemapReferences(const Platform::CloneMap& map)
{
    _ausAudioSource = map.Remap(_ausAudioSource);
}

Platform::AudioSource* UIItemDragSoundEffects::Source()
{
    if (!_ausAudioSource)
        _ausAudioSource = Platform::Ref<Platform::AudioSource>(Object().GetComponent<Platform::AudioSource>());
    return _ausAudioSource.Get();
}

// An axis that is not tracked reads as 0 in both the old and the new position, so it adds nothing
// to the distance.
Platform::Vec3 UIItemDragSoundEffects::TrackedPosition() const
{
    Platform::Vec3 p = _bLocalMovement ? GetTransform().LocalPosition() : GetTransform().Position();
    if (!_bTrackXMovement)
        p.x = 0.0f;
    if (!_bTrackYMovement)
        p.y = 0.0f;
    return p;
}

void UIItemDragSoundEffects::OnEnable()
{
    // A fresh baseline keeps a move made while disabled from counting as a jump on the first
    // update.
    _vecLastPos = TrackedPosition();
    _bWasStationary = true;
}

void UIItemDragSoundEffects::OnUpdate()
{
    const Platform::Vec3 position = TrackedPosition();
    // A movement measure, not a rate: the thresholds are set against distance times frame time.
    _fObjectSpeed = Platform::Vec3::Distance(position, _vecLastPos) * Platform::Time::DeltaTime();
    _vecLastPos = position;

    Platform::AudioSource* source = Source();
    if (_bWasStationary && _fObjectSpeed > _fStationarySpeed) {
        _bWasStationary = false;
        if (source && _aucPanelDragStartSound) {
            // The drag sound leaves its own pitch on the shared source, so it is put back before
            // the one-shot.
            source->pitch = 1.0f;
            source->PlayOneShot(_aucPanelDragStartSound, _fStartSoundVolume);
        }
    } else if (!_bWasStationary && _fObjectSpeed < _fStationarySpeed) {
        _bWasStationary = true;
        if (source && _aucPanelDragFinishSound) {
            source->pitch = 1.0f;
            source->PlayOneShot(_aucPanelDragFinishSound, _fEndSoundVolume);
        }
    }

    if (_fObjectSpeed < _fMinPlaySpeed || source == nullptr || !_aucPanelDragSound)
        return;
    const float range = _fMaxPitchSpeed - _fMinPlaySpeed;
    // With the defaults 0.1 and 1.0, a speed of 0.55 gives 0.45 / 0.9 = 0.5. An empty or reversed
    // range gives 1 instead of a division by zero.
    const float level = (_fObjectSpeed > _fMaxPitchSpeed || range <= 0.0f) ? 1.0f : (_fObjectSpeed - _fMinPlaySpeed) / range;
    const float pitch = _sacDragPitchAtSpeed.Evaluate(level);
    const float volume = _sacDragVolumeAtSpeed.Evaluate(level);
    if (!source->IsPlaying()) {
        source->clip = _aucPanelDragSound;
        source->pitch = pitch;
        source->volume = volume;
        source->Play();
    } else if (source->clip == _aucPanelDragSound) {
        // Pitch and volume follow the speed only while the source holds the drag clip; another
        // clip playing there is left alone.
        source->pitch = pitch;
        source->volume = volume;
    }
}
