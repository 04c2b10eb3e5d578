/*
 * Replaces the view of a paused camera with one blurred still. The static calls, made directly or
 * through the state tree link, find the target cameras and change each one's activation count,
 * which switches the component on and off. While enabled, OnRenderImage passes frames through
 * until a wait count runs out, captures and blurs one, and from the next frame on empties the
 * culling mask and shows the still. Disabling the component or changing quality drops the still
 * and restores the saved mask.
 */
#include "ui/camera/PauseCameraFreezer.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "core/quality/VelkorQualitySettings.h"
#include "core/states/StateTreeLinks.h"
#include "platform/engine/Application.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderTexture.h"

namespace {

// What the states call when they freeze the main camera picture.
class FreezerLink : public StateTreeLinks::ICameraFreezer {
public:
    void Activate() override { PauseCameraFreezer::Activate(); }
    void Deactive() override { PauseCameraFreezer::Deactive(); }
};

FreezerLink& Link()
{
    // The link is registered by address, so it needs static lifetime; repeated InstallLink calls
    // pass the same object.
    static FreezerLink link;
    return link;
}

std::string Lower(std::string text)
{
    // Taking unsigned char keeps bytes above 127 from reaching std::tolower as negative values,
    // which is undefined behaviour.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Targets are looked up again on each call, so an Activate and its Deactive balance only while the
// main camera and active scene stay the same. Without a main camera the garage probe is skipped
// too.
template <class F>
void ForEachTarget(F&& apply)
{
    Platform::Camera* main = Platform::Camera::Main();
    if (main == nullptr)
        return;
    if (auto* freezer = main->GetComponent<PauseCameraFreezer>())
        apply(*freezer);
    if (Lower(Platform::Scenes::ActiveSceneName()) != "garage")
        return;
    if (Platform::SceneObject* probe = PauseCameraFreezer::GarageProbeObject())
        if (auto* freezer = probe->GetComponent<PauseCameraFreezer>())
            apply(*freezer);
}

} // namespace

void PauseBlurEffect::BlurInPlace(Platform::RenderTexture& image) const
{
    const int width = image.Width();
    const int height = image.Height();
    if (width <= 0 || height <= 0 || radius <= 0)
        return;
    std::vector<Platform::Color32> pixels = image.Pixels32();
    std::vector<Platform::Color32> pass(pixels.size());
    auto at = [width](int x, int y) { return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x; };
    // Each iteration blurs along rows, then along columns, which gives a square box blur for 2 *
    // (2 * radius + 1) samples per pixel. With radius 2, a lone 255 in a black row becomes 51 in
    // five neighbouring pixels after the horizontal pass.
    for (int i = 0; i < iterations; ++i) {
        for (int horizontal = 1; horizontal >= 0; --horizontal) {
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    int sum[4] = {0, 0, 0, 0};
                    int count = 0;
                    for (int d = -radius; d <= radius; ++d) {
                        // Clamping repeats the border pixel, so count stays 2 * radius + 1 at the
                        // edges: at x = 0 with radius 2 the columns read are 0, 0, 0, 1, 2.
                        const int sx = horizontal ? std::clamp(x + d, 0, width - 1) : x;
                        const int sy = horizontal ? y : std::clamp(y + d, 0, height - 1);
                        const Platform::Color32& p = pixels[at(sx, sy)];
                        sum[0] += p.r;
                        sum[1] += p.g;
                        sum[2] += p.b;
                        sum[3] += p.a;
                        ++count;
                    }
                    pass[at(x, y)] = Platform::Color32(static_cast<std::uint8_t>(sum[0] / count),
                                                       static_cast<std::uint8_t>(sum[1] / count),
                                                       static_cast<std::uint8_t>(sum[2] / count),
                                                       static_cast<std::uint8_t>(sum[3] / count));
                }
            }
            // The result of one pass is the input of the next; reading and writing the same buffer
            // would mix blurred pixels into the sums.
            pixels.swap(pass);
        }
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.SetPixel32(x, y, pixels[at(x, y)]);
}

PauseCameraFreezer::PauseCameraFreezer() { SetEnabled(false); }

// Only the wait count is carried over by this class; the still, the camera and the activation
// count start fresh in a copy.
PauseCameraFreezer::PauseCameraFreezer(const PauseCameraFreezer& other)
    : Platform::Component(other), Platform::CameraHook(other), _numFramesToWait(other._numFramesToWait)
{
}

void PauseCameraFreezer::Activate()
{
    ForEachTarget([](PauseCameraFreezer& freezer) { freezer.ActivateEffect(); });
}

void PauseCameraFreezer::Deactive()
{
    ForEachTarget([](PauseCameraFreezer& freezer) { freezer.DeactiveEffect(); });
}

void PauseCameraFreezer::SetGarageProbeObject(Platform::SceneObject* object)
{
    s_garageProbeObject = Platform::Ref<Platform::SceneObject>(object);
}

Platform::SceneObject* PauseCameraFreezer::GarageProbeObject() { return s_garageProbeObject->Get(); }

void PauseCameraFreezer::InstallLink() { StateTreeLinks::SetCameraFreezer(&Link()); }

void PauseCameraFreezer::ActivateEffect()
{
    // ReleaseCapture leaves this flag set, so a new freeze clears it; otherwise ending the freeze
    // before a capture would restore a mask from an earlier one.
    if (_numActivations == 0)
        _cullingMaskCached = false;
    // A Deactive that came first cancels the next Activate: the count goes 0, -1, then back to 0,
    // and the component stays disabled.
    const bool wasNegative = _numActivations < 0;
    ++_numActivations;
    if (!wasNegative)
        SetEnabled(true);
}

void PauseCameraFreezer::DeactiveEffect()
{
    --_numActivations;
    if (_numActivations <= 0)
        SetEnabled(false);
}

void PauseCameraFreezer::OnCreate() { InstallLink(); }

void PauseCameraFreezer::OnRenderImage(Platform::RenderTexture& source, Platform::RenderTexture& destination)
{
    Platform::Camera* camera = _camera.Get();
    if (camera == nullptr)
        camera = GetComponent<Platform::Camera>();
    if (_numFramesToWait > 0) {
        --_numFramesToWait;
        Platform::Graphics::Blit(source, destination);
        return;
    }
    if (_activeRT == nullptr) {
        const int width = std::max(1, Platform::Application::ScreenWidth());
        const int height = std::max(1, Platform::Application::ScreenHeight());
        _activeRT = std::make_shared<Platform::RenderTexture>(width, height, 24);
        Platform::Graphics::Blit(source, *_activeRT);
        if (auto* blur = GetComponent<PauseBlurEffect>())
            blur->BlurInPlace(*_activeRT);
        Platform::Graphics::Blit(source, destination);
        // The real mask is saved in the capture frame, before any later frame sets it to 0. This
        // frame still shows the unblurred source.
        if (camera != nullptr) {
            _cameraCullingMask = camera->cullingMask;
            _cullingMaskCached = true;
        }
        return;
    }
    if (camera != nullptr)
        camera->cullingMask = 0;
    Platform::Graphics::Blit(*_activeRT, destination);
}

void PauseCameraFreezer::OnEnable() { StartRoutine(TakeCameraNextFrame()); }

void PauseCameraFreezer::OnDisable()
{
    ReleaseCapture();
    VelkorQualitySettings::OnQualityLevelChange.Unsubscribe(this, &PauseCameraFreezer::OnQualityLevelChange);
}

void PauseCameraFreezer::OnQualityLevelChange(VelkorQualityLevel level)
{
    (void)level;
    ReleaseCapture();
    // After a change, four frames show the live scene, the fifth is captured and the sixth is the
    // first to show the new still.
    _numFramesToWait = kFramesAfterQualityChange;
}

void PauseCameraFreezer::ReleaseCapture()
{
    _activeRT.reset();
    // The mask is written back only if a capture saved it. The component lookup covers a release
    // that happens before TakeCameraNextFrame has filled _camera.
    if (_cullingMaskCached)
        if (Platform::Camera* camera = _camera ? _camera.Get() : GetComponent<Platform::Camera>())
            camera->cullingMask = _cameraCullingMask;
}

Platform::Routine PauseCameraFreezer::TakeCameraNextFrame()
{
    co_await Platform::Wait::NextFrame();
    _camera = Platform::Ref<Platform::Camera>(GetComponent<Platform::Camera>());
    VelkorQualitySettings::OnQualityLevelChange.Subscribe(this, &PauseCameraFreezer::OnQualityLevelChange);
}
