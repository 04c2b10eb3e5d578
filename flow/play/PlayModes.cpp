#include "flow/play/PlayModes.h"

#include "flow/play/DriveLoop.h"
#include "flow/play/DriveScene.h"
#include "flow/play/FrameRecorder.h"
#include "flow/play/SceneDressing.h"
#include "arena/cameras/CameraManager.h"
#include "catalogue/LevelFactory.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Root.h"
#include "platform/ui/Atlas.h"
#include "platform/ui/Sprite.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/render/Png.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixdown.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/window/Window.h"
#include "vehicle/Car.h"
#include "vehicle/scene/RUVEXCar.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ostream>
#include <span>
#include <thread>

namespace Vevozer {
namespace {

constexpr float kPhysicsStep = 0.02f;

// An engine at the game's physics step with the drive built in it.
struct Drive {
    Platform::Engine engine;
    std::unique_ptr<DriveScene> scene;
};

// Null, with a line on `out` naming the mode, when the drive cannot be set up.
std::unique_ptr<Drive> StartDrive(std::ostream& out, const char* mode)
{
    auto drive = std::make_unique<Drive>();
    drive->engine.SetFixedDeltaTime(kPhysicsStep);
    drive->scene = DriveScene::Build();
    if (drive->scene) return drive;
    out << mode << ": the drive could not be set up\n";
    return nullptr;
}

void SetLayerBelow(Platform::SceneObject& object, int layer)
{
    object.SetLayer(layer);
    Platform::Transform& t = object.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) SetLayerBelow(t.Child(i)->Object(), layer);
}

// The race's interface roots (its move alerts and the race screen) as a HUD of 720 units high,
// drawn over the race by an orthographic camera of its own. The race screen is built as a
// bare panel; left at the world's origin, its widgets would stand in the arena as white slabs.
Platform::Camera* ShowRaceUi()
{
    Platform::SceneObject* root = Platform::SceneObject::Find("RaceUI");
    if (!root) return nullptr;
    root->GetTransform().SetPosition({0, -500, 0});
    auto uiRoot = root->AddComponent<Platform::UI::Root>();
    uiRoot->scaling = Platform::UI::RootScaling::Constrained;
    uiRoot->manualHeight = 720;
    if (Platform::SceneObject* screen = Platform::SceneObject::Find("RaceScreen")) {
        screen->GetTransform().SetParent(root, false);
        screen->GetTransform().SetLocalPosition(Platform::Vec3::Zero());
        // No intro state runs in the headless race: its target rows would stay on screen.
        if (Platform::Transform* intro = screen->GetTransform().Find("Intro")) intro->Object().SetActive(false);
    }
    auto cameraObject = Platform::SceneObject::Create("UICamera", root);
    Platform::Camera* ui = cameraObject->AddComponent<Platform::Camera>().get();
    ui->orthographic = true;
    ui->orthographicSize = 1.0f;
    ui->nearClipPlane = -10.0f;
    ui->farClipPlane = 10.0f;
    ui->clearFlags = Platform::CameraClearFlags::Depth;
    ui->cullingMask = 1 << DriveScene::kUiLayer;
    ui->depth = 1.0f;
    SetLayerBelow(*root, DriveScene::kUiLayer);
    uiRoot->UpdateScale();
    return ui;
}

// The race screen's atlas (data/UI/Atlases/RaceScreen.*, scripts/make_race_atlas.py) on an object
// of its own; none, with a line, when it cannot be read (the sprites then stay plain).
Platform::UI::Atlas* LoadRaceAtlas()
{
    auto bytes = Platform::Resources::LoadBytes("UI/Atlases/RaceScreen.png");
    auto data = Platform::Resources::LoadJson("UI/Atlases/RaceScreen");
    auto image = bytes ? Platform::Png::Decode(*bytes) : std::nullopt;
    if (!image || !data) {
        Platform::Log::Error("[RaceFrames] The race screen's atlas (UI/Atlases/RaceScreen) cannot be read");
        return nullptr;
    }
    auto texture = std::make_shared<Platform::Texture2D>(image->width, image->height, Platform::TextureFormat::RGBA32);
    texture->name = "RaceScreen";
    std::vector<Platform::Color32> pixels(static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height));
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) {
            const std::uint8_t* p = image->rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(image->width) + static_cast<std::size_t>(x)) * 4;
            pixels[static_cast<std::size_t>(image->height - 1 - y) * static_cast<std::size_t>(image->width) + static_cast<std::size_t>(x)] = {p[0], p[1], p[2], p[3]};
        }
    texture->SetPixels32(pixels);
    texture->Apply();
    auto object = Platform::SceneObject::Create("RaceScreenAtlas");
    auto atlas = object->AddComponent<Platform::UI::Atlas>();
    if (!atlas->LoadJson(*data)) return nullptr;
    atlas->spriteMaterial = MakeMaterial("UI/Atlas", "RaceScreen", Platform::Color::White(), texture);
    return atlas.get();
}

// Sprites under root without an atlas take the atlas's sprite of their object's name (digits at
// the end dropped: "Glint0" is "Glint"); the move alerts come and go, so this runs every frame.
void ApplyRaceAtlas(Platform::UI::Atlas& atlas, Platform::SceneObject& root)
{
    for (Platform::UI::Sprite* sprite : root.GetComponentsInChildren<Platform::UI::Sprite>(true)) {
        if (sprite->GetAtlas()) continue;
        std::string name = sprite->Object().Name();
        while (!name.empty() && name.back() >= '0' && name.back() <= '9') name.pop_back();
        if (!atlas.GetSprite(name)) continue;
        sprite->SetAtlas(&atlas);
        sprite->SetSpriteName(name);
    }
}

} // namespace

bool RaceLook::SetUp(RaceSession& session, bool models)
{
    if (!session.car) return false;
    const std::string scene = Platform::Scenes::ActiveSceneName();
    const ArenaAsset* arena = LevelFactory::Instance() ? LevelFactory::Instance()->GetArena(scene) : nullptr;
    DressArena(arena ? arena->GroundSize : 200.0f, models ? scene : std::string());
    if (models) DressCatalogueCar(*session.car);
    else DressCarBoxes(*session.car);
    AddSkidMarks(*session.car);
    // The race's own camera and rig (RaceCameraRig::SetUpForCar), seen in the frames.
    m_race = session.cameras ? session.cameras->Camera.Get() : Platform::Camera::Main();
    if (m_race) {
        m_race->fieldOfView = 55.0f;
        m_race->cullingMask = ~(1 << DriveScene::kUiLayer);
    }
    m_ui = ShowRaceUi();
    m_atlas = LoadRaceAtlas();
    Frame(); // the first frame is drawn before the race's first onFrame
    return true;
}

void RaceLook::Frame()
{
    // Alerts come and go under the race's interface root: each is drawn by the UI camera.
    if (Platform::SceneObject* ui = Platform::SceneObject::Find("RaceUI")) {
        SetLayerBelow(*ui, DriveScene::kUiLayer);
        if (m_atlas) ApplyRaceAtlas(*m_atlas, *ui);
    }
}

int RunRaceFrames(std::ostream& out, const FramesOptions& options, ::RaceOptions race)
{
    Platform::Application::SetScreenSize(options.width, options.height);
    auto renderer = Platform::GlRenderer::CreateOffscreen();
    if (!renderer) {
        out << "race: cannot render frames: " << Platform::GlRenderer::LastError() << "\n";
        return 1;
    }
    FrameRecorder recorder(options.framesDirectory, options.every);
    if (!options.contactSheet.empty()) recorder.KeepThumbnails(160);
    bool written = true;
    RaceLook look;
    auto setUp = race.onSetUp;
    race.onSetUp = [&, setUp](RaceSession& session) { return look.SetUp(session, options.models) && (!setUp || setUp(session)); };
    auto frame = race.onFrame;
    race.onFrame = [&, frame](RaceSession& session) {
        look.Frame();
        renderer->EndFrame();
        if (written && !recorder.FrameDone(Platform::RenderTexture::Screen())) written = false;
        if (frame) frame(session);
    };
    RaceReport report = RunRace(out, race);
    if (!report.ran || !written) return 1;
    if (!options.contactSheet.empty()) {
        if (!recorder.WriteContactSheet(options.contactSheet)) return 1;
        out << "race: contact sheet of " << recorder.Written() << " frames in " << options.contactSheet << "\n";
    }
    out << "race: " << recorder.Written() << " frames of " << options.width << "x" << options.height << " in "
        << options.framesDirectory << " (" << renderer->DeviceName() << "), " << report.moves.size() << " moves banked, score "
        << static_cast<int>(report.score) << "\n";
    return 0;
}

int RunPlay(std::ostream& out, const PlayOptions& options)
{
    Platform::Window::Options windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    auto window = Platform::Window::Open(windowOptions);
    if (!window) {
        out << "play: no window could be opened (is there a display?)\n";
        return 1;
    }
    auto renderer = Platform::GlRenderer::CreateOnCurrentContext();
    if (!renderer) {
        out << "play: cannot draw in the window: " << Platform::GlRenderer::LastError() << "\n";
        return 1;
    }
    Platform::Application::SetTargetFrameRate(window->RefreshRate());
    auto drive = StartDrive(out, "play");
    if (!drive) return 1;
    Platform::Engine& engine = drive->engine;
    DriveScene* scene = drive->scene.get();
    // Sound through the system's audio device when there is one, silent otherwise. Declared
    // after the window, so it closes before the window shuts SDL down.
    auto speakers = Platform::AudioDevice::Open(Platform::AudioMixdown::kDefaultSampleRate);
    if (!speakers) out << "play: no sound (" << Platform::AudioDevice::LastError() << ")\n";
    DriveLoop::SoundSink sink;
    if (speakers) sink = [device = speakers.get()](std::span<const float> stereo) { device->Queue(stereo); };
    DriveLoop loop(engine, *scene, std::move(sink), speakers ? speakers->SampleRate() : Platform::AudioMixdown::kDefaultSampleRate);
    out << "play: " << renderer->DeviceName() << ", " << window->Width() << "x" << window->Height() << " at "
        << window->RefreshRate() << " Hz; arrows or W/A/S/D drive, space is the handbrake, C changes camera, Escape quits\n";
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now(), start = last;
    const auto period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / std::max(1, Platform::Application::TargetFrameRate())));
    while (window->PollEvents(engine) && !Platform::Application::QuitRequested()) {
        auto now = Clock::now();
        loop.Frame(std::chrono::duration<float>(now - last).count());
        last = now;
        if (Platform::Input::GetKeyDown(Platform::KeyCode::Escape)) break;
        window->Present(*renderer);
        renderer->EndFrame();
        if (options.seconds > 0.0f && std::chrono::duration<float>(now - start).count() >= options.seconds) break;
        // Without a display that waits for its refresh (a virtual one), no faster than its rate:
        // frames nobody sees would take the processor from the ones they see.
        std::this_thread::sleep_until(now + period);
    }
    out << "play: final speed " << static_cast<int>(std::fabs(scene->Car().speedKMH())) << " km/h\n";
    if (!options.screenshot.empty()) {
        renderer->PresentScreen(window->Width(), window->Height());
        std::vector<Platform::Color32> pixels = window->ReadPixels();
        Platform::Texture2D shot(window->Width(), window->Height(), Platform::TextureFormat::RGB24);
        shot.SetPixels32(pixels);
        if (!WriteOpaquePng(shot, options.screenshot)) return 1;
        out << "play: screenshot " << options.screenshot << "\n";
    }
    return 0;
}

} // namespace Vevozer
