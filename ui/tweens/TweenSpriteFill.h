#pragma once

#include "platform/ui/Tween.h"

namespace Platform::UI {
class Sprite;
}

// Moves the fill amount of the sprite on its object.
class TweenSpriteFill : public Platform::UI::Tween {
public:
    PLATFORM_CLONEABLE(TweenSpriteFill)
    TweenSpriteFill() = default;
    TweenSpriteFill(const TweenSpriteFill& other) : Tween(other), from(other.from), to(other.to) {}

    float from = 1.0f;
    float to = 1.0f;
    bool mCached = false;
    Platform::Ref<Platform::UI::Sprite> _UISprite;

    // The sprite's fill now (0 without a sprite).
    float Value();
    void SetValue(float fill);

    static TweenSpriteFill* Begin(Platform::SceneObject& object, float duration, float fill);

    void SetStartToCurrentValue() { from = Value(); }
    void SetEndToCurrentValue() { to = Value(); }

protected:
    void OnTweenUpdate(float factor, bool isFinished) override;

private:
    Platform::UI::Sprite* Target();
};
