#pragma once

#include "platform/engine/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vec2.h"

#include <memory>
#include <string>

namespace Platform {
class Texture;
}

namespace Platform::UI {

// Placement of an element of the second UI inside its parent's rectangle: anchors as fractions
// of the parent (min lower left, max upper right) and offsets in units from them.
class RectPlacement : public Component {
public:
    PLATFORM_CLONEABLE(RectPlacement)
    RectPlacement() = default;
    RectPlacement(const RectPlacement&) = default;

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 offsetMin{-50.0f, -50.0f};
    Vec2 offsetMax{50.0f, 50.0f};

    // The rectangle (lower left, upper right) inside a parent rectangle of the given size whose
    // lower left is at the origin.
    void RectIn(const Vec2& parentSize, Vec2& lowerLeft, Vec2& upperRight) const;
    Vec2 SizeIn(const Vec2& parentSize) const;
};

// Text of the second UI.
class TextBlock : public Component {
public:
    PLATFORM_CLONEABLE(TextBlock)
    TextBlock() = default;
    TextBlock(const TextBlock&) = default;

    std::string text;
    Color color = Color::White();
    int fontSize = 14;
};

// A picture of the second UI: a texture (or a sprite by name), tinted, optionally filled.
class Image : public Component {
public:
    PLATFORM_CLONEABLE(Image)
    Image() = default;
    Image(const Image&) = default;

    std::shared_ptr<Texture> texture;
    std::string spriteName;
    Color color = Color::White();
    float fillAmount = 1.0f;
};

// Layout of the second UI: a rebuild is only counted here (nothing is laid out headless).
class LayoutRebuilder {
public:
    static void ForceRebuildLayoutImmediate(Component& root);
    static int RebuildCount();
};

} // namespace Platform::UI
