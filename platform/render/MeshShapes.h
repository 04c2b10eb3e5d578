#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vec3.h"

#include <memory>

namespace Platform {

class Mesh;

// Simple shapes built at run time, centred on the origin, with normals, UVs and bounds; faces
// wind clockwise seen from outside, as the engine draws them.
namespace MeshShapes {

std::shared_ptr<Mesh> Box(const Vec3& size);
// A flat rectangle in the x-z plane facing +y, with UVs repeating every `uvTile` units
// (0: once over the whole rectangle).
std::shared_ptr<Mesh> Plane(float width, float depth, float uvTile = 0.0f);
// A quad in the x-y plane facing -z (towards a camera looking down +z).
std::shared_ptr<Mesh> Quad(float width, float height);
// A cylinder along the x axis (a wheel), capped at both ends.
std::shared_ptr<Mesh> Cylinder(float radius, float width, int segments = 16);

} // namespace MeshShapes
} // namespace Platform
