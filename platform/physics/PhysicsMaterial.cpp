/*
 * Blends two touching colliders' coefficients into one.
 */
#include "platform/physics/PhysicsMaterial.h"

#include <algorithm>

namespace Platform {

float PhysicsMaterial::Combine(float a, CombineMode modeA, float b, CombineMode modeB) {
    // Enum order sets precedence: 0.2 (Average) with 0.6 (Minimum) uses Minimum, giving 0.2.
    switch (std::max(modeA, modeB)) {
    case CombineMode::Average: return (a + b) * 0.5f;
    case CombineMode::Minimum: return std::min(a, b);
    case CombineMode::Multiply: return a * b;
    case CombineMode::Maximum: return std::max(a, b);
    }
    return (a + b) * 0.5f;
}

} // namespace Platform
