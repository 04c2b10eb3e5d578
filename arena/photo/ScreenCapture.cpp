/*
 * Takes a screenshot in steps spread over several frames, then writes it as a PNG and hands it to
 * the share service. OnLateUpdate turns a request into one run of the virtual Capture routine.
 * Both versions render through RenderInto, decorate the pixels held in screenshot and finish in
 * SaveAndShare. Failures go through Fail into m_result, which is filled in before
 * OnCaptureComplete is raised, so listeners can read the outcome.
 */
#include "arena/photo/ScreenCapture.h"

#include "arena/photo/ScreenshotImage.h"
#include "core/debug/DebugToolsConfig.h"
#include "core/gameplay/BuildConfig.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"
#include "platform/services/ShareService.h"

namespace {

// A missing file gives null without a log entry, a file that cannot be decoded gives null with
// one. Capture leaves the decoration out in both cases.
std::shared_ptr<Platform::Texture2D> LoadResourceImage(const std::string& name)
{
    auto bytes = Platform::Resources::LoadBytes(name + ".png");
    if (!bytes) return nullptr;
    auto image = std::make_shared<Platform::Texture2D>(1, 1, Platform::TextureFormat::RGBA32);
    if (!image->LoadImage(*bytes)) {
        Platform::Log::Error("[CameraCapture] Cannot decode " + name);
        return nullptr;
    }
    return image;
}

} // namespace

ScreenCapture::ScreenCapture() : captureKeyEnabled(DebugTools::kBuilt) {}

// Copies only the size and the key setting. The textures, the pending request, the last result and
// the running routine stay with the original; OnCreate gives the copy its own textures.
ScreenCapture::ScreenCapture(const ScreenCapture& other)
    : Component(other), width(other.width), height(other.height), captureKeyEnabled(other.captureKeyEnabled)
{
}

std::string ScreenCapture::OutputPath()
{
    return Platform::ShareService::TemporaryCachePath() + "/screenshot.png";
}

std::string ScreenCapture::WatermarkLocation()
{
    return Platform::Resources::AssetsDirectory() + "/StreamingAssets/" + kWatermarkFile;
}

void ScreenCapture::OnCreate()
{
    // Allocated once at the present size, while RenderInto reads width and height anew for each
    // capture. A different size therefore has to be set before this runs.
    screenshot = std::make_shared<Platform::Texture2D>(width, height, Platform::TextureFormat::RGB24, false);
    watermark = std::make_shared<Platform::Texture2D>(1, 1, Platform::TextureFormat::RGBA32, false);
}

void ScreenCapture::OnLateUpdate()
{
    bool key = captureKeyEnabled && Platform::Input::GetKeyDown(Platform::KeyCode::K);
    if (!takeShot && !key) return;
    // Cleared before the check for a running capture, so a request made during one is dropped and
    // not carried over to the next frame.
    takeShot = false;
    if (IsCapturing()) {
        Platform::Log::Info("[CameraCapture] A capture is running; this request is ignored", &Object());
        return;
    }
    // Emptied before the routine starts, so the error or paths of an earlier capture cannot appear
    // in the new result.
    m_result = {};
    m_capture = StartRoutine(Capture());
}

// Points the camera at a temporary target, renders, and copies the pixels into image. The target
// must be the active one while ReadPixels runs, since that is where it reads from. The camera's
// own target is put back and the active target cleared before the temporary one is released, on a
// failed read as well.
bool ScreenCapture::RenderInto(Platform::Camera& camera, Platform::Texture2D& image)
{
    auto target = Platform::RenderTexture::GetTemporary(width, height, 24);
    std::shared_ptr<Platform::RenderTexture> previous = camera.targetTexture;
    camera.targetTexture = target;
    camera.Render();
    Platform::RenderTexture::SetActive(target.get());
    bool read = image.ReadPixels(Platform::Rect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)), 0, 0);
    image.Apply();
    camera.targetTexture = previous;
    Platform::RenderTexture::SetActive(nullptr);
    Platform::RenderTexture::ReleaseTemporary(target);
    return read;
}

bool ScreenCapture::LoadWatermark()
{
    std::string location = WatermarkLocation();
    // A location with a scheme is an address inside a package, not a path that file reading could
    // open, so it is turned down before the attempt.
    if (location.find("://") != std::string::npos) {
        Platform::Log::Error("[CameraCapture] Packed assets cannot be fetched here: " + location, &Object());
        return false;
    }
    auto bytes = Platform::Files::ReadAllBytes(location);
    auto image = std::make_shared<Platform::Texture2D>(1, 1, Platform::TextureFormat::RGBA32, false);
    if (!bytes || !image->LoadImage(*bytes)) {
        Platform::Log::Error("[CameraCapture] Cannot read the watermark " + location, &Object());
        return false;
    }
    image->Apply();
    // Replaced only after successful decoding; on failure the member keeps its earlier texture and
    // the callers go on without a watermark.
    watermark = image;
    return true;
}

// Records and logs the error but does not raise OnCaptureComplete; the caller has to do that. A
// filePath already stored stays, so a capture that failed at sharing still names the PNG it wrote.
void ScreenCapture::Fail(const std::string& error)
{
    m_result.succeeded = false;
    m_result.error = error;
    Platform::Log::Error("[CameraCapture] " + error, &Object());
}

// Each step runs only if the one before it succeeded, and success is set only once sharing has
// worked. All outcomes reach the clean-up and the completion event at the end.
void ScreenCapture::SaveAndShare()
{
    std::vector<std::uint8_t> png = screenshot->EncodeToPNG();
    std::string path = OutputPath();
    if (png.empty()) {
        Fail("The screenshot could not be encoded");
    } else if (!Platform::Files::WriteAllBytes(path, png)) {
        Fail("The screenshot could not be written to " + path);
    } else {
        m_result.filePath = path;
        Platform::ShareRequest request{kShareMessage, path, "", "", kShareType, true, ""};
        Platform::ShareResult shared = Platform::ShareService::Current().Share(request);
        if (shared.succeeded) {
            m_result.succeeded = true;
            m_result.sharedPath = shared.savedPath;
        } else {
            Fail("The screenshot could not be shared: " + shared.error);
        }
    }
    // The full-size images are dropped at once rather than kept alive until the next capture.
    Platform::Resources::UnloadUnusedAssets();
    watermark = std::make_shared<Platform::Texture2D>(1, 1, Platform::TextureFormat::RGBA32, false);
    OnCaptureComplete.Raise();
}

Platform::Routine CameraCapture::Capture()
{
    // After the late hooks and this frame's rendering: the scene as the player sees it.
    co_await Platform::Wait::EndOfFrame();
    Platform::Camera* camera = Platform::Camera::Main();
    // The early exit raises the event itself because it never reaches SaveAndShare.
    if (!camera || !RenderInto(*camera, *screenshot)) {
        Fail(camera ? "The camera image could not be read" : "There is no main camera to capture");
        OnCaptureComplete.Raise();
        co_return;
    }
    if (BuildConfig::isChristmas) {
        if (auto corner = LoadResourceImage("ChristmasCornerPiece_BottomLeft")) ScreenshotImage::AddBottomLeftCorner(*screenshot, *corner);
        if (auto corner = LoadResourceImage("ChristmasCornerPiece_TopRight")) ScreenshotImage::AddTopRightCorner(*screenshot, *corner);
    }
    // The pixel work and the file each take a frame of their own, so a frame never does it all.
    co_await Platform::Wait::NextFrame();
    // The watermark goes on after the corner pieces and so lies over them where they overlap. If
    // it cannot be loaded, the picture is still saved and shared.
    if (LoadWatermark()) ScreenshotImage::AddWatermarkBottomRight(*screenshot, *watermark);
    co_await Platform::Wait::NextFrame();
    SaveAndShare();
}

void CameraCaptureWithUI::OnCreate()
{
    ScreenCapture::OnCreate();
    uiView = std::make_shared<Platform::Texture2D>(width, height, Platform::TextureFormat::RGB24, false);
}

// Renders the scene and the interface into separate images, because the two are merged pixel by
// pixel afterwards. Both cameras are needed; if either is missing or cannot be read, the capture
// ends before anything is written.
Platform::Routine CameraCaptureWithUI::Capture()
{
    co_await Platform::Wait::NextFrame();
    Platform::Camera* scene = Platform::Camera::Main();
    Platform::Camera* ui = uiCamera.Get();
    if (!scene || !ui || !RenderInto(*scene, *screenshot) || !RenderInto(*ui, *uiView)) {
        Fail("The scene and interface cameras could not be captured");
        OnCaptureComplete.Raise();
        co_return;
    }
    // Merged before the watermark is added, otherwise the interface would cover it.
    ScreenshotImage::CombineUIandCamera(*screenshot, *uiView);
    if (LoadWatermark()) ScreenshotImage::AddWatermarkBottomLeft(*screenshot, *watermark);
    co_await Platform::Wait::NextFrame();
    SaveAndShare();
}
