#pragma once

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"
#include "vehicle/CarDesc.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Platform {
class SceneObject;
}

namespace Ruvex {

class Car;

// A car as data: its description plus where its wheels and body box sit on the object.
struct CarLayout {
    std::string name = "Car";
    CarDesc desc;
    // Suspension tops in the car's frame, by wheel slot; none where the car has no wheel.
    std::array<std::optional<Platform::Vec3>, 8> wheels;
    Platform::Vec3 colliderCenter{0.0f, 0.75f, 0.0f};
    Platform::Vec3 colliderSize{1.7f, 0.9f, 4.2f};
    int integrationSteps = 10;
    bool simpleSimulation = false;
};

// From JSON: "name", "integrationSteps", "simpleSimulation", "wheels" (slot name to three
// numbers: "FrontLeft" .. "Rear2Right"), "collider" ("center", "size") and "desc" (see
// ReadCarDesc). Bad parts are skipped with a log line; false when the layout has no wheel.
bool ReadCarLayout(const nlohmann::json& json, CarLayout& layout);
// A data asset such as "vehicle/Cars/Kestrel".
std::optional<CarLayout> LoadCarLayout(std::string_view path);
// The car named "default" in "vehicle/Cars".
std::optional<CarLayout> LoadDefaultCarLayout();

// Builds the car in the current engine's active scene: a Rigidbody, a box collider, one child
// object per wheel and the car (a RUVEXCar), placed at a world pose. The car's objects take the layer;
// its wheels trace rayMask.
Car* BuildCar(const CarLayout& layout, const Platform::Vec3& position, const Platform::Quat& rotation, int layer,
              std::uint32_t rayMask);

// A flat asphalt floor of size x size metres whose top is at y = 0.
Platform::SceneObject* BuildFlatArena(float size, int layer = 0);

} // namespace Ruvex
