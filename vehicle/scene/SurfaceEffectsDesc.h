/*
 * Holds one surface's skid and roll sounds and its tyre smoke settings, as plain data with read
 * accessors.
 */
#pragma once

#include "platform/engine/Component.h"
#include "platform/math/Color.h"

#include <memory>

namespace Platform {
class AudioClip;
}

namespace Ruvex {

// The sounds and tyre smoke of one surface; scene data.
class RUVEXSurfaceEffectsDesc : public Platform::Component {
public:
    RUVEXSurfaceEffectsDesc() = default;
    // A copy shares the audio clips with its source, as the pointers are shared.
    RUVEXSurfaceEffectsDesc(const RUVEXSurfaceEffectsDesc&) = default;
    PLATFORM_CLONEABLE(RUVEXSurfaceEffectsDesc)

    const std::shared_ptr<Platform::AudioClip>& skidAudioClip() const { return m_skidAudioClip; }
    const std::shared_ptr<Platform::AudioClip>& rollAudioClip() const { return m_rollAudioClip; }
    bool emitWheelSmoke() const { return m_emitWheelSmoke; }
    const Platform::Color& wheelSmokeColor() const { return m_wheelSmokeColor; }

    // Back to the defaults: smoke on, mid grey.
    void Reset()
    {
        // The clips stay as they are; only the smoke settings are reset.
        m_emitWheelSmoke = true;
        m_wheelSmokeColor = Platform::Color(0.5f, 0.5f, 0.5f, 1.0f);
    }

    std::shared_ptr<Platform::AudioClip> m_skidAudioClip;
    std::shared_ptr<Platform::AudioClip> m_rollAudioClip;
    // The same grey is written in Reset, so a new default has to be changed in both places.
    Platform::Color m_wheelSmokeColor{0.5f, 0.5f, 0.5f, 1.0f};
    bool m_emitWheelSmoke = true;
};

} // namespace Ruvex
