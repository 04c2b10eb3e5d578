/*
 * Rasterises glyphs with FreeType on first request and packs them in rows, from the bottom up,
 * into one square texture. Get looks in the map first, then renders the glyph, finds room at the
 * pen position and stores its texture coordinates and metrics. When no room is left, everything is
 * dropped and the generation goes up, so callers must discard the glyphs they hold.
 */
#include "platform/render/GlyphAtlas.h"

#include "platform/engine/Log.h"
#include "platform/render/Texture.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <vector>

namespace Platform {
namespace {
constexpr int kAtlasSize = 1024;
} // namespace

struct GlyphAtlas::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // The face goes before the library it belongs to. The null checks cover a Load that stopped
    // partway.
    ~Face()
    {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

std::unique_ptr<GlyphAtlas> GlyphAtlas::Load(const std::string& path)
{
    std::unique_ptr<GlyphAtlas> atlas(new GlyphAtlas());
    atlas->m_face = std::make_unique<Face>();
    if (FT_Init_FreeType(&atlas->m_face->library) != 0) {
        Log::Error("[GlyphAtlas] FreeType could not start");
        return nullptr;
    }
    if (FT_New_Face(atlas->m_face->library, path.c_str(), 0, &atlas->m_face->face) != 0) {
        Log::Error("[GlyphAtlas] Cannot read the font '" + path + "'");
        return nullptr;
    }
    atlas->m_texture = std::make_shared<Texture2D>(kAtlasSize, kAtlasSize, TextureFormat::RGBA32);
    atlas->m_texture->name = "GlyphAtlas";
    atlas->m_texture->wrapMode = TextureWrap::Clamp;
    // Clear pixels are white with zero alpha, so filtering at a glyph's edge blends coverage only
    // and brings in no dark fringe.
    std::vector<Color32> clear(std::size_t(kAtlasSize) * kAtlasSize, Color32(255, 255, 255, 0));
    atlas->m_texture->SetPixels32(clear);
    return atlas;
}

// Defined here because unique_ptr needs the complete Face type to delete it.
GlyphAtlas::~GlyphAtlas() = default;

bool GlyphAtlas::SetSize(int pixelSize)
{
    // The size is state on the FreeType face, shared by glyph loading and the metrics calls, so
    // each of them sets it first.
    if (pixelSize == m_currentSize) return true;
    if (FT_Set_Pixel_Sizes(m_face->face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
    m_currentSize = pixelSize;
    return true;
}

float GlyphAtlas::LineHeight(int pixelSize)
{
    if (!SetSize(pixelSize)) return static_cast<float>(pixelSize);
    // FreeType gives metrics in 1/64 pixel: 1216 means 19 pixels.
    return static_cast<float>(m_face->face->size->metrics.height) / 64.0f;
}

float GlyphAtlas::Ascent(int pixelSize)
{
    if (!SetSize(pixelSize)) return static_cast<float>(pixelSize);
    return static_cast<float>(m_face->face->size->metrics.ascender) / 64.0f;
}

const GlyphAtlas::Glyph* GlyphAtlas::Get(char32_t codePoint, int pixelSize)
{
    // Limited before the key is made, so sizes 300 and 256 share one entry.
    pixelSize = pixelSize < 1 ? 1 : (pixelSize > 256 ? 256 : pixelSize);
    auto key = std::make_pair(codePoint, pixelSize);
    // Map entries do not move when others are added, so the pointer holds until the atlas starts
    // over.
    if (auto it = m_glyphs.find(key); it != m_glyphs.end()) return &it->second;
    if (!SetSize(pixelSize)) return nullptr;
    FT_Face face = m_face->face;
    if (FT_Load_Char(face, codePoint, FT_LOAD_RENDER) != 0 && FT_Load_Char(face, '?', FT_LOAD_RENDER) != 0) return nullptr;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
    // Leaves a one pixel gap between glyphs. At pen x 1000, a glyph 30 wide would reach 1031, so
    // it starts a new row above the tallest glyph of this one.
    if (m_penX + w + 1 > kAtlasSize) {
        m_penX = 1;
        m_penY += m_rowHeight + 1;
        m_rowHeight = 0;
    }
    if (m_penY + h + 1 > kAtlasSize) {
        // Full: start over with only what is asked for from now on.
        m_glyphs.clear();
        m_penX = m_penY = 1;
        m_rowHeight = 0;
        ++m_generation;
        std::vector<Color32> clear(std::size_t(kAtlasSize) * kAtlasSize, Color32(255, 255, 255, 0));
        m_texture->SetPixels32(clear);
        return nullptr;
    }
    // Bitmap rows run from the top; the texture's from the bottom.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t coverage = bitmap.buffer[y * bitmap.pitch + x];
            // In a glyph 10 rows high, bitmap row 0 lands at m_penY + 9.
            m_texture->SetPixel32(m_penX + x, m_penY + (h - 1 - y), Color32(255, 255, 255, coverage));
        }
    Glyph glyph;
    float inv = 1.0f / kAtlasSize;
    glyph.uvMin = Vec2(m_penX * inv, m_penY * inv);
    glyph.uvMax = Vec2((m_penX + w) * inv, (m_penY + h) * inv);
    // bitmap_top is measured up from the baseline to the top row. A top of 12 and a height of 16
    // give -4, a glyph reaching below the baseline.
    glyph.offset = Vec2(static_cast<float>(face->glyph->bitmap_left), static_cast<float>(face->glyph->bitmap_top - h));
    glyph.size = Vec2(static_cast<float>(w), static_cast<float>(h));
    glyph.advance = static_cast<float>(face->glyph->advance.x) / 64.0f;
    m_penX += w + 1;
    m_rowHeight = std::max(m_rowHeight, h);
    return &m_glyphs.emplace(key, glyph).first->second;
}

} // namespace Platform
