#pragma once

#include "platform/animation/AnimatedProperty.h"
#include "platform/math/Vec2.h"
#include "platform/render/Renderer.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Platform {
class Texture;
}

// One frame of a crowd sheet: the atlas it is cut from, its four corners in metres around the
// member's feet (the member's own left and up axes) and their texture coordinates.
struct CrowdSprite {
    std::string name;
    std::shared_ptr<Platform::Texture> texture;
    std::array<Platform::Vec2, 4> corners{};
    std::array<Platform::Vec2, 4> uvs{};

    // A width × height quad standing on its base: lower left, lower right, upper left, upper
    // right, cut from the atlas cell at uvMin..uvMax.
    static std::shared_ptr<const CrowdSprite> Quad(std::string name, std::shared_ptr<Platform::Texture> texture,
                                                   float width, float height, Platform::Vec2 uvMin, Platform::Vec2 uvMax);
};

// Draws one crowd member's current frame, a flat sprite facing along the member's forward
// axis. Its animation clips pick the frame through the animated value "Frame".
class CrowdSpriteRenderer : public Platform::Renderer, public Platform::AnimatedProperty {
public:
    PLATFORM_CLONEABLE(CrowdSpriteRenderer)
    CrowdSpriteRenderer() = default;
    CrowdSpriteRenderer(const CrowdSpriteRenderer&) = default;

    std::vector<std::shared_ptr<const CrowdSprite>> frames;
    int frame = 0;

    // The frame shown now; none without frames.
    const CrowdSprite* Sprite() const;
    bool SetAnimatedFloat(std::string_view property, float value) override;
    Platform::Bounds WorldBounds() const override;
};
