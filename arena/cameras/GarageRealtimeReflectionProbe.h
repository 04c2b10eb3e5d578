#pragma once

#include "platform/engine/PerEngineStatic.h"
#include "core/quality/VelkorQualityLevel.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <memory>

namespace Platform {
class Camera;
class Renderer;
class RenderTexture;
}

// Renders the garage car into the floor's reflection ("_RTReflection") through a camera mirrored
// in the floor plane y = 0: at half the screen on High, a quarter on Medium, nothing on Low.
class GarageRealtimeReflectionProbe : public Platform::Component {
public:
    PLATFORM_CLONEABLE(GarageRealtimeReflectionProbe)
    GarageRealtimeReflectionProbe() = default;
    GarageRealtimeReflectionProbe(const GarageRealtimeReflectionProbe&) : Component() {}

    Platform::Ref<Platform::Camera> _garageCamera;
    Platform::Ref<Platform::Camera> _myCamera;
    Platform::Ref<Platform::Renderer> FloorRenderer;
    std::shared_ptr<Platform::RenderTexture> RT;
    static inline PerEngineStatic<struct GarageRealtimeReflectionProbeInstanceTag, Platform::Ref<GarageRealtimeReflectionProbe>> _instance;

    void UpdateQualitySettings(VelkorQualityLevel level);

    int ExecutionOrder() const override { return 1100; } // after the garage camera has moved
    void OnCreate() override;
    void OnStart() override;
    void OnLateUpdate() override;
    void OnDestroy() override;
};
