#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vec3.h"

namespace Platform {
class ParticleSystem;
}

namespace Ruvex {

class RUVEXMaterialDataProvider;
class RUVEXSmokeObstacles;
class RUVEXWheelAccessor;

// How much smoke a wheel makes, worked out each physics step from its slip and the surface
// under it: amount, smoothed opacity, particle count and the surface's smoke colour. It emits
// nothing itself; the game's smoke effects read these values.
class RUVEXWheelSmoke : public Platform::Component {
public:
    RUVEXWheelSmoke() = default;
    RUVEXWheelSmoke(const RUVEXWheelSmoke& other);
    PLATFORM_CLONEABLE(RUVEXWheelSmoke)

    // Below this wheel speed (rad/s), both spinning and rolling, no smoke.
    static constexpr float kMinTurnSpeed = 10.0f;
    static constexpr float kMinSkidVolume = 0.1f;

    void OnCreate() override;
    void OnDisable() override;
    void OnPhysicsStep() override;

    void Emit();
    // Looks the surface up when its index changed; false without contact.
    bool UpdateSurface();

    float _fWheelTurnSpeed = 0.0f;
    float _fNoSkidTurnSpeed = 0.0f;
    float _fWheelSlipRate = 0.0f;
    Platform::Vec3 _vecWheelSlip;
    Platform::Vec3 _vecRelativeSmokeSpeed;
    bool _bThrottleUsingFrameRate = false;
    float _fTargetFrameRate = 0.0f;
    float _fMaxThrottleFrameRate = 0.0f;
    float _fTargetEmmitRate = 0.0f;
    float _fMinimumEmitRate = 0.0f;
    bool _bChokeEmitRate = false;
    float m_fEmitRate = 1.0f;
    float m_fTimeSinceLastEmit = 0.0f;
    float fSmokeMultiplyer = 0.0f;
    float m_emitThreshold = 4.0f;
    float m_emitMultiplier = 3.0f;
    int m_emitCountClamp = 2;
    float lifetimeMin = 2.0f;
    float lifetimeMax = 4.0f;
    float sizeMin = 1.5f;
    float sizeMax = 2.5f;
    int emitCount = 0;
    float smokeOpacityDivisor = 20.0f;
    float smokeAmount = 0.0f;
    float smokeOpacity = 0.0f;
    float smokeOpacityVelocity = 0.0f;
    float smokeAmountDampTime = 1.0f;
    Platform::Ref<RUVEXWheelAccessor> m_wheelAccessor;
    Platform::Ref<RUVEXSmokeObstacles> m_obstacles;
    Platform::Ref<Platform::ParticleSystem> m_smokeParticles;
    int m_prevMaterialDataIndex = -1;
    bool m_surfaceEmitWheelSmoke = false;
    Platform::Color m_surfaceWheelSmokeColor{0.0f, 0.0f, 0.0f, 0.0f};
    Platform::Ref<RUVEXMaterialDataProvider> m_materialDataProvider;
};

} // namespace Ruvex
