/*
 * Holds an atlas reference and a sprite name and looks the sprite data up on demand, while the
 * setters mark the widget changed.
 */
#include "platform/ui/Sprite.h"

#include "platform/engine/CloneMap.h"
#include "platform/math/Scalar.h"
#include "platform/ui/Atlas.h"

namespace Platform::UI {

void Sprite::SetAtlas(Atlas* atlas)
{
    m_atlas = Ref<Atlas>(atlas);
    MarkAsChanged();
}

void Sprite::SetSpriteName(std::string name)
{
    if (name == m_spriteName) return;
    m_spriteName = std::move(name);
    MarkAsChanged();
}

const SpriteData* Sprite::GetAtlasSprite() const
{
    Atlas* atlas = m_atlas.Get();
    return atlas ? atlas->GetSprite(m_spriteName) : nullptr;
}

void Sprite::SetFillAmount(float amount)
{
    // Clamping comes before comparing, so 1.5 on a full sprite counts as no change.
    float v = Clamp01(amount);
    if (v == m_fillAmount) return;
    m_fillAmount = v;
    MarkAsChanged();
}

void Sprite::MakePixelPerfect()
{
    Widget::MakePixelPerfect();
    // Sliced and tiled sprites keep the size the base call left. For the others, padding 2, width
    // 60 and padding 2 give 64.
    if (type == SpriteType::Sliced || type == SpriteType::Tiled) return;
    if (const SpriteData* s = GetAtlasSprite())
        SetDimensions(s->paddingLeft + s->width + s->paddingRight, s->paddingBottom + s->height + s->paddingTop);
}

void Sprite::RemapReferences(const CloneMap& map)
{
    Widget::RemapReferences(map);
    m_atlas = map.Remap(m_atlas);
}

} // namespace Platform::UI
