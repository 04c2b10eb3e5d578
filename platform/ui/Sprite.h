#pragma once

#include "platform/ui/Atlas.h"
#include "platform/ui/Widget.h"

#include <string>

namespace Platform::UI {

enum class SpriteType { Simple, Sliced, Tiled, Filled };
enum class SpriteFillDirection { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// A widget showing one sprite of an atlas (or of whatever a reference atlas forwards to).
class Sprite : public Widget {
public:
    PLATFORM_CLONEABLE(Sprite)
    Sprite() = default;
    Sprite(const Sprite&) = default;

    SpriteType type = SpriteType::Simple;
    SpriteFillDirection fillDirection = SpriteFillDirection::Radial360;
    bool invert = false;

    Atlas* GetAtlas() const { return m_atlas.Get(); }
    void SetAtlas(Atlas* atlas);
    const std::string& SpriteName() const { return m_spriteName; }
    void SetSpriteName(std::string name);
    // The sprite's data in the atlas as it resolves now; null when missing.
    const SpriteData* GetAtlasSprite() const;

    float FillAmount() const { return m_fillAmount; }
    void SetFillAmount(float amount);

    // Takes the sprite's size with its padding (simple and filled sprites).
    void MakePixelPerfect() override;

    void RemapReferences(const CloneMap& map) override;

private:
    Ref<Atlas> m_atlas;
    std::string m_spriteName;
    float m_fillAmount = 1.0f;
};

} // namespace Platform::UI
