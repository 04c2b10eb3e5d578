#pragma once

#include "platform/render/Renderer.h"

namespace Platform {

// How a particle system on the same object is drawn: camera-facing quads with the first
// material (a soft round sprite when it has no texture). Without one, particles draw with the
// default look. `fadeOut` thins each particle towards the end of its life.
class ParticleSystemRenderer : public Renderer {
public:
    PLATFORM_CLONEABLE(ParticleSystemRenderer)
    ParticleSystemRenderer() = default;
    ParticleSystemRenderer(const ParticleSystemRenderer&) = default;

    bool fadeOut = false;
};

} // namespace Platform
