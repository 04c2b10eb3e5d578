#pragma once

#include "platform/math/Rect.h"
#include "platform/ui/Widget.h"

#include <memory>

namespace Platform {
class Texture;
}

namespace Platform::UI {

// A widget showing a whole texture (or the part given by its UV rectangle).
class TextureWidget : public Widget {
public:
    PLATFORM_CLONEABLE(TextureWidget)
    TextureWidget() = default;
    TextureWidget(const TextureWidget&) = default;

    std::shared_ptr<Texture> MainTexture() const { return m_texture; }
    void SetMainTexture(std::shared_ptr<Texture> texture);
    Rect UVRect() const { return m_uvRect; }
    void SetUVRect(const Rect& rect);

    // Takes the texture's pixel size (scaled by the UV rectangle).
    void MakePixelPerfect() override;

private:
    std::shared_ptr<Texture> m_texture;
    Rect m_uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

} // namespace Platform::UI
