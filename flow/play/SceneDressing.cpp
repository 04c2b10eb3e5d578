/*
 * Makes a scene of colliders and physics cars visible by hanging child objects with renderers
 * under their owners, sized from the box colliders and wheels found there. A car normally enters
 * through DressCatalogueCar, which tries DressCarModel and falls back to DressCarBoxes and so
 * DressCar; both routes end in AddBlobShadow. DressArena searches the scene for colliders, so the
 * arena must be built before it is called. MakeMaterial and AddShape are the shared building
 * blocks. CarModelMotion is the one part that goes on working after set-up, reading the car in its
 * late update.
 */
#include "flow/play/SceneDressing.h"

#include "catalogue/CarFitting.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/math/Noise.h"
#include "platform/math/Quat.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Model.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/Projector.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "vehicle/Car.h"
#include "vehicle/IWheel.h"
#include "vehicle/scene/WheelSkidmark.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Vevozer {

using Platform::Color;
using Platform::Quat;
using Platform::SceneObject;
using Platform::Vec3;

// Each call makes a new material, so shapes that are to share one must be handed the same pointer.
// With a null texture the main texture is left as the shader set it up.
std::shared_ptr<Platform::Material> MakeMaterial(const char* shader, const char* name, const Color& color,
                                                 std::shared_ptr<Platform::Texture> texture)
{
    auto material = std::make_shared<Platform::Material>(Platform::Shader::Find(shader), name);
    material->SetMainColor(color);
    if (texture) material->SetMainTexture(std::move(texture));
    return material;
}

// The layer is given explicitly for the new child; callers that dress an existing object pass that
// object's layer on. The returned pointer does not own the renderer.
Platform::MeshRenderer* AddShape(const char* name, SceneObject* parent, std::shared_ptr<Platform::Mesh> mesh,
                                 const Vec3& localPosition, std::shared_ptr<Platform::Material> material, int layer)
{
    auto object = SceneObject::Create(name, parent);
    object->SetLayer(layer);
    object->GetTransform().SetLocalPosition(localPosition);
    object->AddComponent<Platform::MeshFilter>()->SetSharedMesh(std::move(mesh));
    auto renderer = object->AddComponent<Platform::MeshRenderer>();
    renderer->SetSharedMaterial(std::move(material));
    return renderer.get();
}

std::shared_ptr<Platform::Texture2D> AsphaltTexture()
{
    constexpr int size = 128;
    auto texture = std::make_shared<Platform::Texture2D>(size, size, Platform::TextureFormat::RGBA32);
    texture->name = "Asphalt";
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Two scales of noise at equal weight: 0.21 gives broad patches, 0.9 fine grain. A
            // combined n of 0.5 becomes 96 + 20 = 116, and the clamp keeps the value in a byte's
            // range before the cast.
            float n = Platform::PerlinNoise(x * 0.21f, y * 0.21f) * 0.5f + Platform::PerlinNoise(x * 0.9f, y * 0.9f) * 0.5f;
            auto v = static_cast<std::uint8_t>(std::clamp(96.0f + 40.0f * n, 0.0f, 255.0f));
            // Two texels along two edges are painted light; where the texture repeats across the
            // ground, these edges join into the lines of a grid.
            bool line = x < 2 || y < 2;
            texture->SetPixel32(x, y, line ? Platform::Color32(200, 200, 190, 255) : Platform::Color32(v, v, v, 255));
        }
    texture->Apply();
    return texture;
}

// A round shadow under the car, sized from its body box.
void AddBlobShadow(Ruvex::Car& car, const Vec3& size)
{
    SceneObject& object = car.Object();
    auto shadow = SceneObject::Create("BlobShadow", &object);
    // The projector sits 4 units above the car's origin and is pitched 90 degrees to look straight
    // down. With the far plane at 6 it reaches 2 units below the origin, so the shadow fades out
    // of existence once the car is higher than that above the ground.
    shadow->GetTransform().SetLocalPosition({0, 4, 0});
    shadow->GetTransform().SetLocalRotation(Quat::Euler(90, 0, 0));
    Platform::Projector* projector = shadow->AddComponent<Platform::Projector>().get();
    projector->orthographic = true;
    // Both figures follow the body box with a small margin. A box of 1.8 by 1.0 by 4.4 gives a
    // size of 4.4 * 0.6 = 2.64 and an aspect of 1.8 / 4.4 * 1.1 = 0.45. The length size.z is a
    // divisor and must not be zero.
    projector->orthographicSize = size.z * 0.6f;
    projector->aspectRatio = size.x / size.z * 1.1f;
    projector->farClipPlane = 6.0f;
    // A mask with the car's own layer bit set, so the shadow is not projected onto the car that
    // casts it.
    projector->ignoreLayers = 1 << object.Layer();
    projector->material = MakeMaterial("Projector/Multiply", "BlobShadow", Color(0, 0, 0, 0.55f));
}

void DressCar(Ruvex::Car& car, const Vec3& colliderSize, const Vec3& colliderCenter)
{
    SceneObject& object = car.Object();
    int layer = object.Layer();
    Vec3 size = colliderSize;
    Vec3 centre = colliderCenter;
    auto paint = MakeMaterial("Standard", "CarPaint", Color(0.85f, 0.08f, 0.06f, 1.0f));
    auto glass = MakeMaterial("Standard", "CarGlass", Color(0.1f, 0.12f, 0.16f, 1.0f));
    // Body and cabin are stacked to meet without a gap. For a height of 1.0 the body is 0.55 tall
    // and lowered by 0.2, spanning -0.475 to 0.075 about the centre; the cabin is 0.45 tall and
    // raised by 0.3, spanning 0.075 to 0.525. Changing one fraction means changing its partner.
    AddShape("Body", &object, Platform::MeshShapes::Box(Vec3(size.x, size.y * 0.55f, size.z)),
             centre - Vec3(0, size.y * 0.2f, 0), paint, layer);
    AddShape("Cabin", &object, Platform::MeshShapes::Box(Vec3(size.x * 0.8f, size.y * 0.45f, size.z * 0.45f)),
             centre + Vec3(0, size.y * 0.3f, -size.z * 0.05f), glass, layer);
    auto rubber = MakeMaterial("Standard", "Tyre", Color(0.08f, 0.08f, 0.08f, 1.0f));
    auto rim = MakeMaterial("Standard", "Rim", Color(0.7f, 0.7f, 0.72f, 1.0f));
    // Eight is the upper bound of wheel slots tried; a slot without an object or a simulated wheel
    // is skipped, so a four-wheeled car needs no special case.
    for (int i = 0; i < 8; ++i) {
        SceneObject* wheel = car.WheelObject(i).Get();
        Ruvex::IWheel* sim = car.GetWheel(i);
        if (!wheel || !sim) continue;
        // A radius or width of 0.05 or less is taken as not set and replaced by a typical size,
        // which keeps the tyre from being drawn as a speck.
        float radius = sim->radius() > 0.05f ? sim->radius() : 0.33f;
        float width = sim->width() > 0.05f ? sim->width() : 0.22f;
        AddShape("Tyre", wheel, Platform::MeshShapes::Cylinder(radius, width, 18), Vec3::Zero(), rubber, layer);
        // A spoke shows the wheel turning.
        AddShape("Spoke", wheel, Platform::MeshShapes::Box(Vec3(width * 1.05f, radius * 1.5f, radius * 0.25f)), Vec3::Zero(), rim,
                 layer);
    }
    AddBlobShadow(car, size);
}

namespace {

// Turns the model's steering wheel with the car's steering and its needles with speed and revs,
// after everything moved; it only reads the car.
class CarModelMotion : public Platform::Component {
public:
    // Set up by DressCarModel. The car and the moving parts are held by Ref and fetched anew in
    // each update, so a missing part simply stays still, and without the car nothing moves.
    PLATFORM_CLONEABLE(CarModelMotion)
    CarModelMotion() = default;
    CarModelMotion(const CarModelMotion&) = default;
    Platform::Ref<Ruvex::Car> car;
    Platform::Ref<SceneObject> steering, speedNeedle, revNeedle;
    Quat steeringRest = Quat::Identity();
    void OnLateUpdate() override
    {
        Ruvex::Car* c = car.Get();
        if (!c) return;
        // The turn is multiplied after the rest rotation, so the wheel spins about its own tilted
        // axis rather than the car's. Full steer of 1 gives -270 degrees, half steer -135.
        if (SceneObject* s = steering.Get()) s->GetTransform().SetLocalRotation(steeringRest * Quat::Euler(-270.0f * c->GetSteer(), 0, 0));
        // The dial sweeps 240 degrees, one per km/h: 0 stands at 120, 100 at 20, and 240 or more
        // at -120. The absolute value makes reversing read as speed too. Unlike the steering
        // wheel, a needle's rest rotation is replaced, not added to.
        if (SceneObject* n = speedNeedle.Get())
            n->GetTransform().SetLocalRotation(Quat::Euler(0, 0, 120.0f - std::clamp(std::fabs(c->speedKMH()), 0.0f, 240.0f)));
        // The same sweep for revs, with 8000 as full scale: 4000 rpm is half of it, 120 - 120 = 0
        // degrees.
        if (SceneObject* n = revNeedle.Get())
            n->GetTransform().SetLocalRotation(Quat::Euler(0, 0, 120.0f - std::clamp(c->rpm() / 8000.0f, 0.0f, 1.0f) * 240.0f));
    }
};

// The colour is set on the shared material itself, so whatever else uses that same material object
// changes with it. The name must match exactly.
void Recolour(SceneObject& root, const char* material, const Color& color)
{
    for (Platform::MeshRenderer* r : root.GetComponentsInChildren<Platform::MeshRenderer>(true))
        if (auto m = r->SharedMaterial(); m && m->name == material) m->SetMainColor(color);
}

Color FromProfile(const std::shared_ptr<ColorProfile>& profile, const Color& fallback)
{
    if (!profile) return fallback;
    float r = 0, g = 0, b = 0;
    profile->ChannelA.ToRGB(r, g, b);
    return Color(r, g, b, 1.0f);
}

// The fallback is the size of an ordinary car, so a car object without a box collider still gets a
// usable, non-zero size for its shadow and boxes.
Vec3 BodySize(const SceneObject& object)
{
    auto* box = object.GetComponent<Platform::BoxCollider>();
    return box ? box->Size() : Vec3(1.8f, 1.0f, 4.4f);
}

} // namespace

bool DressCarModel(Ruvex::Car& car, const std::string& chassis, const Color& paint, const Color& rim)
{
    // Loading comes before anything is created, so a failed load leaves the car untouched and the
    // caller can dress it another way.
    auto model = Platform::Model::Load("Models/Cars/" + chassis + ".gltf");
    if (!model) return false;
    SceneObject& object = car.Object();
    const int layer = object.Layer();
    auto look = SceneObject::Create("CarModel", &object);
    look->SetLayer(layer);
    const auto& parts = model->Parts();
    // Below the model's roots: its body parts on the car; the wheels go on the kit's wheels.
    for (std::size_t k = 0; k < parts.size(); ++k) {
        // Takes the parts whose parent is itself a root, leaving out the roots and anything
        // deeper. The rfind at position 0 is a starts-with test that keeps the wheel groups back
        // for the loop below.
        const int parent = parts[k].parent;
        if (parent >= 0 && parts[static_cast<std::size_t>(parent)].parent < 0 && parts[k].name.rfind("Wheel_", 0) != 0)
            model->Instantiate(static_cast<int>(k), look.get(), layer);
    }
    for (int w = 0; w < 8; ++w) {
        SceneObject* wheel = car.WheelObject(w).Get();
        Ruvex::IWheel* sim = car.GetWheel(w);
        if (!wheel || !sim) continue;
        // The slot's object name picks the part: a wheel object named RL looks for Wheel_RL. A
        // slot the model has no part for stays bare.
        const int part = model->Find("Wheel_" + wheel->Name());
        if (part < 0) continue;
        const float radius = sim->radius() > 0.05f ? sim->radius() : 0.33f;
        const float width = sim->width() > 0.05f ? sim->width() : 0.22f;
        // The model's wheels are of radius 1 and width 1.
        auto hub = SceneObject::Create("WheelModel", wheel);
        hub->SetLayer(layer);
        // X is the axle, so it takes the width, while y and z take the radius.
        hub->GetTransform().SetLocalScale({width, radius, radius});
        // The scan starts just after the group, which relies on children being listed after their
        // parent. The group's children are instantiated rather than the group, so its own
        // placement is not added to the hub's.
        for (std::size_t k = static_cast<std::size_t>(part) + 1; k < parts.size(); ++k)
            if (parts[k].parent == part) model->Instantiate(static_cast<int>(k), hub.get(), layer);
    }
    // Recolouring walks the renderers below the car, so it has to follow the instantiation of body
    // and wheels.
    Recolour(object, "Paint", paint);
    Recolour(object, "Rim", rim);
    auto motion = look->AddComponent<CarModelMotion>();
    motion->car = Platform::Ref<Ruvex::Car>(&car);
    Platform::Transform& t = look->GetTransform();
    if (Platform::Transform* s = t.Find("SteeringWheel")) {
        motion->steering = Platform::Ref<SceneObject>(&s->Object());
        motion->steeringRest = s->LocalRotation();
    }
    if (Platform::Transform* n = t.Find("Needle_Speed")) motion->speedNeedle = Platform::Ref<SceneObject>(&n->Object());
    if (Platform::Transform* n = t.Find("Needle_Rev")) motion->revNeedle = Platform::Ref<SceneObject>(&n->Object());
    AddBlobShadow(car, BodySize(object));
    return true;
}

void DressCatalogueCar(Ruvex::Car& car)
{
    SceneObject& object = car.Object();
    // A car without a fitting gets the default colours and goes straight to the boxes; one with a
    // fitting whose model cannot be loaded ends there as well.
    const CarFitting* fitting = object.GetComponent<CarFitting>();
    const Color paint = FromProfile(fitting && fitting->SkinProfileRef ? fitting->SkinProfileRef->GetColorProfile() : nullptr,
                                    Color(0.85f, 0.08f, 0.06f, 1.0f));
    const Color rim = FromProfile(fitting ? fitting->FrontAlloyColour : nullptr, Color(0.7f, 0.7f, 0.72f, 1.0f));
    if (fitting && DressCarModel(car, fitting->ChassisName, paint, rim)) return;
    DressCarBoxes(car);
}

void DressCarBoxes(Ruvex::Car& car)
{
    SceneObject& object = car.Object();
    auto* box = object.GetComponent<Platform::BoxCollider>();
    DressCar(car, BodySize(object), box ? box->Center() : Vec3(0.0f, 0.8f, 0.0f));
}

namespace {

// The stadium screens' picture when the arena names none we have: a lit video wall of coloured
// bands under a chequered strip, so it reads as a screen and its pan shows.
std::shared_ptr<Platform::Texture2D> ScreenPicture()
{
    constexpr int w = 128, h = 64;
    auto texture = std::make_shared<Platform::Texture2D>(w, h, Platform::TextureFormat::RGBA32);
    texture->name = "ScreenPicture";
    const Platform::Color32 bands[] = {{240, 170, 30, 255}, {220, 50, 40, 255}, {40, 120, 220, 255}, {250, 250, 245, 255}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Starts from a dark background. The top 10 rows are chequered in squares of 5 pixels;
            // rows 7 to 47 carry diagonal bands, 20 pixels of colour then 10 of background. With x
            // + y = 35, 35 / 10 = 3 is no gap and 35 / 30 = 1 picks the second colour.
            Platform::Color32 c{18, 22, 34, 255};
            if (y >= h - 10) c = ((x / 5 + (y - (h - 10)) / 5) % 2) ? Platform::Color32{245, 245, 245, 255} : Platform::Color32{20, 20, 20, 255};
            else if (y > 6 && y < h - 16 && ((x + y) / 10) % 3 != 2) c = bands[((x + y) / 30) % 4];
            texture->SetPixel32(x, y, c);
        }
    texture->Apply();
    return texture;
}

} // namespace

void AddSkidMarks(Ruvex::Car& car)
{
    auto material = MakeMaterial("Particles/Skidmarks", "Skidmarks", Color(0.05f, 0.05f, 0.05f, 1.0f));
    std::vector<Ruvex::RUVEXWheelSkidmark*> marks = car.Object().GetComponentsInChildren<Ruvex::RUVEXWheelSkidmark>(true);
    // New marks are attached when the car has none, so the kit's own are not doubled. A mark that
    // already has a material keeps it.
    if (marks.empty()) marks = Ruvex::AttachSkidMarks(car, 1024);
    for (Ruvex::RUVEXWheelSkidmark* m : marks)
        if (!m->SkidmarkMaterial()) m->SkidmarkMaterial(material);
    // Marks whose renderer was made as they were attached take the material now.
    for (Platform::MeshRenderer* r : SceneObject::FindObjectsOfType<Platform::MeshRenderer>(true))
        if (r->Object().Name() == "Skidmark Renderer" && !r->SharedMaterial()) r->SetSharedMaterial(material);
}

void AddSun()
{
    auto sun = SceneObject::Create("Sun");
    sun->GetTransform().SetRotation(Quat::Euler(50, -30, 0));
    Platform::Light* light = sun->AddComponent<Platform::Light>().get();
    light->intensity = 0.9f;
    light->color = Color(1.0f, 0.97f, 0.9f, 1.0f);
}

// Call it once per arena: the looks go on children, so a second call would not see them on the
// owners and would dress each box again.
void DressArena(float groundSize, const std::string& scene)
{
    std::shared_ptr<const Platform::Model> model = scene.empty() ? nullptr : Platform::Model::Load("Models/Arenas/" + scene + ".gltf");
    auto dressing = SceneObject::Create("ArenaDressing");
    // White stays when there is no model or no part named Ground. The scaled colour is later taken
    // apart and given an alpha of 1, so the scaling cannot make the ground see-through.
    Color ground = Color::White();
    if (model)
        if (int part = model->Find("Ground"); part >= 0) ground = model->Parts()[static_cast<std::size_t>(part)].color * 1.6f;
    AddShape("Ground", dressing.get(), Platform::MeshShapes::Plane(groundSize, groundSize, groundSize / 30.0f), Vec3::Zero(),
             MakeMaterial("Standard", "Asphalt", Color(ground.r, ground.g, ground.b, 1.0f), AsphaltTexture()), 0);
    auto concrete = MakeMaterial("Standard", "Concrete", Color(0.75f, 0.72f, 0.68f, 1.0f));
    for (Platform::BoxCollider* box : SceneObject::FindObjectsOfType<Platform::BoxCollider>()) {
        // Boxes below a rigidbody belong to moving things such as cars, which are dressed
        // elsewhere, and an owner that has a renderer is visible already.
        SceneObject& owner = box->Object();
        // A trigger (a gate the car passes through) is not there to be seen: drawn, it stood as a
        // slab across the arena between the camera and the car.
        if (box->IsTrigger() || owner.GetComponentInParent<Platform::Rigidbody>() || owner.GetComponent<Platform::MeshRenderer>()) continue;
        // The model's piece of that name, in the box's own frame; else the box itself.
        const int part = model ? model->Find(owner.Name()) : -1;
        if (part < 0) {
            AddShape("Look", &owner, Platform::MeshShapes::Box(box->Size()), box->Center(), concrete, owner.Layer());
            continue;
        }
        auto look = SceneObject::Create("Look", &owner);
        look->SetLayer(owner.Layer());
        look->GetTransform().SetLocalPosition(box->Center());
        const auto& parts = model->Parts();
        for (std::size_t k = static_cast<std::size_t>(part) + 1; k < parts.size(); ++k)
            if (parts[k].parent == part) model->Instantiate(static_cast<int>(k), look.get(), owner.Layer());
    }
    // This follows the loop above because the model's pieces may bring the screen materials with
    // them. The picture is made on first need and shared by the screens that lack one.
    std::shared_ptr<Platform::Texture2D> picture;
    for (Platform::MeshRenderer* r : SceneObject::FindObjectsOfType<Platform::MeshRenderer>())
        if (auto m = r->SharedMaterial(); m && m->GetShader() && m->GetShader()->name == "Arena/Screen" && !m->MainTexture()) {
            if (!picture) picture = ScreenPicture();
            m->SetMainTexture(picture);
        }
    AddSun();
}

} // namespace Vevozer
