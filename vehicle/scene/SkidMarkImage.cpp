/*
 * Draws skid-mark meshes from above and saves the picture as a PNG. The meshes are first reduced
 * to drawable triangles, which with the optional path fix the world area and scale when no area is
 * given. A canvas filled with the ground colour then takes the triangles and, over them, the path.
 * The result is converted to opaque 8-bit RGBA and encoded. World x runs right and world z runs
 * up, so the y of the points plays no part.
 */
#include "vehicle/scene/SkidMarkImage.h"

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/math/Scalar.h"
#include "platform/render/Mesh.h"
#include "vehicle/scene/WheelSkidmark.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

namespace Ruvex {

using Platform::Color;
using Platform::Vec3;

std::vector<std::shared_ptr<const Platform::Mesh>> CollectSkidMarkMeshes()
{
    std::vector<std::shared_ptr<const Platform::Mesh>> meshes;
    // A component without an active mesh adds nothing. The shared pointers keep the collected
    // meshes alive while they are drawn.
    for (RUVEXWheelSkidmark* marks : Platform::SceneObject::FindObjectsOfType<RUVEXWheelSkidmark>(true))
        if (std::shared_ptr<Platform::Mesh> mesh = marks->ActiveMesh()) meshes.push_back(mesh);
    return meshes;
}

namespace {

// Pixel coordinates come from world points that can lie far off the canvas: clamp in float
// first, since converting an out-of-range float to int is undefined.
int ClampToInt(float v, int lo, int hi)
{
    if (!(v >= static_cast<float>(lo))) return lo;  // NaN too
    if (v >= static_cast<float>(hi)) return hi;
    return static_cast<int>(v);
}

// One visible triangle of a marks mesh.
struct Triangle {
    Vec3 p[3];
    Color c[3];
};

// Flattens the meshes into triangles that own their corners, so later steps need no index checks.
// A triangle is dropped if an index is out of range, if x or z is not finite, or if all three
// corners are fully transparent.
std::vector<Triangle> VisibleTriangles(const std::vector<std::shared_ptr<const Platform::Mesh>>& meshes)
{
    std::vector<Triangle> out;
    for (const auto& mesh : meshes) {
        if (!mesh) continue;
        const std::vector<Vec3>& v = mesh->Vertices();
        const std::vector<Color>& c = mesh->Colors();
        std::vector<int> t = mesh->Triangles();
        // The bound i + 2 leaves out an incomplete triple at the end of the list.
        for (size_t i = 0; i + 2 < t.size(); i += 3) {
            Triangle tri;
            bool ok = true;
            float alpha = 0.0f;
            for (int k = 0; k < 3; ++k) {
                int index = t[i + static_cast<size_t>(k)];
                if (index < 0 || static_cast<size_t>(index) >= v.size()) {
                    ok = false;
                    break;
                }
                tri.p[k] = v[static_cast<size_t>(index)];
                // A vertex without a colour counts as an opaque normal mark (red 1).
                tri.c[k] = static_cast<size_t>(index) < c.size() ? c[static_cast<size_t>(index)] : Color(1, 0, 0, 1);
                // The largest corner opacity decides, so a mark fading from 0.8 to 0 is still
                // drawn.
                alpha = std::max(alpha, tri.c[k].a);
                ok = ok && std::isfinite(tri.p[k].x) && std::isfinite(tri.p[k].z);
            }
            if (ok && alpha > 0.0f) out.push_back(tri);
        }
    }
    return out;
}

// The picture being drawn, with row 0 at zMax. X and Y turn metres into pixels with one common
// scale, so shapes keep their proportions. At 16 pixels per metre and zMax 10, a point at z 9 lies
// at Y = 16.
struct Canvas {
    int width = 0;
    int height = 0;
    float xMin = 0.0f;
    float zMax = 0.0f;
    float scale = 1.0f;
    std::vector<Color> pixels;

    float X(float x) const { return (x - xMin) * scale; }
    float Y(float z) const { return (zMax - z) * scale; }

    void Blend(int x, int y, const Color& colour, float alpha)
    {
        // The bounds test must come before the pixel index is formed; the negated comparison also
        // rejects a NaN alpha.
        if (x < 0 || y < 0 || x >= width || y >= height || !(alpha > 0.0f)) return;
        alpha = std::min(alpha, 1.0f);
        Color& d = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
        d.r += (colour.r - d.r) * alpha;
        d.g += (colour.g - d.g) * alpha;
        d.b += (colour.b - d.b) * alpha;
    }

    // Tests the centre of each pixel in the triangle's bounding box and blends opacity and colour
    // from the three corners.
    void Fill(const Triangle& tri, const SkidMarkImageOptions& options)
    {
        // In double: a mark far off the picture still has an area and weights that fit.
        double x[3], y[3];
        for (int k = 0; k < 3; ++k) {
            x[k] = static_cast<double>(X(tri.p[k].x));
            y[k] = static_cast<double>(Y(tri.p[k].z));
        }
        // Twice the signed area, its sign depending on the winding. Dividing by it below makes the
        // weights positive inside for either winding, so marks show whichever way they face.
        const double area = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
        // A triangle squeezed to a line has no usable weights and would divide by nearly zero.
        if (!std::isfinite(area) || std::fabs(area) < 1e-9) return;
        // The start may reach width and the end may fall to -1, which leaves the loops empty for a
        // triangle off the canvas. At width 100, x from 150 to 160 gives 100 to 99, and x from -20
        // to -10 gives 0 to -1.
        const int x0 = ClampToInt(static_cast<float>(std::floor(std::min({x[0], x[1], x[2]}))), 0, width);
        const int x1 = ClampToInt(static_cast<float>(std::ceil(std::max({x[0], x[1], x[2]}))), -1, width - 1);
        const int y0 = ClampToInt(static_cast<float>(std::floor(std::min({y[0], y[1], y[2]}))), 0, height);
        const int y1 = ClampToInt(static_cast<float>(std::ceil(std::max({y[0], y[1], y[2]}))), -1, height - 1);
        for (int py = y0; py <= y1; ++py) {
            for (int px = x0; px <= x1; ++px) {
                const double cx = px + 0.5, cy = py + 0.5;
                // Barycentric weights; a pixel centre inside has all three of one sign with the area.
                const float w0 = static_cast<float>(((x[1] - cx) * (y[2] - cy) - (x[2] - cx) * (y[1] - cy)) / area);
                const float w1 = static_cast<float>(((x[2] - cx) * (y[0] - cy) - (x[0] - cx) * (y[2] - cy)) / area);
                const float w2 = 1.0f - w0 - w1;
                if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) continue;
                const float alpha = w0 * tri.c[0].a + w1 * tri.c[1].a + w2 * tri.c[2].a;
                // Red picks the colour between the two kinds of mark: 0 gives blownMark, 1 gives
                // mark and 0.5 the midpoint.
                const float red = Platform::Clamp01(w0 * tri.c[0].r + w1 * tri.c[1].r + w2 * tri.c[2].r);
                Blend(px, py, Color::Lerp(options.blownMark, options.mark, red), alpha);
            }
        }
    }

    // Paints the pixels whose centres lie within the radius, fully opaque, so overlapping dots do
    // not darken one another.
    void Dot(float cx, float cy, float radius, const Color& colour)
    {
        const int x0 = ClampToInt(std::floor(cx - radius), 0, width), x1 = ClampToInt(std::ceil(cx + radius), -1, width - 1);
        const int y0 = ClampToInt(std::floor(cy - radius), 0, height), y1 = ClampToInt(std::ceil(cy + radius), -1, height - 1);
        for (int py = y0; py <= y1; ++py)
            for (int px = x0; px <= x1; ++px) {
                const float dx = static_cast<float>(px) + 0.5f - cx, dy = static_cast<float>(py) + 0.5f - cy;
                if (dx * dx + dy * dy <= radius * radius) Blend(px, py, colour, 1.0f);
            }
    }

    // Draws the line as a row of small dots. No point is further than about 0.71 pixels from a
    // pixel centre, so a radius of 0.75 marks at least one pixel at each sample on the canvas.
    void Path(const std::vector<Vec3>& path, const Color& colour)
    {
        for (size_t i = 1; i < path.size(); ++i) {
            const float ax = X(path[i - 1].x), ay = Y(path[i - 1].z), bx = X(path[i].x), by = Y(path[i].z);
            const float length = std::hypot(bx - ax, by - ay);
            if (!std::isfinite(length)) continue;
            // Two samples per pixel of length. The minimum of 1 avoids dividing by zero for
            // repeated points, and the maximum bounds the work when a point lies far away.
            const int steps = ClampToInt(length * 2.0f, 1, 100000);
            for (int s = 0; s <= steps; ++s) {
                const float t = static_cast<float>(s) / static_cast<float>(steps);
                Dot(ax + (bx - ax) * t, ay + (by - ay) * t, 0.75f, colour);
            }
        }
        if (!path.empty()) Dot(X(path.back().x), Y(path.back().z), 4.0f, colour);
    }
};

} // namespace

Platform::PngImage RasteriseSkidMarks(const std::vector<std::shared_ptr<const Platform::Mesh>>& meshes,
                                      const SkidMarkImageOptions& options)
{
    const std::vector<Triangle> triangles = VisibleTriangles(meshes);

    float xMin, xMax, zMin, zMax;
    if (options.area) {
        xMin = options.area->XMin();
        xMax = options.area->XMax();
        zMin = options.area->YMin();
        zMax = options.area->YMax();
    } else {
        // Starting from reversed infinities lets the first finite point set all four bounds.
        const float inf = std::numeric_limits<float>::infinity();
        xMin = zMin = inf;
        xMax = zMax = -inf;
        auto take = [&](const Vec3& p) {
            if (!std::isfinite(p.x) || !std::isfinite(p.z)) return;
            xMin = std::min(xMin, p.x);
            xMax = std::max(xMax, p.x);
            zMin = std::min(zMin, p.z);
            zMax = std::max(zMax, p.z);
        };
        for (const Triangle& t : triangles)
            for (const Vec3& p : t.p) take(p);
        for (const Vec3& p : options.path) take(p);
        // With no finite point the bounds are still reversed, and the area falls back to the
        // origin plus its margin.
        if (!(xMin <= xMax)) xMin = xMax = zMin = zMax = 0.0f;
        const float margin = std::isfinite(options.margin) ? std::max(options.margin, 0.0f) : 0.0f;
        xMin -= margin;
        xMax += margin;
        zMin -= margin;
        zMax += margin;
    }
    // Never an empty picture.
    if (!(xMax - xMin >= 1.0f)) xMax = xMin + 1.0f;
    // A side of at least 1 m also keeps the division by the longest side away from zero.
    if (!(zMax - zMin >= 1.0f)) zMax = zMin + 1.0f;

    Canvas canvas;
    const int maxPixels = std::clamp(options.maxPixels, 16, 16384);
    float scale = options.pixelsPerMetre > 0.0f && std::isfinite(options.pixelsPerMetre) ? options.pixelsPerMetre : 16.0f;
    const float longest = std::max(xMax - xMin, zMax - zMin);
    // A 200 m area at 16 pixels per metre would need 3200 pixels; with a limit of 2048 the scale
    // drops to 10.24.
    if (longest * scale > static_cast<float>(maxPixels)) scale = static_cast<float>(maxPixels) / longest;
    canvas.scale = scale;
    canvas.xMin = xMin;
    canvas.zMax = zMax;
    canvas.width = ClampToInt(std::ceil((xMax - xMin) * scale), 1, maxPixels);
    canvas.height = ClampToInt(std::ceil((zMax - zMin) * scale), 1, maxPixels);
    canvas.pixels.assign(static_cast<size_t>(canvas.width) * static_cast<size_t>(canvas.height), options.ground);

    // Triangles blend in list order, each over what is already there; the path follows so that
    // marks cannot cover it.
    for (const Triangle& t : triangles) canvas.Fill(t, options);
    if (!options.path.empty()) canvas.Path(options.path, options.pathColor);

    Platform::PngImage image;
    image.width = canvas.width;
    image.height = canvas.height;
    image.rgba.resize(canvas.pixels.size() * 4);
    for (size_t i = 0; i < canvas.pixels.size(); ++i) {
        Platform::Color32 c = Platform::Color32::FromColor(canvas.pixels[i]);
        image.rgba[4 * i] = c.r;
        image.rgba[4 * i + 1] = c.g;
        image.rgba[4 * i + 2] = c.b;
        // Written as opaque whatever the ground colour's alpha, since blending changes only red,
        // green and blue.
        image.rgba[4 * i + 3] = 255;
    }
    return image;
}

bool WriteSkidMarkImage(const std::string& path, const std::vector<std::shared_ptr<const Platform::Mesh>>& meshes,
                        const SkidMarkImageOptions& options)
{
    const std::string name = std::filesystem::path(path).filename().string();
    Platform::PngImage image = RasteriseSkidMarks(meshes, options);
    std::vector<std::uint8_t> bytes = Platform::Png::Encode(image.width, image.height, 4, image.rgba);
    // Encoding is checked before the file is opened, so a failure here leaves an existing file
    // untouched.
    if (bytes.empty()) {
        Platform::Log::Error("[SkidMarkImage] Could not encode " + name);
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so the test below catches a late write error as well as
    // a failed open.
    out.close();
    if (!out) {
        Platform::Log::Error("[SkidMarkImage] Could not write " + name);
        return false;
    }
    return true;
}

bool WriteSkidMarkImage(const std::string& path, const SkidMarkImageOptions& options)
{
    return WriteSkidMarkImage(path, CollectSkidMarkMeshes(), options);
}

} // namespace Ruvex
