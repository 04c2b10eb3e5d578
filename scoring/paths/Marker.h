#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/math/Color.h"
#include "platform/math/Curve.h"
#include "platform/math/Vec3.h"

#include <memory>
#include <vector>

namespace Platform {
class Material;
class MeshRenderer;
class Texture;
}

// Colours and timings of the markers of one kind (move signs, range areas, paths).
struct MarkerSettings {
    float TweenColorDuration = 0.5f;
    Platform::Color PreviewColor{1, 1, 1, 0.15f};
    Platform::Color DefaultColor{1, 1, 1, 0.5f};
    Platform::Color RewardColor{0.75f, 1, 0, 0.5f};
    float PulseDuration = 1.0f;
    Platform::Curve PulseAnimationCurve = Platform::Curve::EaseInOut(0, 0, 1, 1);
    float PunchDuration = 0.5f;
    Platform::Vec3 PunchScale{1.2f, 1.2f, 1.2f};
    Platform::Curve PunchAnimationCurve = Platform::Curve::EaseInOut(0, 0, 1, 1);
};

// A sign on the arena floor or in the air. It owns a copy of its renderer's material and
// changes only its colour ("_Color") and, for count markers, its texture ("_Texture"); it can
// scale its object. Timed changes run as routines along a curve; a newer change of the same kind
// replaces the running one and starts from where that one got to.
class Marker : public Platform::Component {
public:
    PLATFORM_CLONEABLE(Marker)
    Marker();
    Marker(const Marker& other);

    Platform::Ref<Platform::MeshRenderer> MeshRenderer;
    float heightOffset = 0.01f;
    std::shared_ptr<Platform::Material> material;
    Platform::Color colorBuffer{0, 0, 0, 0};
    bool LoopColorAnimation = false, LoopScaleAnimation = false;
    std::vector<std::shared_ptr<Platform::Texture>> CountTexures; // entry k shows the number k

    const Platform::Curve& EaseInOut() const { return _animationCurveEaseInOut; }

    void SetColor(float alpha);
    void SetColor(const Platform::Color& color);
    void SetColor(float delay, float duration, float alpha);
    void SetColor(const Platform::Curve& animationCurve, float delay, float duration, float alpha, bool loop);
    void SetColor(float delay, float duration, const Platform::Color& color);
    void SetColor(const Platform::Curve& animationCurve, float delay, float duration, const Platform::Color& color,
                  bool loop);
    void SetScale(const Platform::Curve& animationCurve, const Platform::Vec3& scale, float delay, float duration,
                  bool loop);
    void SetCount(int count);
    void StopSetColorRoutine();
    void GetMaterial();
    // The material's colour now (clear when there is no material).
    Platform::Color CurrentColor() const;
    bool ColorRoutineRunning() const { return _colorAnimationRoutine.IsRunning(); }
    bool ScaleRoutineRunning() const { return _scaleAnimationRoutine.IsRunning(); }

    void OnCreate() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::CloneMap& map) override;

protected:
    // Where a marker kind places itself at creation (the floor height by default).
    virtual void PlaceAtCreation();

private:
    void WriteColor(const Platform::Color& color);
    Platform::Routine ColorRoutine(Platform::Color target, Platform::Curve curve, float delay, float duration, bool loop);
    Platform::Routine ScaleRoutine(Platform::Vec3 factor, Platform::Curve curve, float delay, float duration, bool loop);

    Platform::RoutineHandle _colorAnimationRoutine, _scaleAnimationRoutine;
    Platform::Curve _animationCurveEaseInOut;
};

// Flips a marker's texture through its frames at a fixed rate while PlayAnimation is set.
class MarkerTextureAnimation : public Platform::Component {
public:
    PLATFORM_CLONEABLE(MarkerTextureAnimation)
    MarkerTextureAnimation() = default;
    MarkerTextureAnimation(const MarkerTextureAnimation& other);

    bool PlayAnimation = false;
    float FramesPerSecond = 30.0f;
    std::vector<std::shared_ptr<Platform::Texture>> Textures;
    float showNextFrameTime = 0.0f;
    int index = 0;
    std::shared_ptr<Platform::Material> Material;

    void Play() { PlayAnimation = true; }
    void Stop() { PlayAnimation = false; }

    void OnCreate() override;
    void OnUpdate() override;
};
