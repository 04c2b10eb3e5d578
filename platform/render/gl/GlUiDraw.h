#pragma once

#include "platform/math/Mat4.h"
#include "platform/math/Vec4.h"
#include "platform/render/gl/GlResources.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform {

class Camera;
class GlProgram;
class GlyphAtlas;
class Texture;
namespace UI {
class Label;
class Panel;
class Sprite;
class TextureWidget;
class Widget;
} // namespace UI

// The UI widgets a camera sees (by layer), after its 3D content: sprites from atlases, textures
// and labels in real glyphs, ordered by panel depth then widget depth, with each panel's alpha
// and soft clipping.
class GlUiDraw {
public:
    GlUiDraw(GlResources& resources, GlProgram& scene);
    ~GlUiDraw();

    void Draw(const Camera& camera);

private:
    struct Item {
        const Texture* texture = nullptr;
        std::size_t first = 0, count = 0;
        const UI::Panel* clip = nullptr;
    };

    void AddSprite(const UI::Sprite& sprite);
    void AddTexture(const UI::TextureWidget& widget);
    void AddLabel(const Camera& camera, const UI::Label& label);
    // A quad from local corners (lower left, upper right) with its UV rectangle.
    void Quad(const Mat4& toWorld, const Vec2& lo, const Vec2& hi, const Vec2& uvLo, const Vec2& uvHi, const Color& color);
    void Finish(const Texture* texture, std::size_t first, const UI::Widget& widget);

    GlResources& m_resources;
    GlProgram& m_scene;
    GlGeometry m_stream;
    std::vector<GlVertex> m_vertices;
    std::vector<std::uint32_t> m_indices;
    std::vector<Item> m_items;
    std::unique_ptr<GlyphAtlas> m_glyphs;
    bool m_triedFont = false;
};

} // namespace Platform
