#include "flow/play/PlayModes.h"

#include "flow/play/DriveScene.h"
#include "flow/play/FrameRecorder.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/window/Window.h"
#include "vehicle/Car.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ostream>
#include <span>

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

} // namespace

int RunRaceFrames(std::ostream& out, const RaceOptions& options)
{
    Platform::Application::SetScreenSize(options.width, options.height);
    auto renderer = Platform::GlRenderer::CreateOffscreen();
    if (!renderer) {
        out << "race: cannot render frames: " << Platform::GlRenderer::LastError() << "\n";
        return 1;
    }
    auto drive = StartDrive(out, "race");
    if (!drive) return 1;
    Platform::Engine& engine = drive->engine;
    DriveScene* scene = drive->scene.get();
    FrameRecorder recorder(options.framesDirectory, options.every);
    const float frame = 1.0f / 60.0f;
    int frames = static_cast<int>(options.seconds / frame);
    for (int i = 0; i < frames; ++i) {
        scene->Apply(ScriptedInput(Platform::Time::TimeSinceLevelLoad()));
        engine.RunFrame(frame);
        renderer->EndFrame();
        if (!recorder.FrameDone(Platform::RenderTexture::Screen())) return 1;
    }
    out << "race: " << recorder.Written() << " frames of " << options.width << "x" << options.height << " in "
        << options.framesDirectory << " (" << renderer->DeviceName() << "), speed at the end "
        << static_cast<int>(std::fabs(scene->Car().speedKMH())) << " km/h\n";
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
    out << "play: " << renderer->DeviceName() << ", " << window->Width() << "x" << window->Height() << " at "
        << window->RefreshRate() << " Hz; arrows or W/A/S/D drive, space is the handbrake, C changes camera, Escape quits\n";
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now(), start = last;
    while (window->PollEvents(engine) && !Platform::Application::QuitRequested()) {
        auto now = Clock::now();
        float dt = std::clamp(std::chrono::duration<float>(now - last).count(), 1e-4f, 0.1f);
        last = now;
        scene->Apply(ReadPlayerInput());
        engine.RunFrame(dt);
        if (Platform::Input::GetKeyDown(Platform::KeyCode::Escape)) break;
        window->Present(*renderer);
        renderer->EndFrame();
        if (options.seconds > 0.0f && std::chrono::duration<float>(now - start).count() >= options.seconds) break;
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
