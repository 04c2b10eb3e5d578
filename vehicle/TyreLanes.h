#pragma once

// TyreState::Solve for four tyres at once (no stiffness decay), lane by lane with the scalar
// operations in their order. Shared by TyreBatch and the four-lane wheel step.

#include "vehicle/Lanes.h"

#if defined(RUVEX_LANES)

namespace Ruvex::RUVEX_LANES_NAMESPACE {

#include "vehicle/TyreLanes.inl"

} // namespace Ruvex::RUVEX_LANES_NAMESPACE

#endif
