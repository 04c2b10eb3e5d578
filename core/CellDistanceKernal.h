#pragma once

#include <vector>

// Offsets of the grid cells inside an ellipse of searchSize grid lengths around a centre,
// nearest first.
class CellDistanceKernal {
public:
    std::vector<int> x;
    std::vector<int> y;
    std::vector<float> Distance;
    std::vector<float> NeighbourClosestDistance;

    int _iXLength = 0;
    int _iYLength = 0;
    float _fSearchSize = 0.0f;
    bool _bClamp = false;
    bool _bIsSetup = false;

    // Builds the kernel; non-positive lengths or search size give an empty one (with an error).
    void InitalizeKernal(int xLength, int yLength, float searchSize, bool clamp);
    // Rebuilds only when a parameter differs or it was never built.
    void SetupCheck(int xLength, int yLength, float searchSize, bool clamp);

    int KernalLength() const { return static_cast<int>(x.size()); }
    // The largest float beyond the end.
    float GetDistance(int k) const;
    float GetNeighbourShortestDistance(int k) const;
    // centre + offset k (centre beyond the end), clamped to 0..length-1 when clamping, else
    // wrapped into 0..length-1.
    int GetXSearchCoordinate(int center, int k) const;
    int GetYSearchCoordinate(int center, int k) const;
};
