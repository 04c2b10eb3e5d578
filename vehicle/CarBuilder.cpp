/*
 * Turns JSON car data into a CarLayout and a CarLayout into scene objects. LoadDefaultCarLayout
 * takes a name from the index asset and passes it to LoadCarLayout, which has ReadCarLayout fill a
 * fresh layout; BuildCar then assembles the car from such a layout. Optional parts that cannot be
 * read leave the layout's earlier values in place. Reading and building share the wheel slot
 * numbers 0 to 7.
 */
#include "vehicle/CarBuilder.h"

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/Car.h"
#include "vehicle/CarDescJson.h"
#include "vehicle/Material.h"
#include "vehicle/scene/RUVEXCar.h"

#include <algorithm>
#include <cmath>

namespace Ruvex {

namespace {

// The order must match the table in Car::WheelObject, since the index found here is used there.
// Left and right alternate, so odd slots are right-hand wheels; BuildCar relies on that.
const char* const kSlotNames[8] = {"FrontLeft", "FrontRight", "RearLeft", "RearRight",
                                   "Rear1Left", "Rear1Right", "Rear2Left", "Rear2Right"};

bool ReadVec(const nlohmann::json& j, Platform::Vec3& out)
{
    if (!j.is_array() || j.size() != 3) return false;
    for (const auto& v : j)
        if (!v.is_number() || !std::isfinite(v.get<double>())) return false;
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    // Checked again after narrowing: 1e300 is finite as a double but not as a float. On this
    // failure out has already been written, so callers use it only when the result is true.
    return std::isfinite(out.x) && std::isfinite(out.y) && std::isfinite(out.z);
}

} // namespace

bool ReadCarLayout(const nlohmann::json& j, CarLayout& layout)
{
    if (!j.is_object()) {
        Platform::Log::Warning("[CarBuilder] A car layout must be an object");
        return false;
    }
    // Read first, because the warnings below name the car.
    if (j.contains("name") && j["name"].is_string()) layout.name = j["name"].get<std::string>();
    if (j.contains("integrationSteps")) {
        // A value written as 10.0 is a floating-point number in JSON and is skipped. Whole numbers
        // are clamped, so 0 becomes 1 and 50 becomes 20.
        if (j["integrationSteps"].is_number_integer())
            layout.integrationSteps = std::clamp(j["integrationSteps"].get<int>(), 1, 20);
        else
            Platform::Log::Warning("[CarBuilder] Skipped integrationSteps of " + layout.name + ": not a whole number");
    }
    if (j.contains("simpleSimulation") && j["simpleSimulation"].is_boolean())
        layout.simpleSimulation = j["simpleSimulation"].get<bool>();
    if (j.contains("wheels") && j["wheels"].is_object()) {
        for (const auto& [key, value] : j["wheels"].items()) {
            int slot = -1;
            for (int i = 0; i < 8; ++i)
                if (key == kSlotNames[i]) slot = i;
            Platform::Vec3 top;
            if (slot < 0 || !ReadVec(value, top)) {
                Platform::Log::Warning("[CarBuilder] Skipped wheel " + key + " of " + layout.name);
                continue;
            }
            layout.wheels[static_cast<size_t>(slot)] = top;
        }
    }
    if (j.contains("collider") && j["collider"].is_object()) {
        const auto& c = j["collider"];
        Platform::Vec3 v;
        if (c.contains("center") && ReadVec(c["center"], v)) layout.colliderCenter = v;
        // A box needs extent on all three axes; with a size of 1.7, 0, 4.2 the earlier size stays.
        if (c.contains("size") && ReadVec(c["size"], v) && v.x > 0.0f && v.y > 0.0f && v.z > 0.0f) layout.colliderSize = v;
    }
    if (j.contains("desc")) ReadCarDesc(j["desc"], layout.desc);

    // One wheel is enough. The layout keeps what was read even when the result is false, so
    // LoadCarLayout drops it in that case.
    for (const auto& wheel : layout.wheels)
        if (wheel) return true;
    Platform::Log::Warning("[CarBuilder] Car layout " + layout.name + " has no wheels");
    return false;
}

std::optional<CarLayout> LoadCarLayout(std::string_view path)
{
    std::optional<nlohmann::json> json = Platform::Resources::LoadJson(path);
    if (!json) return std::nullopt;
    CarLayout layout;
    if (!ReadCarLayout(*json, layout)) return std::nullopt;
    return layout;
}

std::optional<CarLayout> LoadDefaultCarLayout()
{
    std::optional<nlohmann::json> index = Platform::Resources::LoadJson("vehicle/Cars");
    if (!index) return std::nullopt;
    // contains is also false when the document is not an object, so that case ends here too.
    if (!index->contains("default") || !(*index)["default"].is_string()) {
        Platform::Log::Warning("[CarBuilder] vehicle/Cars names no default car");
        return std::nullopt;
    }
    std::string name = (*index)["default"].get<std::string>();
    // Names only: a car is a file of the cars folder.
    if (name.empty() || name.find_first_of("/\\.") != std::string::npos) {
        // Names such as "../Other", "a/b" and "Kestrel.json" end here, so the path built below
        // stays directly under the cars folder.
        Platform::Log::Warning("[CarBuilder] Refused default car name " + name);
        return std::nullopt;
    }
    return LoadCarLayout("vehicle/Cars/" + name);
}

Car* BuildCar(const CarLayout& layout, const Platform::Vec3& position, const Platform::Quat& rotation, int layer,
              std::uint32_t rayMask)
{
    std::shared_ptr<Platform::SceneObject> object = Platform::SceneObject::Create(layout.name);
    if (!object) return nullptr;
    // Inactive while it is put together, so the car is created with all its parts.
    object->SetActive(false);
    object->SetLayer(layer);
    object->GetTransform().SetPositionAndRotation(position, rotation);

    auto box = object->AddComponent<Platform::BoxCollider>();
    box->SetCenter(layout.colliderCenter);
    box->SetSize(layout.colliderSize);
    object->AddComponent<Platform::Rigidbody>();

    // The scene car, so the game finds its player slot and gear-shift choice on it.
    auto car = object->AddComponent<RUVEXCar>();
    // These fields and the wheel references must be set before the object is activated:
    // Car::OnCreate reads the ray mask and the wheels just once.
    car->m_integrationSteps = layout.integrationSteps;
    car->m_simpleSimulation = layout.simpleSimulation;
    car->m_rayTracerMask = rayMask;
    car->SetCarDesc(layout.desc, false);
    for (int i = 0; i < 8; ++i) {
        if (!layout.wheels[static_cast<size_t>(i)]) continue;
        std::shared_ptr<Platform::SceneObject> wheel = Platform::SceneObject::Create(kSlotNames[i], object.get());
        wheel->SetLayer(layer);
        // The wheel is a direct child, so this local position is the suspension top that
        // Car::OnCreate measures, and UpdateWheels can later write poses in the car's frame.
        wheel->GetTransform().SetLocalPosition(*layout.wheels[static_cast<size_t>(i)]);
        // Right-side wheel meshes are mirrored.
        if (i % 2 == 1) wheel->GetTransform().SetLocalRotation(Platform::Quat::AngleAxis(180.0f, Platform::Vec3::Up()));
        car->WheelObject(i) = wheel.get();
    }
    object->SetActive(true);
    // The pointer does not own the car; the local shared pointers end with this function.
    return car.get();
}

Platform::SceneObject* BuildFlatArena(float size, int layer)
{
    std::shared_ptr<Platform::SceneObject> floor = Platform::SceneObject::Create("Arena");
    if (!floor) return nullptr;
    floor->SetLayer(layer);
    // Two triangles: rays against a triangle are exact at any size, where a large box is not.
    float h = size * 0.5f;
    auto mesh = floor->AddComponent<Platform::MeshCollider>();
    // A size of 200 puts the corners at -100 and 100. Both triangles list their corners so that
    // the cross product of their edges points up; swapping two indices would turn that face
    // downwards.
    mesh->SetMesh({{-h, 0.0f, -h}, {h, 0.0f, -h}, {h, 0.0f, h}, {-h, 0.0f, h}}, {0, 2, 1, 0, 3, 2});
    auto material = floor->AddComponent<RUVEXMaterial>();
    material->surfaceType(SurfaceType::Asphalt);
    return floor.get();
}

} // namespace Ruvex
