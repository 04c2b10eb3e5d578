/*
 * Stores texture pixels on the CPU and moves them to and from PNG bytes, colour arrays and render
 * targets. A fill may stay pending as a single colour until code needs the pixel array, so array
 * access goes through helpers that either write the pending colour or drop it. Changes to pixels
 * also touch the stamp, which tells a renderer that its uploaded copy is stale. Rows are stored
 * from the bottom, so the PNG paths flip them.
 */
#include "platform/render/Texture.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/Png.h"
#include "platform/render/RenderTexture.h"

#include <algorithm>
#include <cmath>

namespace Platform {
namespace {

struct FillCount {
    std::uint64_t pixels = 0;
};

// Called where the array is really filled, so a deferred fill that gets replaced before it is
// written never counts.
void CountFilled(std::size_t pixels) { PerEngine<FillCount>().pixels += pixels; }

} // namespace

Vec2 Texture::TexelSize() const
{
    return {m_width > 0 ? 1.0f / m_width : 0.0f, m_height > 0 ? 1.0f / m_height : 0.0f};
}

Color32 Texture::GetPixel32(int x, int y) const
{
    if (m_width <= 0 || m_height <= 0) return Color32(0, 0, 0, 0);
    x = std::clamp(x, 0, m_width - 1);
    y = std::clamp(y, 0, m_height - 1);
    // A pending fill answers for every pixel, so a single read does not force the whole array to
    // be written.
    if (m_deferredFill) return *m_deferredFill;
    return m_pixels[std::size_t(y) * std::size_t(m_width) + std::size_t(x)];
}

std::vector<std::uint8_t> Texture::EncodeToPNG() const
{
    if (m_width <= 0 || m_height <= 0) {
        Log::Error("[Texture] Cannot encode an empty texture '" + name + "'");
        return {};
    }
    // The loop below reads m_pixels directly and would otherwise see the colours from before a
    // pending clear.
    WriteDeferredFill();
    int channels = m_hasAlpha ? 4 : 3;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(std::size_t(m_width) * std::size_t(m_height) * std::size_t(channels));
    // PNG rows run from the top: with a height of 3, stored rows 2, 1, 0 are written in that
    // order.
    for (int y = m_height - 1; y >= 0; --y) {
        for (int x = 0; x < m_width; ++x) {
            const Color32& c = m_pixels[std::size_t(y) * std::size_t(m_width) + std::size_t(x)];
            bytes.push_back(c.r);
            bytes.push_back(c.g);
            bytes.push_back(c.b);
            if (channels == 4) bytes.push_back(c.a);
        }
    }
    return Png::Encode(m_width, m_height, channels, bytes);
}

// Negative sizes become 0. The pending fill is dropped because it belongs to the old pixels and
// would later overwrite the new ones.
void Texture::Allocate(int width, int height, Color32 fill)
{
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    m_deferredFill.reset();
    m_pixels.assign(std::size_t(m_width) * std::size_t(m_height), fill);
    CountFilled(m_pixels.size());
    m_stamp.Touch();
}

// Repeated clears with no pixel access between them just replace the colour, so at most one fill
// is paid for.
void Texture::DeferFill(Color32 colour)
{
    m_deferredFill = colour;
    m_stamp.Touch();
}

// Requires a pending fill, which WriteDeferredFill checks. The stamp is left alone because
// DeferFill already touched it.
void Texture::FillNow() const
{
    std::fill(m_pixels.begin(), m_pixels.end(), *m_deferredFill);
    CountFilled(m_pixels.size());
    m_deferredFill.reset();
}

std::uint64_t Texture::PixelsFilled() { return PerEngine<FillCount>().pixels; }

bool Texture::WritePixels(std::span<const Color32> pixels)
{
    // Checked before PixelsToReplace, which would throw away a pending fill even though the write
    // is refused.
    if (pixels.size() != m_pixels.size()) return false;
    std::copy(pixels.begin(), pixels.end(), PixelsToReplace().begin());
    m_stamp.Touch();
    return true;
}

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : m_format(format), m_mipChain(mipChain)
{
    // New textures start grey and half transparent, so unset pixels are easy to spot.
    Allocate(width, height, Color32(205, 205, 205, 128));
    SetHasAlpha(format != TextureFormat::RGB24);
}

void Texture2D::SetPixel(int x, int y, const Color& color) { SetPixel32(x, y, Color32::FromColor(color)); }

void Texture2D::SetPixel32(int x, int y, Color32 color)
{
    if (!InBounds(x, y)) return;
    // A texture without alpha stores 255 whatever the caller passes, so its written pixels read
    // back opaque.
    if (!HasAlpha()) color.a = 255;
    PixelsToChange()[std::size_t(y) * std::size_t(m_width) + std::size_t(x)] = color;
    m_stamp.Touch();
}

bool Texture2D::SetPixels32(std::span<const Color32> pixels)
{
    if (pixels.size() != Pixels32().size()) {
        Log::Error("[Texture2D] SetPixels32 got " + std::to_string(pixels.size()) + " pixels for a " +
                   std::to_string(m_width) + "x" + std::to_string(m_height) + " texture");
        return false;
    }
    std::vector<Color32>& into = PixelsToReplace();
    std::copy(pixels.begin(), pixels.end(), into.begin());
    if (!HasAlpha())
        for (Color32& c : into) c.a = 255;
    m_stamp.Touch();
    return true;
}

bool Texture2D::SetPixels(int x, int y, int width, int height, std::span<const Color> pixels)
{
    // The whole block must fit, as nothing is clipped: on a texture 4 wide, x = 2 with width = 3
    // ends at 5 and is refused before any pixel changes.
    if (width < 0 || height < 0 || pixels.size() != std::size_t(width) * std::size_t(height) || x < 0 || y < 0 ||
        x + width > m_width || y + height > m_height) {
        Log::Error("[Texture2D] SetPixels block does not fit the texture");
        return false;
    }
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i)
            SetPixel(x + i, y + j, pixels[std::size_t(j) * std::size_t(width) + std::size_t(i)]);
    return true;
}

std::vector<Color> Texture2D::GetPixels() const
{
    std::vector<Color> out;
    out.reserve(Pixels32().size());
    for (const Color32& c : Pixels32()) out.push_back(c.ToColor());
    return out;
}

void Texture2D::Apply(bool, bool makeNoLongerReadable)
{
    ++m_applies;
    m_stamp.Touch();
    if (makeNoLongerReadable) m_readable = false;
}

bool Texture2D::Resize(int width, int height)
{
    if (width <= 0 || height <= 0) return false;
    Allocate(width, height, Color32(205, 205, 205, 128));
    return true;
}

bool Texture2D::ReadPixels(const Rect& source, int destX, int destY)
{
    const RenderTexture* from = RenderTexture::Active();
    if (!from) from = &RenderTexture::Screen();
    // Floor keeps negative origins moving down: -0.5 becomes -1, where a plain cast would give 0.
    int sx = static_cast<int>(std::floor(source.x)), sy = static_cast<int>(std::floor(source.y));
    int w = static_cast<int>(source.width), h = static_cast<int>(source.height);
    if (w <= 0 || h <= 0 || from->Width() <= 0) return false;
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            int px = sx + i, py = sy + j;
            // Pixels outside the source are skipped and their destinations keep their old colour;
            // SetPixel32 likewise ignores destinations outside this texture.
            if (px < 0 || py < 0 || px >= from->Width() || py >= from->Height()) continue;
            SetPixel32(destX + i, destY + j, from->GetPixel32(px, py));
        }
    }
    return true;
}

bool Texture2D::LoadImage(std::span<const std::uint8_t> bytes)
{
    auto image = Png::Decode(bytes);
    // Decoding comes before Allocate, so a failure leaves size and pixels as they were.
    if (!image) return false;
    Allocate(image->width, image->height, Color32());
    std::vector<Color32>& pixels = PixelsToReplace();
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            // Decoded rows start at the top: for height 3, y = 0 reads image row 2. The pixel
            // index is multiplied by 4 to get a byte offset.
            const std::uint8_t* p = image->rgba.data() + (std::size_t(image->height - 1 - y) * std::size_t(image->width) + std::size_t(x)) * 4;
            pixels[std::size_t(y) * std::size_t(m_width) + std::size_t(x)] = Color32(p[0], p[1], p[2], p[3]);
        }
    }
    // The format becomes RGBA whatever it was before, so alpha from the file is kept and later
    // writes are no longer forced opaque.
    SetHasAlpha(true);
    m_format = TextureFormat::RGBA32;
    return true;
}

} // namespace Platform
