#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vec3.h"

#include <memory>
#include <string>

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
// The chassis's model (data/Models/Cars/<chassis>.gltf) on the car: its body parts on the car,
// each Wheel_<slot>'s tyre, rim and brake disc on the kit's wheel of that slot (sized to it), the
// paint and rims coloured as given. False, with the model's one error line and nothing added,
// when the model cannot be read; the caller dresses the car with boxes then.
bool DressCarModel(Ruvex::Car& car, const std::string& chassis, const Platform::Color& paint, const Platform::Color& rim);
// The model where there is one (the car's fitted chassis, skin and rims), else the boxes.
void DressCatalogueCar(Ruvex::Car& car);
// The boxes (DressCar) sized from the car's body collider.
void DressCarBoxes(Ruvex::Car& car);
// Dark rubber where the car's tyres slip: the kit's marks on each wheel (attached where the car
// has none) drawn with one material.
void AddSkidMarks(Ruvex::Car& car);
// A warm sun from high to one side.
void AddSun();
// An arena built of colliders made visible: a ground of that size, every static solid box collider
// drawn as the arena model's piece of its name (data/Models/Arenas/<scene>.gltf) or else as a
// box, and a sun. Without the model (none named, or it cannot be read: its one line) all boxes.
void DressArena(float groundSize, const std::string& scene = {});

} // namespace Vevozer
