#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vec3.h"

#include <memory>

namespace Platform {
class Material;
class Mesh;
class MeshRenderer;
class SceneObject;
class Texture;
class Texture2D;
}
namespace Ruvex {
class Car;
}

// Simple looks for scenes that are only colliders and kit cars, so they can be drawn: shaded
// shapes, an asphalt ground, and a car body with cabin, wheels and a blob shadow.
namespace Vevozer {

std::shared_ptr<Platform::Material> MakeMaterial(const char* shader, const char* name, const Platform::Color& color,
                                                 std::shared_ptr<Platform::Texture> texture = nullptr);
Platform::MeshRenderer* AddShape(const char* name, Platform::SceneObject* parent, std::shared_ptr<Platform::Mesh> mesh,
                                 const Platform::Vec3& localPosition, std::shared_ptr<Platform::Material> material, int layer);
// Grey asphalt with a little grain and a painted grid, so motion shows.
std::shared_ptr<Platform::Texture2D> AsphaltTexture();
// Body, cabin and wheels sized from the car's collider and wheels, and a blob shadow.
void DressCar(Ruvex::Car& car, const Platform::Vec3& colliderSize, const Platform::Vec3& colliderCenter);
// A warm sun from high to one side.
void AddSun();
// An arena built of colliders made visible: an asphalt ground of that size, every static box
// collider drawn as a box, and a sun.
void DressArena(float groundSize);

} // namespace Vevozer
