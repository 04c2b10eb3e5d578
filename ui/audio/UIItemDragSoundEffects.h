#pragma once

#include "core/ScaledAnimationCurve.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math/Vec3.h"

#include <memory>

namespace Platform {
class AudioClip;
class AudioSource;
}

// The sounds of a panel being dragged: a start sound when it begins to move, a drag sound whose
// pitch and volume follow its speed, and a finish sound when it comes to rest.
class UIItemDragSoundEffects : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UIItemDragSoundEffects)
    UIItemDragSoundEffects() = default;
    UIItemDragSoundEffects(const UIItemDragSoundEffects&) = default;

    Platform::Ref<Platform::AudioSource> _ausAudioSource; // the object's own on first use
    std::shared_ptr<Platform::AudioClip> _aucPanelDragSound;
    ScaledAnimationCurve _sacDragVolumeAtSpeed{0.0f, 1.0f};
    ScaledAnimationCurve _sacDragPitchAtSpeed{0.8f, 1.2f};
    std::shared_ptr<Platform::AudioClip> _aucPanelDragStartSound;
    float _fStartSoundVolume = 1.0f;
    std::shared_ptr<Platform::AudioClip> _aucPanelDragFinishSound;
    float _fEndSoundVolume = 1.0f;
    bool _bTrackXMovement = true;
    bool _bTrackYMovement = true;
    bool _bLocalMovement = true;
    float _fMinPlaySpeed = 0.1f;
    float _fMaxPitchSpeed = 1.0f;
    float _fObjectSpeed = 0.0f;
    Platform::Vec3 _vecLastPos;
    float _fStationarySpeed = 0.05f;
    bool _bWasStationary = true;

    void RemapReferences(const Platform::CloneMap& map) override;
    void OnEnable() override;
    void OnUpdate() override;

private:
    Platform::Vec3 TrackedPosition() const;
    Platform::AudioSource* Source();
};
