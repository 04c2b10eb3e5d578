/*
 * Stores a rectangle as a corner and a size, and accepts negative sizes: the edge getters sort the
 * two ends on each call, and Contains and Overlaps work only through those getters.
 */
#pragma once

#include "platform/math/Vec2.h"

#include <cmath>

namespace Platform {

// Axis-aligned rectangle: (x, y) is the minimum corner.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    constexpr Rect(const Vec2& position, const Vec2& size) : x(position.x), y(position.y), width(size.x), height(size.y) {}
    static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    // With x = 10 and width = -4, XMin is 6 and XMax is 10.
    float XMin() const { return std::fmin(x, x + width); }
    float YMin() const { return std::fmin(y, y + height); }
    float XMax() const { return std::fmax(x, x + width); }
    float YMax() const { return std::fmax(y, y + height); }
    // The stored corner, which differs from Min() when a size is negative.
    Vec2 Position() const { return {x, y}; }
    Vec2 Size() const { return {width, height}; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vec2 Min() const { return {XMin(), YMin()}; }
    Vec2 Max() const { return {XMax(), YMax()}; }

    // Minimum edges inside, maximum edges outside.
    bool Contains(const Vec2& p) const {
        // Rectangles that share an edge therefore never both claim a point on it, and one with
        // zero width or height contains nothing.
        return p.x >= XMin() && p.x < XMax() && p.y >= YMin() && p.y < YMax();
    }
    bool Overlaps(const Rect& o) const {
        // Strict comparisons: rectangles that merely touch along an edge do not overlap.
        return o.XMax() > XMin() && o.XMin() < XMax() && o.YMax() > YMin() && o.YMin() < YMax();
    }

    // Compares the stored fields exactly, so the same area described with a negative size is
    // unequal.
    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace Platform
