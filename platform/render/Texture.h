#pragma once

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vec2.h"
#include "platform/render/RenderStamp.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Platform {

enum class TextureFormat { RGBA32, RGB24, ARGB32, Alpha8 };
enum class TextureWrap { Repeat, Clamp };
enum class TextureFilter { Point, Bilinear, Trilinear };

// Pixels of a texture, held whatever the format: 8-bit RGBA, rows from the bottom (y = 0 is the
// lowest row), as the engine's pixel calls count them.
class Texture {
public:
    virtual ~Texture() = default;

    std::string name;
    TextureWrap wrapMode = TextureWrap::Repeat;
    TextureFilter filterMode = TextureFilter::Bilinear;
    int anisoLevel = 1;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    Vec2 TexelSize() const;

    Color32 GetPixel32(int x, int y) const; // clamped to the edges
    Color GetPixel(int x, int y) const { return GetPixel32(x, y).ToColor(); }
    const std::vector<Color32>& Pixels32() const
    {
        WriteDeferredFill();
        return m_pixels;
    }

    // The image as PNG bytes: RGBA, or RGB when the format has no alpha. Rows are written
    // from the top, as image files expect.
    std::vector<std::uint8_t> EncodeToPNG() const;

    // Identity and change count for renderers that keep uploaded copies.
    const RenderStamp& Stamp() const { return m_stamp; }
    // Replaces every pixel at once (rows from the bottom); for a renderer writing back what it
    // drew. The count must match the size.
    bool WritePixels(std::span<const Color32> pixels);

    // Pixels the current engine's textures have filled in one colour (clears and allocations)
    // since it started: a headless render that fills targets nobody reads shows here.
    static std::uint64_t PixelsFilled();

protected:
    Texture() = default;
    void Allocate(int width, int height, Color32 fill);
    // Every pixel becomes `colour`, written only when something reads or changes single
    // pixels: headless, cameras clear screen-sized targets every frame that nobody may read.
    void DeferFill(Color32 colour);
    // Writes a deferred fill.
    void WriteDeferredFill() const
    {
        if (m_deferredFill) FillNow();
    }
    // The pixels to change some of (a deferred fill written first), or to replace all of (a
    // deferred fill dropped).
    std::vector<Color32>& PixelsToChange()
    {
        WriteDeferredFill();
        return m_pixels;
    }
    std::vector<Color32>& PixelsToReplace()
    {
        m_deferredFill.reset();
        return m_pixels;
    }
    bool HasAlpha() const { return m_hasAlpha; }
    void SetHasAlpha(bool hasAlpha) { m_hasAlpha = hasAlpha; }

    int m_width = 0;
    int m_height = 0;
    RenderStamp m_stamp;

private:
    void FillNow() const;

    // Mutable for the deferred fill, which reading pixels completes.
    mutable std::vector<Color32> m_pixels;
    mutable std::optional<Color32> m_deferredFill;
    bool m_hasAlpha = true;
};

class RenderTexture;

// A texture the game writes: set pixels, then Apply to upload (counted, nothing else here).
class Texture2D : public Texture {
public:
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = false);

    TextureFormat Format() const { return m_format; }
    bool MipChain() const { return m_mipChain; }

    void SetPixel(int x, int y, const Color& color);
    void SetPixel32(int x, int y, Color32 color);
    // A block of pixels, rows from the bottom; the count must match.
    bool SetPixels32(std::span<const Color32> pixels);
    bool SetPixels(int x, int y, int width, int height, std::span<const Color> pixels);
    std::vector<Color> GetPixels() const;
    void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
    int ApplyCount() const { return m_applies; }
    bool IsReadable() const { return m_readable; }
    void Compress(bool highQuality) { (void)highQuality; m_compressed = true; }
    bool IsCompressed() const { return m_compressed; }
    bool Resize(int width, int height);

    // Copies a rectangle of the active render texture (or the screen image when none is
    // active) to (destX, destY). Returns false when nothing could be read.
    bool ReadPixels(const Rect& source, int destX, int destY);

    // Replaces size and pixels from PNG bytes; false (pixels kept) when they cannot be read.
    bool LoadImage(std::span<const std::uint8_t> bytes);

private:
    bool InBounds(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

    TextureFormat m_format;
    bool m_mipChain;
    bool m_readable = true;
    bool m_compressed = false;
    int m_applies = 0;
};

} // namespace Platform
