#pragma once

#include <memory>
#include <optional>
#include <string>

#include "debugtools/DebugTool.h"
#include "platform/math/Color.h"

namespace Platform {
class Camera;
class RenderTexture;
} // namespace Platform

// Renders its camera into the render texture twice on the flag: once on the transparent
// background, kept with alpha, once on the opaque one without, each written as a PNG inside the
// data folder at its address.
class CameraCaptureScript : public DebugTool {
public:
    PLATFORM_CLONEABLE(CameraCaptureScript)
    CameraCaptureScript() = default;
    CameraCaptureScript(const CameraCaptureScript&) = default;

    bool bSaveImageOut = false;
    std::shared_ptr<Platform::RenderTexture> rtxRenderTexture;
    Platform::Color colTransparentTextureBackground{0.0f, 0.0f, 0.0f, 0.0f};
    Platform::Color colOpaqueTextureBackground{0.0f, 0.0f, 0.0f, 1.0f};
    std::string strTransparentCaptureSaveAddress = "Captures/Transparent";
    std::string strOpaqueCaptureSaveAddress = "Captures/Opaque";

    void OnLateUpdate() override;

private:
    // One pass; false (logged) when the image could not be read or written.
    bool Capture(Platform::Camera& camera, const Platform::Color& background, bool alpha, const std::string& address);
};

// Saves numbered screenshots on L at `resolution` times the screen size; with `controlable`
// its object flies on W, A, S and D (four times as fast with left Shift).
class TakeScreenshot : public DebugTool {
public:
    PLATFORM_CLONEABLE(TakeScreenshot)
    TakeScreenshot() = default;
    TakeScreenshot(const TakeScreenshot&) = default;

    static constexpr const char* kIndexKey = "ScreenshotIndex";

    bool controlable = false;
    float moveSpeed = 1.0f;
    int resolution = 3;
    std::string imageName = "Screenshot_";
    // Inside the data folder; a developer setting.
    std::string customPath = "Screenshots";
    bool resetIndex = false;

    int NextNumber() const { return m_number; }
    // The file the last L wrote ("" before any).
    const std::string& LastSaved() const { return m_lastSaved; }

    void OnCreate() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnQuit() override;

private:
    bool Save(const std::string& folder);

    int m_number = 1;
    std::string m_lastSaved;
};
