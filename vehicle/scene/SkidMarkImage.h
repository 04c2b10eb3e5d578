#pragma once

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vec3.h"
#include "platform/render/Png.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform {
class Mesh;
}

namespace Ruvex {

// How a top-down picture of skid marks is drawn: x to the right, z up the image.
struct SkidMarkImageOptions {
    // The world area shown (x, z); when unset, everything drawn plus `margin` around it.
    std::optional<Platform::Rect> area;
    float margin = 4.0f;
    float pixelsPerMetre = 16.0f;
    // The longest side in pixels; the scale shrinks to fit.
    int maxPixels = 2048;
    Platform::Color ground{0.58f, 0.58f, 0.58f, 1.0f};
    // Marks take the mesh's opacity: a normal tyre's (red 1) and a blown tyre's (red 0).
    Platform::Color mark{0.03f, 0.03f, 0.03f, 1.0f};
    Platform::Color blownMark{0.35f, 0.08f, 0.03f, 1.0f};
    // Optionally the car's path as a thin line, and where it stopped as a dot.
    std::vector<Platform::Vec3> path;
    Platform::Color pathColor{0.1f, 0.35f, 0.9f, 1.0f};
};

// The marks meshes of every skid-mark component in the loaded scenes.
std::vector<std::shared_ptr<const Platform::Mesh>> CollectSkidMarkMeshes();

// Rasterises the marks meshes (world coordinates) seen from above, orthographically.
Platform::PngImage RasteriseSkidMarks(const std::vector<std::shared_ptr<const Platform::Mesh>>& meshes,
                                      const SkidMarkImageOptions& options = {});

// Writes the picture as a PNG file at path; false, with a log line, when it cannot.
bool WriteSkidMarkImage(const std::string& path, const std::vector<std::shared_ptr<const Platform::Mesh>>& meshes,
                        const SkidMarkImageOptions& options = {});
// The same for the marks of every skid-mark component in the loaded scenes.
bool WriteSkidMarkImage(const std::string& path, const SkidMarkImageOptions& options = {});

} // namespace Ruvex
