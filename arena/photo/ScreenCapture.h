#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

#include <memory>
#include <string>

namespace Platform {
class Camera;
class Texture2D;
}

// What the two screenshot components share: a request, at most one capture at a time, the
// watermark, the PNG in the temporary cache ("/screenshot.png") and the share sheet. A request
// during a capture is ignored, so two captures never write the file being shared; file,
// decoding and share failures are logged and reported through LastResult, never a crash.
class ScreenCapture : public Platform::Component {
public:
    int width = 1920;
    int height = 1080;
    bool takeShot = false;
    Platform::Event<> OnCaptureComplete; // after the share sheet was opened (or the capture failed)
    std::shared_ptr<Platform::Texture2D> screenshot;
    std::shared_ptr<Platform::Texture2D> watermark;
    // The "k" key captures too: a debug-build tool, off in release builds.
    bool captureKeyEnabled;

    struct Result {
        bool succeeded = false;
        std::string filePath;   // the PNG written
        std::string sharedPath; // where the share sheet kept it
        std::string error;
    };

    static constexpr const char* kShareMessage = "Check out my awesome Quarnel screenshot!";
    static constexpr const char* kShareType = "image/png";
    static constexpr const char* kWatermarkFile = "WatermarkOverlay.png";

    ScreenCapture();
    ScreenCapture(const ScreenCapture& other);

    void TakeShot() { takeShot = true; }
    bool IsCapturing() const { return m_capture.IsRunning(); }
    const Result& LastResult() const { return m_result; }
    // "<temporary cache>/screenshot.png".
    static std::string OutputPath();
    // The watermark's place in the streaming assets ("<data>/StreamingAssets/WatermarkOverlay.png").
    static std::string WatermarkLocation();

    int ExecutionOrder() const override { return 1200; } // after the cameras have moved
    void OnCreate() override;
    void OnLateUpdate() override;

protected:
    virtual Platform::Routine Capture() = 0;
    // Renders the camera once into a temporary width × height target and reads it into image.
    bool RenderInto(Platform::Camera& camera, Platform::Texture2D& image);
    // Loads the watermark into `watermark`; false (logged) when it cannot be read.
    bool LoadWatermark();
    // Steps shared by both: PNG, file, share, release, completion.
    void SaveAndShare();
    void Fail(const std::string& error);

    Result m_result;

private:
    Platform::RoutineHandle m_capture;
};

// Photographs the 3D scene through the main camera (photo mode), watermark at the bottom right.
class CameraCapture : public ScreenCapture {
public:
    PLATFORM_CLONEABLE(CameraCapture)
    CameraCapture() = default;
    CameraCapture(const CameraCapture&) = default;

protected:
    Platform::Routine Capture() override;
};

// The scene with the interface over it (the tuning summary's share), watermark at the bottom
// left.
class CameraCaptureWithUI : public ScreenCapture {
public:
    PLATFORM_CLONEABLE(CameraCaptureWithUI)
    CameraCaptureWithUI() = default;
    CameraCaptureWithUI(const CameraCaptureWithUI&) = default;

    std::shared_ptr<Platform::Texture2D> uiView;
    // The interface camera, set by the scene.
    Platform::Ref<Platform::Camera> uiCamera;

    void OnCreate() override;

protected:
    Platform::Routine Capture() override;
};
