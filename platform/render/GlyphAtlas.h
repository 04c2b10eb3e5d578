#pragma once

#include "platform/math/Vec2.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace Platform {

class Texture2D;

// Glyphs of one TrueType font rasterised by FreeType into a shared white-with-coverage texture,
// at whatever pixel sizes are asked for. Full atlases start over (glyphs are re-rasterised).
class GlyphAtlas {
public:
    struct Glyph {
        Vec2 uvMin, uvMax; // in the atlas texture, v from the bottom
        Vec2 offset;       // pen position to the glyph's lower-left corner, pixels (y up)
        Vec2 size;         // pixels
        float advance = 0.0f;
    };

    // Null with an error line when the font file cannot be read.
    static std::unique_ptr<GlyphAtlas> Load(const std::string& path);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // The glyph of a code point at a pixel size (rasterised on first use). Null when the atlas
    // had to start over during this call; ask again.
    const Glyph* Get(char32_t codePoint, int pixelSize);
    // Line height and ascent at a pixel size.
    float LineHeight(int pixelSize);
    float Ascent(int pixelSize);
    const std::shared_ptr<Texture2D>& Texture() const { return m_texture; }
    // How often the atlas started over; callers drop glyphs they hold when it changes.
    int Generation() const { return m_generation; }

private:
    GlyphAtlas() = default;
    bool SetSize(int pixelSize);

    struct Face;
    std::unique_ptr<Face> m_face;
    std::shared_ptr<Texture2D> m_texture;
    std::map<std::pair<char32_t, int>, Glyph> m_glyphs;
    int m_penX = 1, m_penY = 1, m_rowHeight = 0;
    int m_generation = 0;
    int m_currentSize = 0;
};

} // namespace Platform
