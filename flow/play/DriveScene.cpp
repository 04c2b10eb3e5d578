/*
 * Builds a walled arena with one drivable car, its smoke, cameras and HUD, and turns controls into
 * car commands. Build makes the physics arena and the car first, since a failure there returns
 * null, and then adds the parts that refer to that car. For a frame, the input from
 * ReadPlayerInput or ScriptedInput goes to Apply before the engine runs; TyreSmoke then reads the
 * wheels on physics steps, and Hud reads the car on updates. StateHash condenses the car's motion
 * into one number for comparing runs.
 */
#include "flow/play/DriveScene.h"
#include "flow/play/SceneDressing.h"

#include "car/effects/CarDressing.h"

#include "arena/cameras/CameraManager.h"
#include "arena/cameras/RaceCameraRig.h"

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/input/ControllerInput.h"
#include "platform/input/Input.h"
#include "platform/math/Noise.h"
#include "platform/math/Quat.h"
#include "platform/math/Scalar.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ParticleSystemRenderer.h"
#include "platform/render/Projector.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Atlas.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Root.h"
#include "platform/ui/Sprite.h"
#include "vehicle/Car.h"
#include "vehicle/CarBuilder.h"
#include "vehicle/IWheel.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <string>

namespace Vevozer {
namespace {

using Platform::Color;
using Platform::Quat;
using Platform::SceneObject;
using Platform::Vec3;

constexpr float kArenaSize = 240.0f;
constexpr int kUiHeight = 720;

void BuildArenaDressing()
{
    auto dressing = SceneObject::Create("ArenaDressing");
    AddShape("Ground", dressing.get(), Platform::MeshShapes::Plane(kArenaSize, kArenaSize, 8.0f), Vec3::Zero(),
             MakeMaterial("Standard", "Asphalt", Color::White(), AsphaltTexture()), 0);
    auto wallMaterial = MakeMaterial("Standard", "Wall", Color(0.75f, 0.72f, 0.68f, 1.0f));
    // Half the arena, 120 units: the walls are centred on its edges. They are 3 high and centred
    // at 1.5, so they stand on the ground.
    float h = kArenaSize * 0.5f;
    struct Wall {
        Vec3 position, size;
    } walls[] = {{{0, 1.5f, h}, {kArenaSize, 3, 1}}, {{0, 1.5f, -h}, {kArenaSize, 3, 1}},
                 {{h, 1.5f, 0}, {1, 3, kArenaSize}}, {{-h, 1.5f, 0}, {1, 3, kArenaSize}}};
    for (const Wall& w : walls) {
        Platform::MeshRenderer* wall = AddShape("Wall", dressing.get(), Platform::MeshShapes::Box(w.size), w.position, wallMaterial, 0);
        // The collider takes the same size as the drawn box, so the car hits the wall where it is
        // seen.
        wall->Object().AddComponent<Platform::BoxCollider>()->SetSize(w.size);
    }
    // Props: stacks of tyres (dark cylinders) and cones (orange boxes) along a slalom.
    auto cone = MakeMaterial("Standard", "Cone", Color(1.0f, 0.45f, 0.05f, 1.0f));
    auto tyre = MakeMaterial("Standard", "TyreStack", Color(0.12f, 0.12f, 0.13f, 1.0f));
    for (int i = 0; i < 10; ++i) {
        float z = 20.0f + 12.0f * static_cast<float>(i);
        AddShape("Cone", dressing.get(), Platform::MeshShapes::Box(Vec3(0.4f, 0.7f, 0.4f)), {i % 2 ? 4.0f : -4.0f, 0.35f, z}, cone, 0);
    }
    for (int i = 0; i < 6; ++i) {
        // Six stacks 24 apart, from x = -60 to x = 60, in a row behind the car's starting place.
        float x = -60.0f + 24.0f * static_cast<float>(i);
        Platform::MeshRenderer* stack = AddShape("TyreStack", dressing.get(), Platform::MeshShapes::Cylinder(0.6f, 1.2f, 12),
                                                 {x, 0.6f, -30.0f}, tyre, 0);
        stack->GetTransform().SetLocalRotation(Quat::Euler(0, 0, 90));
    }
    AddSun();
}

// Smoke from slipping tyres: each wheel in contact that slides emits into the shared system.
class TyreSmoke : public Platform::Component {
public:
    PLATFORM_CLONEABLE(TyreSmoke)
    TyreSmoke() = default;
    TyreSmoke(const TyreSmoke&) = default;
    Platform::Ref<Ruvex::Car> car;
    Platform::Ref<Platform::ParticleSystem> smoke;

    // Emits on even steps: the first call raises m_steps to 1 and returns, the second to 2 and
    // goes on. While the car or the smoke system is missing, the counter does not advance.
    void OnPhysicsStep() override
    {
        Ruvex::Car* c = car.Get();
        Platform::ParticleSystem* system = smoke.Get();
        // Every other step is dense enough and keeps the overdraw of big sprites down.
        if (!c || !system || (++m_steps & 1)) return;
        // Asks for eight wheel slots whatever the car has; a slot without a wheel gives null and
        // is skipped.
        for (int i = 0; i < 8; ++i) {
            Ruvex::IWheel* wheel = c->GetWheel(i);
            if (!wheel || !wheel->enabled() || !wheel->HasPatch()) continue;
            // Joins both slip values into one strength, whatever their sign. With sr 1 and sa 0 it
            // is 0.6, enough to smoke; with sr 0.5 and sa 2 it is 0.4, below the limit.
            float slip = std::fabs(wheel->sr()) * 0.6f + std::fabs(wheel->sa()) * 0.05f;
            if (slip < 0.5f) continue;
            Vec3 a, b, centre, normal;
            // Fetching the patch can still fail after HasPatch, and the centre must not be used
            // then.
            if (!wheel->GetPatch(a, b, centre, normal)) continue;
            Platform::EmitParams p;
            p.position = centre + Vec3(0, 0.25f, 0);
            p.velocity = wheel->smokeVelocity() * 0.2f + Vec3(0, 0.6f, 0);
            // Grows from 1.1 at the slip limit of 0.5 to 1.7 at a slip of 2, and no further.
            p.startSize = 0.9f + std::min(slip, 2.0f) * 0.4f;
            p.startLifetime = 1.8f;
            // Opacity runs from 85 at slip 0.5 to 160 at slip 2. The cap comes before the cast, as
            // a larger value might not fit in 8 bits.
            p.startColor = Platform::Color32(225, 225, 225, static_cast<std::uint8_t>(std::min(160.0f, 60.0f + slip * 50.0f)));
            system->Emit(p, 1);
        }
    }

private:
    int m_steps = 0;
};

// Speed, gear and time on the HUD.
class Hud : public Platform::Component {
public:
    PLATFORM_CLONEABLE(Hud)
    Hud() = default;
    Hud(const Hud&) = default;
    Platform::Ref<Ruvex::Car> car;
    Platform::Ref<Platform::UI::Label> speed, gear, time;
    Platform::Ref<Platform::UI::Sprite> rpm;

    // Refreshes the labels and the rev bar from the car. Each reference is checked by itself, so a
    // missing label does not stop the others.
    void OnUpdate() override
    {
        Ruvex::Car* c = car.Get();
        if (!c) return;
        char text[96];
        if (auto* s = speed.Get()) {
            // The speed is shown without its sign, so reversing at -12.6 reads 13.
            std::snprintf(text, sizeof text, "[ffd040]%d[-] km/h", static_cast<int>(std::lround(std::fabs(c->speedKMH()))));
            s->SetText(text);
        }
        if (auto* g = gear.Get()) {
            int n = c->gear();
            // The temporary string from to_string lives until the end of this whole statement, so
            // its c_str() is still valid inside snprintf.
            std::snprintf(text, sizeof text, "Gear [40d0ff]%s[-]", n < 0 ? "R" : n == 0 ? "N" : std::to_string(n).c_str());
            g->SetText(text);
        }
        if (auto* t = time.Get()) {
            std::snprintf(text, sizeof text, "Freestyle  %.1f s", Platform::Time::TimeSinceLevelLoad());
            t->SetText(text);
        }
        if (auto* r = rpm.Get()) {
            // 8000 rpm fills the bar: 4000 gives 0.5 and a colour halfway from green to red, and
            // higher revs stay at 1.
            float f = Platform::Clamp01(c->rpm() / 8000.0f);
            r->SetFillAmount(f);
            r->SetColor(Color::Lerp(Color(0.2f, 0.9f, 0.3f, 1), Color(1.0f, 0.2f, 0.1f, 1), f));
        }
    }
};

Platform::UI::Label* AddLabel(SceneObject* root, const char* name, const Vec3& position, Platform::UI::Pivot pivot, int fontSize)
{
    auto object = SceneObject::Create(name, root);
    // The race camera leaves this layer out and the UI camera draws nothing else, so an object on
    // another layer would miss the HUD.
    object->SetLayer(DriveScene::kUiLayer);
    auto label = object->AddComponent<Platform::UI::Label>();
    // The pivot first: changing it keeps the rectangle in place by moving the object.
    label->SetPivot(pivot);
    object->GetTransform().SetLocalPosition(position);
    label->SetOverflow(Platform::UI::Overflow::ResizeFreely);
    label->SetFontSize(fontSize);
    return label.get();
}

} // namespace

// Reads the mapped actions if they are installed, else fixed keys. The two sources are never mixed
// within one call.
DriveInput ReadPlayerInput()
{
    using Platform::ControllerInput;
    DriveInput in;
    // Steer stands for the whole set of driving actions: if it exists, the others are read without
    // a check.
    if (ControllerInput::FindAction("Steer") != nullptr) {
        // The driving actions installed at start-up, with the player's remaps.
        in.steer = ControllerInput::GetAxis(0, "Steer");
        // The pedals run from 0 up, so a negative axis value counts as released. Steering keeps
        // its sign, as that is its direction.
        in.throttle = std::max(0.0f, ControllerInput::GetAxis(0, "Accelerate"));
        in.brake = std::max(0.0f, ControllerInput::GetAxis(0, "Brake"));
        in.handbrake = std::max(0.0f, ControllerInput::GetAxis(0, "HandBrake"));
        in.changeCamera = ControllerInput::GetButtonDown(0, "ChangeCamera");
        return in;
    }
    using Platform::Input;
    using Platform::KeyCode;
    auto held = [](KeyCode a, KeyCode b) { return Input::GetKey(a) || Input::GetKey(b) ? 1.0f : 0.0f; };
    in.throttle = held(KeyCode::UpArrow, KeyCode::W);
    in.brake = held(KeyCode::DownArrow, KeyCode::S);
    // Right is positive. Holding both directions gives 1 - 1 = 0, so the car goes straight.
    in.steer = held(KeyCode::RightArrow, KeyCode::D) - held(KeyCode::LeftArrow, KeyCode::A);
    in.handbrake = Input::GetKey(KeyCode::Space) ? 1.0f : 0.0f;
    in.changeCamera = Input::GetKeyDown(KeyCode::C);
    return in;
}

// Depends on the time alone, so the same times give the same inputs. At 2 s it is full throttle
// straight ahead, at 3.5 s full steer with the handbrake, at 5 s steer 0.8 on full throttle, and
// from 8 s half throttle straight. Each test relies on the earlier ones having failed, so their
// order matters.
DriveInput ScriptedInput(float seconds)
{
    DriveInput in;
    if (seconds < 0.5f) return in;
    if (seconds < 3.0f) {
        in.throttle = 1.0f;
    } else if (seconds < 3.8f) {
        in.throttle = 1.0f;
        in.steer = 1.0f;
        in.handbrake = 1.0f;
    } else if (seconds < 8.0f) {
        in.throttle = 1.0f;
        in.steer = 0.8f;
    } else {
        in.throttle = 0.5f;
    }
    return in;
}

// Makes the objects in the current engine and returns the handle that drives them. It gives null,
// with a log line, when the arena, the layout or the car fails; nothing after the car can make it
// fail.
std::unique_ptr<DriveScene> DriveScene::Build()
{
    if (!Ruvex::BuildFlatArena(kArenaSize)) {
        Platform::Log::Error("[DriveScene] The arena could not be built");
        return nullptr;
    }
    std::optional<Ruvex::CarLayout> layout = Ruvex::LoadDefaultCarLayout();
    if (!layout) {
        Platform::Log::Error("[DriveScene] The default car could not be read");
        return nullptr;
    }
    // The mask has each layer's bit set except the car's own.
    Ruvex::Car* car = Ruvex::BuildCar(*layout, {0.0f, 0.1f, 0.0f}, Quat::Identity(), kCarLayer, ~(1u << kCarLayer));
    if (!car) {
        Platform::Log::Error("[DriveScene] The car could not be built");
        return nullptr;
    }
    std::unique_ptr<DriveScene> scene(new DriveScene());
    scene->m_car = car;
    BuildArenaDressing();
    DressCar(*car, layout->colliderSize, layout->colliderCenter);
    AddSkidMarks(*car);

    auto smokeObject = SceneObject::Create("TyreSmoke");
    // Inactive while it is set up, so the system does not wake before playOnAwake is off.
    smokeObject->SetActive(false);
    Platform::ParticleSystem* smoke = smokeObject->AddComponent<Platform::ParticleSystem>().get();
    smoke->playOnAwake = false;
    // No steady stream: the puffs come from TyreSmoke's Emit calls.
    smoke->rateOverTime = 0.0f;
    // World space leaves the puffs where the tyre made them; the slightly negative gravity below
    // lets them rise.
    smoke->simulationSpace = Platform::ParticleSpace::World;
    smoke->gravityModifier = -0.03f;
    smoke->maxParticles = 300;
    auto smokeLook = smokeObject->AddComponent<Platform::ParticleSystemRenderer>();
    smokeLook->fadeOut = true;
    smokeLook->SetSharedMaterial(MakeMaterial("Particles/Smoke", "Smoke", Color::White()));
    smokeObject->SetActive(true);
    // The car's sounds (this scene keeps its own smoke and shadow).
    CarDressing::Options sounds;
    sounds.smoke = sounds.shadow = false;
    CarDressing::Fit(car->Object(), sounds);
    auto emitter = car->Object().AddComponent<TyreSmoke>();
    emitter->car = car;
    emitter->smoke = smoke;

    auto cameraObject = SceneObject::Create("RaceCamera");
    cameraObject->SetTag("MainCamera");
    Platform::Camera* camera = cameraObject->AddComponent<Platform::Camera>().get();
    camera->clearFlags = Platform::CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(0.55f, 0.7f, 0.9f, 1.0f);
    // Draws every layer but the UI's; the UI camera's mask further down is the exact opposite, so
    // no object is drawn by both.
    camera->cullingMask = ~(1 << kUiLayer);
    camera->fieldOfView = 55.0f;
    camera->farClipPlane = 600.0f;
    scene->m_raceCamera = camera;
    // The race's managed cameras, straight into driving: play mode has no intro state.
    RaceCameraRig::AddRigPoints(*car);
    // Without a manager the scene still works: the camera exists, m_cameras is not set here, and
    // Apply then ignores the camera button.
    if (CameraManager* cameras = RaceCameraRig::Spawn(*camera)) {
        cameras->SetCar(car);
        cameras->SetState(CameraState::Driving);
        scene->m_cameras = cameras;
    }

    // The HUD: a UI root of 720 units high seen by an orthographic camera of size 1.
    auto root = SceneObject::Create("UI Root");
    root->SetLayer(kUiLayer);
    // Puts the HUD well below the arena. Its camera is a child of the root and moves with it, so
    // the view of the labels stays the same.
    root->GetTransform().SetPosition({0, -500, 0});
    auto uiRoot = root->AddComponent<Platform::UI::Root>();
    uiRoot->scaling = Platform::UI::RootScaling::Constrained;
    uiRoot->manualHeight = kUiHeight;
    root->AddComponent<Platform::UI::Panel>();
    auto uiCameraObject = SceneObject::Create("UICamera", root.get());
    uiCameraObject->SetTag("UICamera");
    uiCameraObject->SetLayer(kUiLayer);
    Platform::Camera* uiCamera = uiCameraObject->AddComponent<Platform::Camera>().get();
    uiCamera->orthographic = true;
    uiCamera->orthographicSize = 1.0f;
    uiCamera->nearClipPlane = -10.0f;
    uiCamera->farClipPlane = 10.0f;
    uiCamera->clearFlags = Platform::CameraClearFlags::Depth;
    uiCamera->cullingMask = 1 << kUiLayer;
    uiCamera->depth = 1.0f;
    scene->m_uiCamera = uiCamera;
    uiRoot->UpdateScale();

    // Half the screen in UI units, measured from the centre. At 16:9 this is 360 * 1.778 = 640, so
    // the speed label sits at x = -608, y = -332, 32 in from the left and 28 up from the bottom.
    // The aspect is read once, at build time.
    float halfWidth = kUiHeight * 0.5f * Platform::Application::ScreenAspect();
    float halfHeight = kUiHeight * 0.5f;
    auto hud = root->AddComponent<Hud>();
    hud->car = car;
    scene->m_speed = AddLabel(root.get(), "Speed", {-halfWidth + 32, -halfHeight + 28, 0}, Platform::UI::Pivot::BottomLeft, 56);
    hud->speed = scene->m_speed;
    hud->gear = AddLabel(root.get(), "Gear", {-halfWidth + 32, -halfHeight + 96, 0}, Platform::UI::Pivot::BottomLeft, 28);
    hud->time = AddLabel(root.get(), "Time", {-halfWidth + 32, halfHeight - 28, 0}, Platform::UI::Pivot::TopLeft, 28);

    // The rev bar: a filled sprite from a one-sprite white atlas.
    auto atlasTexture = std::make_shared<Platform::Texture2D>(4, 4, Platform::TextureFormat::RGBA32);
    // 16 pixels fill the 4 by 4 texture. Plain white lets the sprite's own colour show unchanged.
    std::vector<Platform::Color32> white(16, Platform::Color32(255, 255, 255, 255));
    atlasTexture->SetPixels32(white);
    atlasTexture->Apply();
    auto atlas = root->AddComponent<Platform::UI::Atlas>();
    // The sprite covers the whole texture. Its name has to match the one given to SetSpriteName
    // below.
    atlas->sprites.push_back({"White", 0, 0, 4, 4});
    atlas->spriteMaterial = MakeMaterial("UI/Atlas", "HudAtlas", Color::White(), atlasTexture);
    auto barObject = SceneObject::Create("RevBar", root.get());
    barObject->SetLayer(kUiLayer);
    auto bar = barObject->AddComponent<Platform::UI::Sprite>();
    bar->SetAtlas(atlas.get());
    bar->SetSpriteName("White");
    bar->SetPivot(Platform::UI::Pivot::BottomLeft);
    bar->SetDimensions(260, 14);
    barObject->GetTransform().SetLocalPosition({-halfWidth + 32, -halfHeight + 140, 0});
    // The filled type is what makes the amount set by Hud show as the bar's length.
    bar->type = Platform::UI::SpriteType::Filled;
    bar->fillDirection = Platform::UI::SpriteFillDirection::Horizontal;
    hud->rpm = bar.get();
    return scene;
}

// Hands the input to the car; call it before the engine's frame so that frame's physics steps use
// it. The camera moves on one step for each call with changeCamera set, so that flag must be true
// only in the frame of the press.
void DriveScene::Apply(const DriveInput& input)
{
    m_car->accelerate(input.throttle);
    m_car->brake(input.brake);
    m_car->handbrake(input.handbrake);
    m_car->SetSteer(input.steer, true);
    if (input.changeCamera && m_cameras) m_cameras->GoToNextDrivingCamera();
}

// Xors in each value's 32 bits and multiplies, as FNV-1a does with bytes. It works on bit
// patterns, so the smallest difference changes the input, and even 0.0 and -0.0 count as
// different. The order of the values is part of the result.
std::uint64_t DriveScene::StateHash() const
{
    std::uint64_t hash = 1469598103934665603ull;
    auto mix = [&](float v) {
        hash ^= std::bit_cast<std::uint32_t>(v);
        hash *= 1099511628211ull;
    };
    const Platform::Transform& t = m_car->GetTransform();
    for (float v : {t.Position().x, t.Position().y, t.Position().z, t.Rotation().x, t.Rotation().y, t.Rotation().z,
                    t.Rotation().w, m_car->speedMPS(), m_car->rpm()})
        mix(v);
    // Adds the six velocity components. Without a body the hash covers just the nine values above,
    // so such hashes do not compare with those of a car that has one.
    if (const Platform::Rigidbody* body = m_car->getRigidbody()) {
        Vec3 v = body->Velocity(), w = body->AngularVelocity();
        for (float x : {v.x, v.y, v.z, w.x, w.y, w.z}) mix(x);
    }
    return hash;
}

} // namespace Vevozer
