#pragma once

#include "platform/engine/PerEngineStatic.h"
#include <memory>

#include "core/quality/VelkorQualityLevel.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/render/Camera.h"

namespace Platform {
class RenderTexture;
class SceneObject;
} // namespace Platform

// Blurs an image in place for the paused view.
class PauseBlurEffect : public Platform::Component {
public:
    PLATFORM_CLONEABLE(PauseBlurEffect)
    PauseBlurEffect() = default;
    PauseBlurEffect(const PauseBlurEffect&) = default;

    // Box-blur radius in pixels and passes.
    int radius = 2;
    int iterations = 2;

    void BlurInPlace(Platform::RenderTexture& image) const;
};

// While a race is paused, shows one blurred still of its camera instead of drawing the scene
// each frame. Activations are counted: each Activate needs its Deactive.
class PauseCameraFreezer : public Platform::Component, public Platform::CameraHook {
public:
    PLATFORM_CLONEABLE(PauseCameraFreezer)
    PauseCameraFreezer();
    PauseCameraFreezer(const PauseCameraFreezer& other);

    static constexpr int kFramesAfterQualityChange = 4;

    // Freezes the main camera, and in the garage the reflection probe's camera too.
    static void Activate();
    static void Deactive();
    // The object of the garage's real-time reflection probe camera, set by the garage.
    static void SetGarageProbeObject(Platform::SceneObject* object);
    static Platform::SceneObject* GarageProbeObject();
    // Puts the freezer behind the state tree's camera-freeze calls.
    static void InstallLink();

    void ActivateEffect();
    void DeactiveEffect();
    int Activations() const { return _numActivations; }
    bool HasCapture() const { return _activeRT != nullptr; }
    const std::shared_ptr<Platform::RenderTexture>& Capture() const { return _activeRT; }

    int _numFramesToWait = 1;

    bool HasImageEffect() const override { return true; }
    void OnRenderImage(Platform::RenderTexture& source, Platform::RenderTexture& destination) override;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnQualityLevelChange(VelkorQualityLevel level);
    void ReleaseCapture();
    Platform::Routine TakeCameraNextFrame();

    std::shared_ptr<Platform::RenderTexture> _activeRT;
    int _cameraCullingMask = ~0;
    Platform::Ref<Platform::Camera> _camera;
    int _numActivations = 0;
    bool _cullingMaskCached = false;
    static inline PerEngineStatic<struct PauseCameraFreezerGarageProbeTag, Platform::Ref<Platform::SceneObject>> s_garageProbeObject;
};
