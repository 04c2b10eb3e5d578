/*
 * Works out once which cell offsets lie within the search size and how far away each is, so a
 * caller can walk k upward from the centre cell outward. InitalizeKernal fills four parallel
 * arrays that share the index k, and SetupCheck avoids repeating that work while the parameters
 * stay the same. Distances are fractions of the grid length divided by the search size, so 1 is
 * the rim. The coordinate getters add an offset to a centre and bring the sum into the grid
 * through Fit.
 */
#include "core/CellDistanceKernal.h"

#include "platform/engine/Log.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

int TowardZero(int v) { return v > 0 ? v - 1 : (v < 0 ? v + 1 : 0); }

int Fit(int value, int length, bool clamp)
{
    // Without a positive length the modulo could divide by zero and the clamp would have its
    // bounds reversed.
    if (length <= 0)
        return value;
    if (clamp)
        return std::clamp(value, 0, length - 1);
    // The remainder takes the sign of the value: -1 in a length of 10 gives -1, which becomes 9.
    int r = value % length;
    return r < 0 ? r + length : r;
}

} // namespace

void CellDistanceKernal::InitalizeKernal(int xLength, int yLength, float searchSize, bool clamp)
{
    // The parameters are recorded before they are checked, so SetupCheck does not rebuild and log
    // again for the same non-positive values.
    _iXLength = xLength;
    _iYLength = yLength;
    _fSearchSize = searchSize;
    _bClamp = clamp;
    _bIsSetup = true;
    x.clear();
    y.clear();
    Distance.clear();
    NeighbourClosestDistance.clear();
    // Written as a negated comparison so that NaN is rejected too.
    if (xLength <= 0 || yLength <= 0 || !(searchSize > 0.0f)) {
        Platform::Log::Error("[CellDistanceKernal] grid lengths and search size must be positive");
        return;
    }

    // The box reaches at least to the rim on both sides. A search size of 0.25 on 20 cells gives
    // 10 + 2 = 12 columns, dx from -6 to 5, with the rim at 5.
    const int nx = static_cast<int>(2.0f * searchSize * xLength) + 2;
    const int ny = static_cast<int>(2.0f * searchSize * yLength) + 2;
    auto distance = [&](int dx, int dy) {
        const float fx = static_cast<float>(dx) / xLength;
        const float fy = static_cast<float>(dy) / yLength;
        return std::sqrt(fx * fx + fy * fy) / searchSize;
    };
    struct Cell {
        int dx, dy;
        float distance, neighbour;
    };
    std::vector<Cell> cells;
    cells.reserve(static_cast<size_t>(nx) * static_cast<size_t>(ny));
    for (int i = 0; i < nx; ++i) {
        const int dx = i - nx / 2;
        for (int j = 0; j < ny; ++j) {
            const int dy = j - ny / 2;
            // The neighbour value is the distance of the cell one step closer to the centre on
            // both axes: offset (3, -2) is measured at (2, -1).
            cells.push_back({dx, dy, distance(dx, dy), distance(TowardZero(dx), TowardZero(dy))});
        }
    }
    // Nearest first, the earliest recorded on ties.
    std::stable_sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) { return a.distance < b.distance; });
    for (const Cell& c : cells) {
        // The cells are sorted, so the first one on or beyond the rim ends the list.
        if (!(c.distance < 1.0f))
            break;
        x.push_back(c.dx);
        y.push_back(c.dy);
        Distance.push_back(c.distance);
        NeighbourClosestDistance.push_back(c.neighbour);
    }
}

void CellDistanceKernal::SetupCheck(int xLength, int yLength, float searchSize, bool clamp)
{
    if (!_bIsSetup || xLength != _iXLength || yLength != _iYLength || searchSize != _fSearchSize || clamp != _bClamp)
        InitalizeKernal(xLength, yLength, searchSize, clamp);
}

float CellDistanceKernal::GetDistance(int k) const
{
    if (k < 0 || k >= KernalLength())
        return std::numeric_limits<float>::max();
    return Distance[static_cast<size_t>(k)];
}

float CellDistanceKernal::GetNeighbourShortestDistance(int k) const
{
    if (k < 0 || k >= KernalLength())
        return std::numeric_limits<float>::max();
    return NeighbourClosestDistance[static_cast<size_t>(k)];
}

int CellDistanceKernal::GetXSearchCoordinate(int center, int k) const
{
    const int offset = (k >= 0 && k < KernalLength()) ? x[static_cast<size_t>(k)] : 0;
    // Before any setup the length is 0 and Fit returns the sum unchanged.
    return Fit(center + offset, _iXLength, _bClamp);
}

int CellDistanceKernal::GetYSearchCoordinate(int center, int k) const
{
    const int offset = (k >= 0 && k < KernalLength()) ? y[static_cast<size_t>(k)] : 0;
    return Fit(center + offset, _iYLength, _bClamp);
}
