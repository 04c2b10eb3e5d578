#pragma once

namespace Platform {

// Smooth 2D gradient noise in 0..1, the same for the same input on every run. Whole-number
// coordinates give 0.5.
float PerlinNoise(float x, float y);

} // namespace Platform
