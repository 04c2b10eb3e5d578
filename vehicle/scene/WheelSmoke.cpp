/*
 * Each physics step, unless time stands still or the optional choke holds it back, reads the
 * wheel's slip and turn speeds and turns them into stored smoke values. The surface under the
 * wheel is checked first, and without contact or on a surface that makes no smoke the step ends
 * before anything is computed. Opacity is smoothed from one step to the next, so its value and
 * velocity must persist between calls.
 */
#include "vehicle/scene/WheelSmoke.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/math/Scalar.h"
#include "platform/render/ParticleSystem.h"
#include "vehicle/IWheel.h"
#include "vehicle/Material.h"
#include "vehicle/scene/SmokeObstacles.h"
#include "vehicle/scene/WheelAccessor.h"

#include <algorithm>
#include <cmath>

namespace Ruvex {

// Copies the settings and the particle system reference only. Measured values, timers and the
// cached surface index start at their defaults, so a clone looks its surface up afresh, and
// OnCreate finds its other references.
RUVEXWheelSmoke::RUVEXWheelSmoke(const RUVEXWheelSmoke& other)
    : Platform::Component(other),
      _bThrottleUsingFrameRate(other._bThrottleUsingFrameRate),
      _fTargetFrameRate(other._fTargetFrameRate),
      _fMaxThrottleFrameRate(other._fMaxThrottleFrameRate),
      _fTargetEmmitRate(other._fTargetEmmitRate),
      _fMinimumEmitRate(other._fMinimumEmitRate),
      _bChokeEmitRate(other._bChokeEmitRate),
      m_fEmitRate(other.m_fEmitRate),
      fSmokeMultiplyer(other.fSmokeMultiplyer),
      m_emitThreshold(other.m_emitThreshold),
      m_emitMultiplier(other.m_emitMultiplier),
      m_emitCountClamp(other.m_emitCountClamp),
      lifetimeMin(other.lifetimeMin),
      lifetimeMax(other.lifetimeMax),
      sizeMin(other.sizeMin),
      sizeMax(other.sizeMax),
      smokeOpacityDivisor(other.smokeOpacityDivisor),
      smokeAmountDampTime(other.smokeAmountDampTime),
      m_smokeParticles(other.m_smokeParticles)
{
}

void RUVEXWheelSmoke::OnCreate()
{
    m_wheelAccessor = GetComponent<RUVEXWheelAccessor>();
    m_obstacles = GetTransform().Root().Object().GetComponentInChildren<RUVEXSmokeObstacles>(true);
    m_materialDataProvider = Platform::SceneObject::FindObjectOfType<RUVEXMaterialDataProvider>();
}

void RUVEXWheelSmoke::OnDisable()
{
    if (Platform::ParticleSystem* particles = m_smokeParticles.Get()) particles->Clear();
}

void RUVEXWheelSmoke::OnPhysicsStep()
{
    if (Platform::Time::DeltaTime() == 0.0f) return;
    if (_bChokeEmitRate) {
        m_fTimeSinceLastEmit += Platform::Time::FixedDeltaTime();
        if (!(m_fTimeSinceLastEmit > m_fEmitRate)) return;
        // Subtracting the interval instead of zeroing the timer carries the surplus over, so the
        // average pace holds when the interval is no multiple of the step.
        m_fTimeSinceLastEmit -= m_fEmitRate;
    }
    Emit();
}

bool RUVEXWheelSmoke::UpdateSurface()
{
    RUVEXWheelAccessor* accessor = m_wheelAccessor.Get();
    IWheel* wheel = accessor ? accessor->wheel() : nullptr;
    int index = 0;
    if (!wheel || !wheel->GetUserData(index)) return false;
    // The index starts at -1, so the first contact with a valid index does a lookup. A lookup that
    // finds nothing keeps the previous surface's values.
    if (index != m_prevMaterialDataIndex) {
        m_prevMaterialDataIndex = index;
        if (const RUVEXMaterialDataProvider* provider = m_materialDataProvider.Get()) {
            if (const MaterialData* data = provider->GetMaterialDataByIndex(index)) {
                m_surfaceEmitWheelSmoke = data->emitSmoke;
                m_surfaceWheelSmokeColor = data->smokeColor;
            }
        }
    }
    return true;
}

void RUVEXWheelSmoke::Emit()
{
    RUVEXWheelAccessor* accessor = m_wheelAccessor.Get();
    IWheel* wheel = accessor ? accessor->wheel() : nullptr;
    if (!wheel || !wheel->enabled()) return;
    if (!UpdateSurface() || !m_surfaceEmitWheelSmoke) return;

    const float sa = wheel->sa(), sr = wheel->sr(), w = wheel->w(), w0 = wheel->w0();
    _fWheelSlipRate = std::fabs(sr) + std::fabs(sa);
    _vecWheelSlip = Platform::Vec3(sa, 0.0f, sr);
    _fWheelTurnSpeed = w;
    _fNoSkidTurnSpeed = w0;
    _vecRelativeSmokeSpeed = wheel->smokeVelocity();

    // Either speed is enough: a locked wheel with w 0 and w0 40 still counts.
    const bool rolling = std::fabs(w) >= kMinTurnSpeed || std::fabs(w0) >= kMinTurnSpeed;
    const bool wanted = _fWheelSlipRate > m_emitThreshold && rolling;

    const float dt = Platform::Time::DeltaTime();
    smokeAmount = fSmokeMultiplyer * dt * std::fabs(w - w0);
    smokeOpacity = Platform::Clamp01(
        Platform::SmoothDamp(smokeOpacity, smokeAmount, smokeOpacityVelocity, smokeAmountDampTime, dt));

    // With a multiplier of 1, dt 0.02 and a speed difference of 60, the amount is 1.2; times 3
    // gives 3.6, cut to 3, then clamped to 2.
    const float particles = std::trunc(smokeAmount * m_emitMultiplier);
    // Written as a negation so that NaN also ends here and never reaches the cast to int.
    if (!(particles >= 0.0f)) {
        emitCount = 0;
        return;
    }
    // The clamp comes before the cast, as a float too large for int would make the conversion
    // undefined.
    emitCount = static_cast<int>(std::min(static_cast<float>(m_emitCountClamp), particles));

    // These conditions gate only the colour's alpha; amount, opacity and count are already stored.
    if (wanted && wheel->saVol() + wheel->srVol() >= kMinSkidVolume && emitCount > 0)
        m_surfaceWheelSmokeColor.a = smokeOpacity;
}

} // namespace Ruvex
