#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math/Vec2.h"

#include <memory>

namespace Platform {
class Material;
class Renderer;
}

// Keeps an arena screen's picture drifting smoothly from one random spot to the next through
// its texture offset; the drift follows scaled time, so it stops while the game is paused.
class RurozaziziScreenPan : public Platform::Component {
public:
    PLATFORM_CLONEABLE(RurozaziziScreenPan)
    RurozaziziScreenPan() = default;
    RurozaziziScreenPan(const RurozaziziScreenPan& other)
        : Component(other), panSpeed(other.panSpeed), MinMax_X(other.MinMax_X), MinMax_Y(other.MinMax_Y), LerpTo(other.LerpTo)
    {
    }

    static constexpr float kMaxSpeed = 100.0f;
    static constexpr float kArrived = 0.05f;

    float panSpeed = 4.0f; // smoothing time, seconds
    Platform::Vec2 MinMax_X{0.0f, 1.0f}, MinMax_Y{0.0f, 1.0f};
    Platform::Vec2 LerpTo{0.5f, 0.5f};

    Platform::Vec2 Offset() const { return _offset; }
    const Platform::Material* ScreenMaterial() const { return _material.get(); }

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    Platform::Vec2 _offset, _velocity;
    std::shared_ptr<Platform::Material> _material;
    Platform::Ref<Platform::Renderer> _renderer;
};
