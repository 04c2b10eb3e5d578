#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/math/Vec2.h"

// Plays a sprite sheet through the offset and scale of the "_Texture" property of its
// renderer's shared material: frames left to right in rows, framesPerSecond on scaled time,
// holding the frame while the material is fully transparent.
class SpriteSheetAnimation : public Platform::Component {
public:
    PLATFORM_CLONEABLE(SpriteSheetAnimation)
    SpriteSheetAnimation() = default;
    SpriteSheetAnimation(const SpriteSheetAnimation&) = default;

    static constexpr const char* kTextureProperty = "_Texture";

    float framesPerSecond = 30.0f;
    int columns = 4;
    int rows = 4;
    Platform::Vec2 uRange{0.0f, 1.0f};
    Platform::Vec2 vRange{0.0f, 1.0f};
    bool randomizeStart = true;
    int index = 0;

    // Shows the frame at index and moves on (nothing while the material is transparent).
    void Step();

    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Routine Play();
};
