/*
 * Holds separate components that edit live particles, project smoke shadows, publish a shader
 * matrix and switch clutch effects. The particle editors share one pattern: read the particles
 * into a buffer, change position or remaining lifetime, and hand the buffer back with
 * SetParticles, without which the edits are lost. ParticleShadowBasic pairs a camera that captures
 * the smoke into a texture with a projector of the same pose and lens; quality settings choose the
 * texture and how often it is captured.
 */
#include "car/effects/ParticleUtilities.h"

#include "core/quality/VelkorQualitySettings.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/math/Mat4.h"
#include "platform/math/Random.h"
#include "platform/math/Scalar.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Projector.h"
#include "platform/render/RenderTexture.h"
#include "vehicle/Car.h"

#include <algorithm>

using Platform::Vec3;

// Cull

void ParticleCull::OnCreate()
{
    // A system assigned beforehand is kept; otherwise the one on this object is used.
    if (!currentParticleSystem) currentParticleSystem = GetComponent<Platform::ParticleSystem>();
}

void ParticleCull::RemapReferences(const Platform::CloneMap& map) { currentParticleSystem = map.Remap(currentParticleSystem); }

// Ends particles that have dropped below y 0 by taking away their remaining lifetime, rather than
// removing them from the buffer.
void ParticleCull::OnLateUpdate()
{
    Platform::ParticleSystem* system = currentParticleSystem.Get();
    if (!system) return;
    count = system->GetParticles(particles);
    for (Platform::Particle& p : particles)
        if (p.position.y < 0.0f) p.remainingLifetime = 0.0f;
    system->SetParticles(particles);
}

// Floor

void ParticleFloor::OnLateUpdate()
{
    auto* system = GetComponent<Platform::ParticleSystem>();
    if (!system) return;
    std::span<const Platform::Particle> live = system->Particles();
    // The work buffer has a fixed length, so at most the first kBuffer particles are lifted.
    particleCount = std::min(static_cast<int>(live.size()), kBuffer);
    std::copy_n(live.begin(), particleCount, particles.begin());
    for (int i = 0; i < particleCount; ++i) {
        Platform::Particle& p = particles[static_cast<std::size_t>(i)];
        // The fraction of life left, 1 at birth and 0 at death. A zero start lifetime would divide
        // by zero, so it counts as fully aged.
        float t = p.startLifetime > 0.0f ? Platform::Clamp01(p.remainingLifetime / p.startLifetime) : 0.0f;
        // Smooth easing between 0 and 1. As t falls the size rises from nothing to the start size:
        // at t 0.5, s is 0.5, so a start size of 2 gives 1 and, with no offset, a floor of 0.5.
        float s = 3.0f * t * t - 2.0f * t * t * t;
        particleStartSize = p.startSize;
        particleSize = p.startSize;
        particleCurrentSize = p.startSize * (1.0f - s);
        float floor = (particleCurrentSize + heightOffset) / 2.0f;
        if (p.position.y < floor) p.position.y = floor;
        // This and the size fields are overwritten for each particle, so after the loop they
        // describe the last one handled.
        positionBuffer = p.position;
    }
    // The ones past the buffer stay as they are.
    std::vector<Platform::Particle> all(live.begin(), live.end());
    std::copy_n(particles.begin(), particleCount, all.begin());
    system->SetParticles(all);
}

// Life control

ParticleLifeControl::ParticleLifeControl(const ParticleLifeControl& other)
    : Component(other), _prsParticleSystem(other._prsParticleSystem), _bActivateParticleRemoval(other._bActivateParticleRemoval),
      _fRemovalTime(other._fRemovalTime), _fRemovalWindow(other._fRemovalWindow), _fRemovalPercent(other._fRemovalPercent)
{
}

// The copy constructor takes the reference as it is; this step exchanges it for the clone's
// counterpart.
void ParticleLifeControl::RemapReferences(const Platform::CloneMap& map) { _prsParticleSystem = map.Remap(_prsParticleSystem); }

Platform::ParticleSystem* ParticleLifeControl::_ParticleSystem()
{
    if (!_prsParticleSystem) _prsParticleSystem = GetComponent<Platform::ParticleSystem>();
    return _prsParticleSystem.Get();
}

void ParticleLifeControl::OnUpdate()
{
    Platform::ParticleSystem* system = _ParticleSystem();
    if (!system) return;
    // reserve does not shrink a vector, so lowering maxParticles keeps the larger buffer.
    if (static_cast<int>(_prtParticles.capacity()) != system->maxParticles) _prtParticles.reserve(static_cast<std::size_t>(system->maxParticles));
    _iActiveParticleCount = system->GetParticles(_prtParticles);
    if (_bActivateParticleRemoval) {
        Platform::Random& random = m_random;
        // Thins out particles whose age lies inside the removal window. The draws add up: with
        // _fRemovalPercent at 0.1, a particle that spends 10 frames in the window survives with a
        // chance of 0.9 to the power 10, about 0.35. The value is used as a fraction, not out of
        // 100.
        for (Platform::Particle& p : _prtParticles) {
            float age = p.startLifetime - p.remainingLifetime;
            // A draw every frame the particle spends in the window.
            if (age > _fRemovalTime && age < _fRemovalTime + _fRemovalWindow && random.Value() < _fRemovalPercent) p.remainingLifetime = -1.0f;
        }
    }
    system->SetParticles(_prtParticles);
}

// Sub-emitter

void ParticleSubEmmitterBasic::RemapReferences(const Platform::CloneMap& map)
{
    for (auto& point : _trnTargetParticleEmitPoints) point = map.Remap(point);
    _prsParticleEmmiter = map.Remap(_prsParticleEmmiter);
}

// Moves newly born particles to randomly chosen emit points, which makes one system appear to emit
// from several places.
void ParticleSubEmmitterBasic::OnUpdate()
{
    Platform::ParticleSystem* system = _prsParticleEmmiter.Get();
    std::vector<Vec3> points;
    // The points are gathered anew each frame because their objects may move or disappear. World
    // or local position is chosen to match the space the system simulates in.
    for (const auto& point : _trnTargetParticleEmitPoints)
        if (const Platform::SceneObject* object = point.Get())
            points.push_back(system && system->simulationSpace == Platform::ParticleSpace::World ? object->GetTransform().Position()
                                                                                                 : object->GetTransform().LocalPosition());
    if (!system || points.empty()) return;
    system->GetParticles(m_particles);
    Platform::Random& random = m_random;
    for (Platform::Particle& p : m_particles) {
        float age = p.startLifetime - p.remainingLifetime;
        if (age < _fMaxParticleReposAge && p.remainingLifetime >= 0.0f) {
            p.position = points[static_cast<std::size_t>(random.Range(0, static_cast<int>(points.size())))];
            // Ages the particle up to the limit tested above. With a lifetime of 2 and a limit of
            // 0.1, one aged 0.03 is left with 1.9, so its age now reads 0.1. It gives up that bit
            // of life in exchange.
            p.remainingLifetime = p.startLifetime - _fMaxParticleReposAge; // so it moves once
        }
    }
    system->SetParticles(m_particles);
}

// Smoke shadows

ParticleShadowBasic::ParticleShadowBasic(const ParticleShadowBasic& other)
    : Component(other), _objLight(other._objLight), _lrmShadowLayer(other._lrmShadowLayer), _lrmProjectionLayer(other._lrmProjectionLayer),
      _fSmokeParticleDepth(other._fSmokeParticleDepth), _enmShadowProjectionType(other._enmShadowProjectionType),
      _fShadowSize(other._fShadowSize), _fShadowFieldOfView(other._fShadowFieldOfView), _fMaxDistance(other._fMaxDistance),
      _fMinDistance(other._fMinDistance), _matShadowMaterial(other._matShadowMaterial), _colShadowColour(other._colShadowColour),
      _sdrParticleShadowCaptureShader(other._sdrParticleShadowCaptureShader), _sdrParticleDepthCapture(other._sdrParticleDepthCapture),
      LowConfig(other.LowConfig), MedConfig(other.MedConfig), HighConfig(other.HighConfig)
{
}

void ParticleShadowBasic::RemapReferences(const Platform::CloneMap& map)
{
    _objLight = map.Remap(_objLight);
    _objShadowColector = map.Remap(_objShadowColector);
    _objShadowProjector = map.Remap(_objShadowProjector);
}

// Looks in the cached camera first, then the assigned object, then the scene by name. The result
// can be null, so callers check it.
Platform::Camera* ParticleShadowBasic::_camShadowCollector()
{
    if (!m_camera) {
        if (!_objShadowColector) _objShadowColector = Platform::SceneObject::Find("ShadowCollector");
        if (Platform::SceneObject* object = _objShadowColector.Get()) m_camera = object->GetComponent<Platform::Camera>();
    }
    return m_camera.Get();
}

Platform::Projector* ParticleShadowBasic::_proShadowProjector()
{
    if (!m_projector) {
        if (!_objShadowProjector) _objShadowProjector = Platform::SceneObject::Find("ShadowProjector");
        if (Platform::SceneObject* object = _objShadowProjector.Get()) m_projector = object->GetComponent<Platform::Projector>();
    }
    return m_projector.Get();
}

Vec3 ParticleShadowBasic::RestPosition() const
{
    // For a parallel projection the camera sits back by half its range, which centres the captured
    // depth on this object: a _fMaxDistance of 20 gives z -10, reaching to +10.
    return _enmShadowProjectionType == ProjectionType::DIRECTION ? Vec3(0.0f, 0.0f, -_fMaxDistance / 2.0f) : Vec3::Zero();
}

bool ParticleShadowBasic::SetupShadowCollectCamera()
{
    if (_camShadowCollector()) return true;
    if (_objShadowColector) return false; // an object without a camera: left as it is
    // Made as a child with no rotation of its own, so it looks along this object's forward axis,
    // which OnStart lines up with the light.
    auto object = Platform::SceneObject::Create("ShadowCollector", &Object());
    object->GetTransform().SetLocalPosition(RestPosition());
    object->GetTransform().SetLocalScale(Vec3::One());
    object->GetTransform().SetLocalRotation(Platform::Quat::Identity());
    Platform::Camera* camera = object->AddComponent<Platform::Camera>().get();
    camera->orthographic = true;
    camera->SetAspect(1.0f);
    camera->clearFlags = Platform::CameraClearFlags::SolidColor;
    camera->backgroundColor = Platform::Color::White();
    // Both the object and the camera are remembered, so later lookups need no search by name.
    _objShadowColector = object.get();
    m_camera = camera;
    return true;
}

bool ParticleShadowBasic::SetupShadowProjector()
{
    if (_proShadowProjector()) return true;
    // As with the camera, an object that lacks the projector is not altered and setup reports
    // failure.
    if (_objShadowProjector) return false;
    auto object = Platform::SceneObject::Create("ShadowProjector", &Object());
    object->GetTransform().SetLocalPosition(RestPosition());
    object->GetTransform().SetLocalScale(Vec3::One());
    object->GetTransform().SetLocalRotation(Platform::Quat::Identity());
    m_projector = object->AddComponent<Platform::Projector>().get();
    _objShadowProjector = object.get();
    return true;
}

bool ParticleShadowBasic::Initalise()
{
    // Both setups run before the results are combined, so a failed camera does not keep the
    // projector from being made.
    bool camera = SetupShadowCollectCamera();
    bool projector = SetupShadowProjector();
    return camera && projector;
}

// Places the camera at the light for a spotlight and at the rest position otherwise, also when a
// spotlight has no light object. The projector then takes the camera's world pose, so the shadow
// is thrown from where it was captured.
void ParticleShadowBasic::MoveCameraAndProjector()
{
    Platform::Camera* camera = _camShadowCollector();
    Platform::Projector* projector = _proShadowProjector();
    if (!camera || !projector) return;
    Platform::Transform& c = camera->GetTransform();
    Platform::SceneObject* light = _objLight.Get();
    if (_enmShadowProjectionType == ProjectionType::SPOTLIGHT && light) {
        c.SetPosition(light->GetTransform().Position());
        c.SetRotation(light->GetTransform().Rotation());
    } else {
        c.SetLocalPosition(RestPosition());
        c.SetLocalRotation(Platform::Quat::Identity());
    }
    c.SetLocalScale(Vec3::One());
    Platform::Transform& p = projector->GetTransform();
    p.SetPosition(c.Position());
    p.SetRotation(c.Rotation());
    p.SetLocalScale(c.LocalScale());
}

// Gives the camera and the projector the same size, field of view and clip planes. A lens value
// changed on just one of them would make the projected shadow miss the smoke it came from.
void ParticleShadowBasic::SyncCamerAndProjectorValues()
{
    Platform::Camera* camera = _camShadowCollector();
    Platform::Projector* projector = _proShadowProjector();
    if (!camera || !projector) return;
    // Staggered captures are rendered by hand.
    camera->SetEnabled(!_bStaggerShadowCapture);
    camera->cullingMask = _lrmShadowLayer;
    // The two masks work in opposite ways: the camera's lists the layers it draws, the projector's
    // the layers it leaves out.
    projector->ignoreLayers = _lrmProjectionLayer;
    if (!_sdrParticleShadowCaptureShader.empty()) camera->SetReplacementShader(_sdrParticleShadowCaptureShader, "RenderType");
    else camera->ResetReplacementShader();
    projector->material = _matShadowMaterial;
    camera->orthographicSize = projector->orthographicSize = _fShadowSize;
    camera->fieldOfView = projector->fieldOfView = _fShadowFieldOfView;
    camera->nearClipPlane = projector->nearClipPlane = _fMinDistance;
    camera->farClipPlane = projector->farClipPlane = _fMaxDistance;
    bool parallel = _enmShadowProjectionType == ProjectionType::DIRECTION;
    // Both switch between parallel and perspective together; orthographicSize matters in the first
    // case and fieldOfView in the second.
    camera->orthographic = projector->orthographic = parallel;
}

void ParticleShadowBasic::ManageShadowCaptureRenderTexture()
{
    Platform::Camera* camera = _camShadowCollector();
    // Without a texture the camera's present target is left alone.
    if (!camera || !_rtxShadowMap) return;
    camera->targetTexture = _rtxShadowMap;
    if (Platform::Projector* projector = _proShadowProjector())
        if (projector->material && projector->material->HasProperty("_ShadowTex")) projector->material->SetTexture("_ShadowTex", _rtxShadowMap);
}

void ParticleShadowBasic::SetCameraMatrix()
{
    Platform::Camera* camera = _camShadowCollector();
    if (!camera) return;
    auto& globals = Platform::Shader::Globals();
    // The inverse of world-to-camera is the camera-to-world matrix. These values are global to all
    // shaders, so a second instance would overwrite them; OnUpdate therefore sets them right
    // before each capture.
    globals.SetMatrix("_ParticleShadowInverseViewMatrix", camera->WorldToCameraMatrix().Inverse());
    globals.SetFloat("_SmokeCaptureViewDistance", camera->farClipPlane);
    globals.SetFloat("_SmokeParticleDepth", _fSmokeParticleDepth);
    Vec3 at = camera->GetTransform().Position();
    globals.SetVector("_SmokeCameraLocation", Platform::Vec4(at.x, at.y, at.z, 1.0f));
}

// Picks the texture and interval for the level; any level other than High or Medium gets
// LowConfig. Staggering is switched on at each level, so captures come from OnUpdate rather than
// from an enabled camera.
void ParticleShadowBasic::OnQualityChange(VelkorQualityLevel level)
{
    const ParticleShadowsQualityConfig& config =
        level == VelkorQualityLevel::High ? HighConfig : level == VelkorQualityLevel::Medium ? MedConfig : LowConfig;
    _rtxShadowMap = config.RenderTexture;
    _bStaggerShadowCapture = true;
    _iShadowCaptureInterval = config.CaptureInterval;
    ManageShadowCaptureRenderTexture();
}

void ParticleShadowBasic::OnStart()
{
    // The current level is applied directly, and the subscription then covers later changes. The
    // camera may not exist yet at this point, which is why ManageShadowCaptureRenderTexture runs
    // again after Initalise.
    OnQualityChange(VelkorQualitySettings::GetQualityLevel());
    VelkorQualitySettings::OnQualityLevelChange.Subscribe(this, &ParticleShadowBasic::OnQualityChange);
    m_subscribed = true;
    Initalise();
    Platform::Shader::Globals().SetColor("_ShadowColour", _colShadowColour);
    // Must come before MoveCameraAndProjector, which copies the camera's world pose, and that pose
    // depends on this rotation.
    if (Platform::SceneObject* light = _objLight.Get()) GetTransform().SetRotation(light->GetTransform().Rotation());
    ManageShadowCaptureRenderTexture();
    SyncCamerAndProjectorValues();
    MoveCameraAndProjector();
}

void ParticleShadowBasic::OnUpdate()
{
    // An interval of zero or less would break the remainder below, so it counts as 1, a capture
    // every frame. An interval of 3 captures on frames 3, 6, 9 and so on.
    int interval = std::max(1, _iShadowCaptureInterval);
    if (!_bStaggerShadowCapture || Platform::Time::FrameCount() % interval != 0) return;
    SetCameraMatrix();
    if (Platform::Camera* camera = _camShadowCollector()) {
        camera->Render();
        ++m_captures;
        m_lastCaptureFrame = Platform::Time::FrameCount();
    }
}

void ParticleShadowBasic::OnDestroy()
{
    // An object destroyed before OnStart ran has no subscription to take back.
    if (m_subscribed) VelkorQualitySettings::OnQualityLevelChange.Unsubscribe(this, &ParticleShadowBasic::OnQualityChange);
}

// Matrix pass

void CamToWorldShaderMatrixPass::OnEnable()
{
    Platform::Camera* camera = GetComponent<Platform::Camera>();
    if (!camera) return;
    m_subscribed = camera;
    // The handler holds its own copy of the name, so a change to _strMatrixName takes effect only
    // after disabling and enabling again. Before each render of this camera, the named global
    // matrix is set to identity.
    std::string name = _strMatrixName;
    camera->onPreRender.Subscribe(this, [name](Platform::Camera&) { Platform::Shader::Globals().SetMatrix(name, Platform::Mat4::Identity()); });
}

void CamToWorldShaderMatrixPass::OnDisable()
{
    // Uses the camera remembered by OnEnable, not a new lookup, so the handler is removed from the
    // one it was added to.
    if (Platform::Camera* camera = m_subscribed.Get()) camera->onPreRender.Unsubscribe(this);
    m_subscribed = nullptr;
}

// Clutch slip

ClutchSlipParticleSystem::ClutchSlipParticleSystem(const ClutchSlipParticleSystem& other)
    : Component(other), audioSource(other.audioSource), particleSystems(other.particleSystems)
{
}

void ClutchSlipParticleSystem::RemapReferences(const Platform::CloneMap& map)
{
    audioSource = map.Remap(audioSource);
    for (auto& s : particleSystems) s = map.Remap(s);
}

// Starts or stops the listed systems together with the sound. The sound is handled inside the
// loop, so a list with no live system leaves it untouched, though m_active still records the
// request.
void ClutchSlipParticleSystem::SetParticleSystemsActive(bool active)
{
    m_active = active;
    for (const auto& ref : particleSystems) {
        Platform::ParticleSystem* system = ref.Get();
        if (!system) continue;
        Platform::AudioSource* sound = audioSource.Get();
        if (active) {
            if (sound) sound->Play();
            system->Play();
        } else {
            if (sound) sound->Stop();
            system->Stop();
        }
    }
}

// The car is looked up once, from this object's parents, so the handler has to be placed under the
// car before it is created.
void ClutchSlipHandler::OnCreate() { car = Object().GetComponentInParent<Ruvex::Car>(); }
