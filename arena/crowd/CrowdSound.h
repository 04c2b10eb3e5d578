#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math/Curve.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform {
class AudioClip;
class AudioSource;
class SceneObject;
class Transform;
}

// The crowd's noise: looping recordings, each heard over its own band of the crowd's average
// excitement and cross-faded with its neighbours over the gaps between the bands.
class CrowdSound : public Platform::Component {
public:
    PLATFORM_CLONEABLE(CrowdSound)
    CrowdSound() = default;
    CrowdSound(const CrowdSound& other);

    struct SoundRange {
        float startIn = 0.0f; // derived: the previous band's end
        float start = 0.0f;
        float end = 1.0f;
        float endOut = 1.0f; // derived: the next band's start
        std::shared_ptr<Platform::AudioClip> audioClip;
        Platform::Ref<Platform::AudioSource> audioSource;
    };

    bool debug = false;
    Platform::Ref<Platform::SceneObject> crowdSoundParent;
    float excitement = 0.0f; // written by the crowd every frame
    float volume = 1.0f;
    Platform::Curve volumeCurve;
    float currentVolume = 1.0f;
    std::vector<SoundRange> soundRanges;
    std::shared_ptr<Platform::SceneObject> audioSourceTemplate; // one source, copied per range

    void InitializeSounds();
    void UpdateCrowdSound();
    void ResetCrowdSound();

    void OnCreate() override;
    void OnUpdate() override;
};

class CrowdCameraFlashTrigger;

// A pooled photo flash in the stands; its own animation reports when it has played out.
class CrowdCameraFlash : public Platform::Component {
public:
    PLATFORM_CLONEABLE(CrowdCameraFlash)
    CrowdCameraFlash() = default;
    CrowdCameraFlash(const CrowdCameraFlash&) = default;

    Platform::Ref<CrowdCameraFlashTrigger> crowdCameraFlashTrigger;

    void ReportFlashFinished();
    // The animation's event "ReportFlashFinished".
    bool OnMessage(std::string_view name, std::string_view argument) override;
};

// A box in the stands where flashes may pop up.
class CrowdCameraFlashRegion : public Platform::Component {
public:
    PLATFORM_CLONEABLE(CrowdCameraFlashRegion)
    CrowdCameraFlashRegion() = default;
    CrowdCameraFlashRegion(const CrowdCameraFlashRegion&) = default;

    bool faceCamera = true;
    Platform::Vec3 flashRegionExtents{1.0f, 1.0f, 1.0f};
    Platform::Quat FacingCameraAngle;

    // The box volume on first read; after set-up the region's share of all regions' volume.
    float Volume();
    void SetVolume(float v) { volume = v; volumeRatioCalculated = true; }

    void OnStart() override;

private:
    float volume = 0.0f;
    bool volumeRatioCalculated = false;
};

// Photo flashes in the stands, more often the more excited the crowd is; at most flashPool
// are visible at once.
class CrowdCameraFlashTrigger : public Platform::Component {
public:
    PLATFORM_CLONEABLE(CrowdCameraFlashTrigger)
    CrowdCameraFlashTrigger() = default;
    CrowdCameraFlashTrigger(const CrowdCameraFlashTrigger& other);

    bool enable = false;
    std::shared_ptr<Platform::SceneObject> flashTemplate; // carries a CrowdCameraFlash
    Platform::Ref<Platform::SceneObject> flashRegionsParent;
    std::vector<Platform::Ref<CrowdCameraFlashRegion>> flashRegions; // largest first
    float excitement = 0.0f;
    Platform::Curve flashFrequency;
    float flashRate = 0.4f; // an attempt every 1 - flashRate seconds
    int flashPool = 3;
    int activeFlashes = 0;
    std::vector<Platform::Ref<CrowdCameraFlash>> cameraFlashes; // the pool, head first
    Platform::Ref<Platform::SceneObject> flashPoolTransforms;
    float timer = 0.0f;
    int currentflashRegion = 0;

    bool FindCameraFlashRegions();
    void InitializeFlashPool();
    void TriggerFlash();

    void OnCreate() override;
    void OnUpdate() override;
};
