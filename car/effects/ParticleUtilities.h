#pragma once

#include "core/quality/VelkorQualityLevel.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Random.h"
#include "platform/math/Vec3.h"
#include "platform/render/ParticleSystem.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform {
class AudioSource;
class Camera;
class Material;
class Projector;
class RenderTexture;
class Transform;
} // namespace Platform
namespace Ruvex {
class Car;
}

// Particles that would pass below the ground (y 0) die.
class ParticleCull : public Platform::Component {
public:
    PLATFORM_CLONEABLE(ParticleCull)
    ParticleCull() = default;
    ParticleCull(const ParticleCull& other) : Component(other), currentParticleSystem(other.currentParticleSystem) {}

    Platform::Ref<Platform::ParticleSystem> currentParticleSystem;
    std::vector<Platform::Particle> particles;
    int count = 0;

    void OnCreate() override;
    void OnLateUpdate() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};

// Particles grow from nothing to their size over their life and are lifted so that their lower
// half never sinks below the ground (plus an offset).
class ParticleFloor : public Platform::Component {
public:
    PLATFORM_CLONEABLE(ParticleFloor)
    ParticleFloor() : particles(kBuffer) {}
    ParticleFloor(const ParticleFloor& other) : Component(other), particles(kBuffer), heightOffset(other.heightOffset) {}

    static constexpr int kBuffer = 1000;
    int particleCount = 0;
    float particleStartSize = 0.0f, particleSize = 0.0f, particleCurrentSize = 0.0f;
    std::vector<Platform::Particle> particles;
    Platform::Vec3 positionBuffer;
    float heightOffset = 0.0f;

    void OnLateUpdate() override;
};

// Thins particles out at a chosen age: in the window each one dies by a draw each frame.
class ParticleLifeControl : public Platform::Component {
public:
    PLATFORM_CLONEABLE(ParticleLifeControl)
    ParticleLifeControl() = default;
    ParticleLifeControl(const ParticleLifeControl& other);

    Platform::Ref<Platform::ParticleSystem> _prsParticleSystem;
    std::vector<Platform::Particle> _prtParticles;
    int _iActiveParticleCount = 0;
    bool _bActivateParticleRemoval = false;
    float _fRemovalTime = 0.0f, _fRemovalWindow = 0.0f, _fRemovalPercent = 0.0f;

    Platform::ParticleSystem* _ParticleSystem();
    void OnUpdate() override;
    // Its own draws, so effects never move the game's shared random sequence.
    Platform::Random m_random{7};
    void RemapReferences(const Platform::CloneMap& map) override;
};

// Moves each newborn particle once to one of the chosen emit points.
class ParticleSubEmmitterBasic : public Platform::Component {
public:
    PLATFORM_CLONEABLE(ParticleSubEmmitterBasic)
    ParticleSubEmmitterBasic() = default;
    ParticleSubEmmitterBasic(const ParticleSubEmmitterBasic&) = default;

    std::vector<Platform::Ref<Platform::SceneObject>> _trnTargetParticleEmitPoints;
    Platform::Ref<Platform::ParticleSystem> _prsParticleEmmiter;
    float _fMaxParticleReposAge = 0.0f;

    void OnUpdate() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    std::vector<Platform::Particle> m_particles;
    Platform::Random m_random{11};
};

enum class ProjectionType : int { DIRECTION = 0, SPOTLIGHT = 1 };

// Soft shadows of the smoke: a camera renders the smoke layers from the light into a texture
// every few frames (by quality level) and a projector lays that texture on the ground.
class ParticleShadowBasic : public Platform::Component {
public:
    PLATFORM_CLONEABLE(ParticleShadowBasic)
    ParticleShadowBasic() = default;
    ParticleShadowBasic(const ParticleShadowBasic& other);

    struct ParticleShadowsQualityConfig {
        int CaptureInterval = 1;
        std::shared_ptr<Platform::RenderTexture> RenderTexture;
    };

    Platform::Ref<Platform::SceneObject> _objLight;
    Platform::Ref<Platform::SceneObject> _objShadowColector;
    Platform::Ref<Platform::SceneObject> _objShadowProjector;
    int _lrmShadowLayer = 0;
    int _lrmProjectionLayer = 0;
    std::shared_ptr<Platform::RenderTexture> _rtxShadowMap;
    float _fSmokeParticleDepth = 0.1f;
    ProjectionType _enmShadowProjectionType = ProjectionType::DIRECTION;
    float _fShadowSize = 30.0f;
    float _fShadowFieldOfView = 45.0f;
    float _fMaxDistance = 60.0f, _fMinDistance = 0.5f;
    std::shared_ptr<Platform::Material> _matShadowMaterial;
    Platform::Color _colShadowColour{0, 0, 0, 0.5f};
    std::string _sdrParticleShadowCaptureShader;
    std::string _sdrParticleDepthCapture;
    bool _bStaggerShadowCapture = false;
    int _iShadowCaptureInterval = 1;
    ParticleShadowsQualityConfig LowConfig, MedConfig, HighConfig;

    Platform::Camera* _camShadowCollector();
    Platform::Projector* _proShadowProjector();
    virtual bool Initalise();
    virtual bool SetupShadowCollectCamera();
    virtual bool SetupShadowProjector();
    virtual void MoveCameraAndProjector();
    virtual void SyncCamerAndProjectorValues();
    virtual void ManageShadowCaptureRenderTexture();
    virtual void SetCameraMatrix();
    void OnQualityChange(VelkorQualityLevel level);
    int Captures() const { return m_captures; }
    std::int64_t LastCaptureFrame() const { return m_lastCaptureFrame; }

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    Platform::Vec3 RestPosition() const;
    Platform::Ref<Platform::Camera> m_camera;
    Platform::Ref<Platform::Projector> m_projector;
    bool m_subscribed = false;
    int m_captures = 0;
    std::int64_t m_lastCaptureFrame = -1;
};

// Before each render of the camera on its object, a shader global matrix by name: the identity
// (which matrix the smoke shaders want there is their own affair).
class CamToWorldShaderMatrixPass : public Platform::Component {
public:
    PLATFORM_CLONEABLE(CamToWorldShaderMatrixPass)
    CamToWorldShaderMatrixPass() = default;
    CamToWorldShaderMatrixPass(const CamToWorldShaderMatrixPass& other) : Component(other), _strMatrixName(other._strMatrixName) {}

    std::string _strMatrixName = "_InverseViewMatrix";
    Platform::Ref<Platform::Camera> _camTargetCamera;

    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Ref<Platform::Camera> m_subscribed;
};

// Clutch-slip smoke and its sound, switched together.
class ClutchSlipParticleSystem : public Platform::Component {
public:
    PLATFORM_CLONEABLE(ClutchSlipParticleSystem)
    ClutchSlipParticleSystem() = default;
    ClutchSlipParticleSystem(const ClutchSlipParticleSystem& other);

    Platform::Ref<Platform::AudioSource> audioSource;
    std::vector<Platform::Ref<Platform::ParticleSystem>> particleSystems;
    bool isActive() const { return m_active; }
    void SetParticleSystemsActive(bool active);
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    bool m_active = false;
};

class ClutchSlipHandler : public Platform::Component {
public:
    PLATFORM_CLONEABLE(ClutchSlipHandler)
    ClutchSlipHandler() = default;
    ClutchSlipHandler(const ClutchSlipHandler& other) : Component(other), ClutchSlipTime(other.ClutchSlipTime) {}

    float ClutchSlipTime = 0.0f, clutchSlipTimer = 0.0f;
    Platform::Ref<Ruvex::Car> car;
    Platform::Ref<ClutchSlipParticleSystem> smokeParticleSystem;

    void OnCreate() override;
};

// A car emitter with nothing to do (kept for the templates that carry it).
class CarParticleEmmitter : public Platform::Component {
public:
    PLATFORM_CLONEABLE(CarParticleEmmitter)
    CarParticleEmmitter() = default;
    CarParticleEmmitter(const CarParticleEmmitter&) = default;
};
