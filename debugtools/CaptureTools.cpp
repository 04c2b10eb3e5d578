/*
 * Two debug tools share one path to disk: a camera is rendered into an off-screen target, the
 * pixels are read back, and the image is encoded as a PNG and written. CameraCaptureScript waits
 * for its flag and makes two passes into a texture it was given, while TakeScreenshot waits for a
 * key and builds a target sized from the screen. Each address goes through InsideDataFolder before
 * anything is rendered. The screenshot number is loaded at creation, grows after a successful save
 * and is stored on quitting.
 */
#include "debugtools/CaptureTools.h"

#include <filesystem>
#include <utility>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/StoredSettings.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/input/Input.h"
#include "platform/math/Rect.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"

namespace {

// Renders the camera into target on its own clear colour and reads the image back; the camera
// keeps its own target, clearing and colour afterwards.
std::shared_ptr<Platform::Texture2D> RenderOnce(Platform::Camera& camera, const std::shared_ptr<Platform::RenderTexture>& target,
                                                const Platform::Color* background, bool alpha)
{
    const auto previousTarget = camera.targetTexture;
    const auto previousClear = camera.clearFlags;
    const Platform::Color previousColour = camera.backgroundColor;
    camera.targetTexture = target;
    // Without a background the camera clears as it is set up to, which is what a screenshot wants;
    // the capture passes give a colour to force a solid one.
    if (background != nullptr) {
        camera.clearFlags = Platform::CameraClearFlags::SolidColor;
        camera.backgroundColor = *background;
    }
    camera.Render();
    auto image = std::make_shared<Platform::Texture2D>(target->Width(), target->Height(),
                                                       alpha ? Platform::TextureFormat::RGBA32 : Platform::TextureFormat::RGB24);
    // ReadPixels takes its pixels from the active render texture, so the target is made active for
    // the read and the earlier one is put back at once.
    Platform::RenderTexture* active = Platform::RenderTexture::Active();
    Platform::RenderTexture::SetActive(target.get());
    const bool read = image->ReadPixels(
        Platform::Rect(0.0f, 0.0f, static_cast<float>(target->Width()), static_cast<float>(target->Height())), 0, 0);
    Platform::RenderTexture::SetActive(active);
    camera.targetTexture = previousTarget;
    camera.clearFlags = previousClear;
    camera.backgroundColor = previousColour;
    // Tested only after the camera has its settings back, so a failed read leaves it as it was
    // found.
    if (!read)
        return nullptr;
    image->Apply();
    return image;
}

bool WritePng(const Platform::Texture2D& image, const std::string& path, const Platform::SceneObject* context)
{
    const std::vector<std::uint8_t> png = image.EncodeToPNG();
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty() && !Platform::Files::DirectoryExists(folder.string()))
        Platform::Files::CreateDirectory(folder.string());
    // An image that encodes to nothing counts as a failed write, and no empty file is left behind.
    if (png.empty() || !Platform::Files::WriteAllBytes(path, png)) {
        Platform::Log::Error("[DebugTools] the image could not be written to " + path, context);
        return false;
    }
    return true;
}

} // namespace

// ---- CameraCaptureScript ----------------------------------------------------------------

void CameraCaptureScript::OnLateUpdate()
{
    // The flag is cleared before the later checks, so a failing capture is logged once and not
    // repeated every frame. While the tool may not act the flag is left set.
    if (!MayAct() || !std::exchange(bSaveImageOut, false))
        return;
    Platform::Camera* camera = Object().GetComponent<Platform::Camera>();
    if (camera == nullptr || rtxRenderTexture == nullptr) {
        Platform::Log::Error("[DebugTools] CameraCaptureScript needs a camera on its object and a render texture", &Object());
        return;
    }
    // The opaque pass runs only after the transparent one succeeded. If the second fails, the
    // first file stays on disk.
    if (Capture(*camera, colTransparentTextureBackground, true, strTransparentCaptureSaveAddress) &&
        Capture(*camera, colOpaqueTextureBackground, false, strOpaqueCaptureSaveAddress))
        Platform::Log::Info("Texture Saved", &Object());
}

bool CameraCaptureScript::Capture(Platform::Camera& camera, const Platform::Color& background, bool alpha,
                                  const std::string& address)
{
    const std::optional<std::string> path = InsideDataFolder(address, ".png");
    if (!path)
        return false;
    auto image = RenderOnce(camera, rtxRenderTexture, &background, alpha);
    if (image == nullptr) {
        Platform::Log::Error("[DebugTools] the camera image could not be read", &Object());
        return false;
    }
    return WritePng(*image, *path, &Object());
}

// ---- TakeScreenshot ---------------------------------------------------------------------

void TakeScreenshot::OnCreate()
{
    DebugTool::OnCreate();
    if (!Allowed())
        return;
    if (resetIndex)
        Platform::StoredSettings::SetInt(kIndexKey, 0);
    // A missing or reset index reads as 0 and becomes 1. A stored 5 makes the next file end in 5,
    // and after that save 6 is what gets stored.
    m_number = Platform::StoredSettings::GetInt(kIndexKey, 0);
    if (m_number <= 0)
        m_number = 1;
}

void TakeScreenshot::OnUpdate()
{
    if (!MayAct() || !controlable)
        return;
    Platform::Transform& transform = Object().GetTransform();
    // Scaled by the frame time so that speed does not depend on the frame rate: at speed 1 and a
    // frame of 0.02 the step is 0.02, or 0.08 forward with left Shift.
    const float step = moveSpeed * Platform::Time::DeltaTime();
    if (Platform::Input::GetKey(Platform::KeyCode::W)) {
        const float boost = Platform::Input::GetKey(Platform::KeyCode::LeftShift) ? 4.0f : 1.0f;
        transform.SetPosition(transform.Position() + transform.Forward() * (step * boost));
    }
    if (Platform::Input::GetKey(Platform::KeyCode::S))
        transform.SetPosition(transform.Position() - transform.Forward() * step);
    // A wins when A and D are held together, while W and S are both applied and cancel out without
    // Shift.
    if (Platform::Input::GetKey(Platform::KeyCode::A))
        transform.SetPosition(transform.Position() - transform.Right() * step);
    else if (Platform::Input::GetKey(Platform::KeyCode::D))
        transform.SetPosition(transform.Position() + transform.Right() * step);
}

void TakeScreenshot::OnLateUpdate()
{
    if (!MayAct() || !Platform::Input::GetKeyDown(Platform::KeyCode::L))
        return;
    const std::optional<std::string> folder = InsideDataFolder(customPath, "");
    if (folder && Save(*folder)) {
        ++m_number;
        Platform::Log::Warning("Screenshot saved: " + *folder + " --- " + imageName + std::to_string(m_number), &Object());
    }
}

bool TakeScreenshot::Save(const std::string& folder)
{
    // The full name is checked again, so a ".." step coming in through imageName is refused too.
    // With the defaults and number 1 the checked address is Screenshots/Screenshot_1, and the
    // extension is added afterwards.
    const std::optional<std::string> path = InsideDataFolder(customPath + "/" + imageName + std::to_string(m_number), ".png");
    if (!path)
        return false;
    if (!Platform::Files::DirectoryExists(folder) && !Platform::Files::CreateDirectory(folder)) {
        Platform::Log::Error("[DebugTools] the screenshot folder " + folder + " could not be made", &Object());
        return false;
    }
    Platform::Camera* camera = Platform::Camera::Main();
    if (camera == nullptr) {
        Platform::Log::Error("[DebugTools] there is no main camera to take a screenshot with", &Object());
        return false;
    }
    // Values below 1 count as 1, which keeps the target at least as large as the screen. At 3, a
    // 1920 by 1080 screen gives 5760 by 3240.
    const int scale = resolution < 1 ? 1 : resolution;
    auto target = std::make_shared<Platform::RenderTexture>(Platform::Application::ScreenWidth() * scale,
                                                            Platform::Application::ScreenHeight() * scale, 24);
    target->Create();
    auto image = RenderOnce(*camera, target, nullptr, false);
    if (image == nullptr) {
        Platform::Log::Error("[DebugTools] the screen image could not be read", &Object());
        return false;
    }
    if (!WritePng(*image, *path, &Object()))
        return false;
    // Set only once the file is written; after a failure the old path and the number both stay, so
    // the next press tries the same name.
    m_lastSaved = *path;
    return true;
}

void TakeScreenshot::OnQuit()
{
    // Where the tools are not allowed OnCreate returned before loading the index, and storing here
    // would replace the saved number with the default 1.
    if (Allowed())
        Platform::StoredSettings::SetInt(kIndexKey, m_number);
}
