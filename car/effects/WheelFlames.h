#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/math/Random.h"

#include <vector>

namespace Platform {
class ParticleSystem;
class Transform;
} // namespace Platform

// Wheel-arch flames of a rear wheel: they burn while the car monitor reports the tyre on fire.
// A flame object whose car has no monitor (a garage car, a car without a player) switches
// itself off for good.
class WheelFlameManager : public Platform::Component {
public:
    PLATFORM_CLONEABLE(WheelFlameManager)
    WheelFlameManager() = default;
    WheelFlameManager(const WheelFlameManager&) = default;

    std::vector<Platform::Ref<Platform::ParticleSystem>> flameParticleSystems;
    Platform::Ref<Platform::Component> _carm;

    // The cached monitor, else the one of the player whose id the first kit car above carries.
    Platform::Component* carMoniter();

    void OnLateUpdate() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};

// Flames on a thrown rubber piece, sized by the piece.
class RubberPieceFlamesParticleSystem : public Platform::Component {
public:
    PLATFORM_CLONEABLE(RubberPieceFlamesParticleSystem)
    RubberPieceFlamesParticleSystem() = default;
    RubberPieceFlamesParticleSystem(const RubberPieceFlamesParticleSystem&) = default;

    float sizeFactor = 0.1f;

    // Rides on the piece at its centre; no particle grows past the piece's size × sizeFactor.
    void Init(Platform::Transform& rubberPiece);
};

// Lets a burning piece's fire shrink in steps and then removes it.
class RubberParticleFireFadeOff : public Platform::Component {
public:
    PLATFORM_CLONEABLE(RubberParticleFireFadeOff)
    RubberParticleFireFadeOff() = default;
    RubberParticleFireFadeOff(const RubberParticleFireFadeOff&) = default;

    Platform::Ref<Platform::ParticleSystem> thisParticleSystem;
    float fadeRateMax = 10.0f, fadeRateMin = 3.0f;
    float maxFireSize = 0.0f, sizeIncrement = 0.0f;

    void OnStart() override;

private:
    Platform::Routine FadeOff(float fadeRate);
    // Its own draws, so burning pieces never move the game's shared random sequence.
    Platform::Random m_random{17};
};

namespace WheelFlames {

inline constexpr const char* kWheelArchTemplate = "Factory/TyreFactory/WheelFlame/Flames_WheelArch";
inline constexpr const char* kRubberPieceTemplate = "Factory/TyreFactory/WheelFlame/Flames_RubberPiece";

// Registers the wheel-arch and burning-piece templates in the current engine (once).
void RegisterTemplates();

} // namespace WheelFlames
