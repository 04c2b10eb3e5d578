#pragma once

#include <btBulletDynamicsCommon.h>

#include "platform/math/Vec3.h"
#include "platform/physics/bullet/MeshRays.h"
#include "platform/physics/bullet/RayLanes.h"

namespace Platform::PhysicsInternal {

// Longest query, so that far end points keep their precision.
inline constexpr float kMaxQueryDistance = 100000.0f;

// A line of a batch: its ray's ends, or not usable.
struct Line {
    btVector3 from, to;
    float length;
    bool usable;
};

// Linecast's ray ends: the same as Raycast(from, to - from, |to - from|), with one square
// root; false (logged) for an unusable line.
bool LineEnds(const Vec3& from, const Vec3& to, btVector3& rayFrom, btVector3& rayTo, float& length);

// LineEnds and then RaySetup::Of for up to four lines side by side (n of them), each lane
// doing its line's float operations in their order. A line is `ready` when both came out as
// they do for an ordinary line (finite ends, longer than the shortest, a finite setup); any
// other is left to the one-line functions, which also log what they refuse.
// `lanes` holds the four lanes' ends and terms as worked out (those of a line not ready are
// not to be read). `low` and `high` take in the ready lines' ends (lowest and highest on each
// axis; of two equal zeros either one).
void EndsTogether(const Vec3* from, const Vec3* to, int n, Line* lines, RaySetup* setups, bool* ready,
                  RayLanes& lanes, btVector3& low, btVector3& high);

} // namespace Platform::PhysicsInternal
