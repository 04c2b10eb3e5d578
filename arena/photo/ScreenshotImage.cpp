/*
 * Lays one image over another pixel by pixel on the CPU. The public functions choose an offset and
 * a blending rule, and Combine does the work for all of them, changing the background in place.
 * Row 0 is the bottom row, so offset 0, 0 means the bottom left corner.
 */
#include "arena/photo/ScreenshotImage.h"

#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ScreenshotImage {
namespace {

std::uint8_t Mix(std::uint8_t from, std::uint8_t to, float t)
{
    float v = static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t;
    // Rounds to the nearest step instead of cutting off: 100 towards 200 at 128 / 255 is 150.2 and
    // gives 150.
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

Platform::Color32 Blend(Platform::Color32 background, Platform::Color32 pixel)
{
    float t = static_cast<float>(pixel.a) / 255.0f;
    // Alpha is mixed like the colours, so a pixel of alpha 128 over 255 leaves 191.
    return {Mix(background.r, pixel.r, t), Mix(background.g, pixel.g, t), Mix(background.b, pixel.b, t), Mix(background.a, pixel.a, t)};
}

template <class Rule>
void Combine(Platform::Texture2D& background, const Platform::Texture& image, int offsetX, int offsetY, Rule rule)
{
    std::vector<Platform::Color32> out = background.Pixels32();
    const std::vector<Platform::Color32>& in = image.Pixels32();
    int bw = background.Width(), bh = background.Height(), iw = image.Width(), ih = image.Height();
    for (int y = 0; y < ih; ++y)
        for (int x = 0; x < iw; ++x) {
            int tx = x + offsetX, ty = y + offsetY;
            // Parts that stick out are cropped. A watermark 2000 wide on a 1920 background gets
            // offset -80 when aligned right, and its first 80 columns are skipped.
            if (tx < 0 || ty < 0 || tx >= bw || ty >= bh) continue;
            Platform::Color32& target = out[static_cast<std::size_t>(GetIndex(bw, tx, ty))];
            target = rule(target, in[static_cast<std::size_t>(GetIndex(iw, x, y))]);
        }
    // Written back and applied once per image, after all pixels are done.
    background.SetPixels32(out);
    background.Apply();
}

} // namespace

int GetIndex(int imageWidth, int x, int y)
{
    return x + imageWidth * y;
}

void BlendAt(Platform::Texture2D& background, const Platform::Texture& image, int offsetX, int offsetY)
{
    Combine(background, image, offsetX, offsetY, Blend);
}

void AddBottomLeftCorner(Platform::Texture2D& background, const Platform::Texture& image)
{
    BlendAt(background, image, 0, 0);
}

void AddTopRightCorner(Platform::Texture2D& background, const Platform::Texture& image)
{
    BlendAt(background, image, background.Width() - image.Width(), background.Height() - image.Height());
}

void AddWatermarkBottomRight(Platform::Texture2D& background, const Platform::Texture& watermark)
{
    BlendAt(background, watermark, background.Width() - watermark.Width(), 0);
}

void AddWatermarkBottomLeft(Platform::Texture2D& background, const Platform::Texture& watermark)
{
    BlendAt(background, watermark, 0, 0);
}

void CombineUIandCamera(Platform::Texture2D& background, const Platform::Texture& image)
{
    Combine(background, image, 0, 0, [](Platform::Color32 scene, Platform::Color32 ui) {
        // Opaque pure black counts as empty interface, so the scene shows through; black meant to
        // be seen must differ slightly, as 1, 0, 0 does.
        if (ui.r == 0 && ui.g == 0 && ui.b == 0 && ui.a == 255) return scene;
        return Blend(scene, ui);
    });
}

} // namespace ScreenshotImage
