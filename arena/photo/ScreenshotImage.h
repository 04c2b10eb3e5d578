#pragma once

namespace Platform {
class Texture;
class Texture2D;
}

// The pixel work of a screenshot, on whole images in memory (rows from the bottom), each image
// written back once. Blends are lerp (background, pixel, clamp01 (pixel alpha)) on all four
// channels.
namespace ScreenshotImage {

int GetIndex(int imageWidth, int x, int y);
// Every pixel of image onto background, image's (0, 0) at (offsetX, offsetY); pixels off the
// background are left out.
void BlendAt(Platform::Texture2D& background, const Platform::Texture& image, int offsetX, int offsetY);
void AddBottomLeftCorner(Platform::Texture2D& background, const Platform::Texture& image);
// The image's top-right pixel on the background's.
void AddTopRightCorner(Platform::Texture2D& background, const Platform::Texture& image);
// The scene capture's watermark sits in the bottom-right corner, the interface capture's in
// the bottom-left.
void AddWatermarkBottomRight(Platform::Texture2D& background, const Platform::Texture& watermark);
void AddWatermarkBottomLeft(Platform::Texture2D& background, const Platform::Texture& watermark);
// The interface over the scene: exactly opaque black interface pixels count as transparent.
void CombineUIandCamera(Platform::Texture2D& background, const Platform::Texture& image);

} // namespace ScreenshotImage
