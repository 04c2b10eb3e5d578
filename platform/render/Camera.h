#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/math/Color.h"
#include "platform/math/Mat4.h"
#include "platform/math/Rect.h"
#include "platform/math/Vec3.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform {

class RenderTexture;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

struct CameraRay {
    Vec3 origin;
    Vec3 direction; // unit length
};

// Hooks a component on a camera's object receives around each render of that camera.
class CameraHook {
public:
    virtual ~CameraHook() = default;
    virtual void OnPreRender() {}
    virtual void OnPostRender() {}
    // Image effects: write `destination` from `source` (Graphics::Blit copies). Effects on one
    // camera run in component order, each reading the previous one's output.
    virtual bool HasImageEffect() const { return false; }
    virtual void OnRenderImage(RenderTexture& source, RenderTexture& destination);
};

// A camera record: pose from its object, projection, target and hooks. Enabled cameras render
// once per frame in depth order during the render pass; headless, a render clears the target
// to the background colour and runs the hooks and image effects.
class Camera : public Component {
public:
    PLATFORM_CLONEABLE(Camera)
    Camera() = default;
    Camera(const Camera& other);

    float fieldOfView = 60.0f; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f; // half the view height in world units
    float depth = 0.0f;
    int cullingMask = ~0;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19215687f, 0.3019608f, 0.4745098f, 0.0f};
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f}; // viewport, fractions of the target
    std::shared_ptr<RenderTexture> targetTexture;

    // Width over height: set, or that of the target (the screen when none).
    float Aspect() const;
    void SetAspect(float aspect) { m_aspect = aspect; }
    void ResetAspect() { m_aspect = 0.0f; }
    int PixelWidth() const;
    int PixelHeight() const;

    // Camera space looks down -z (x right, y up), as projection matrices expect.
    Mat4 WorldToCameraMatrix() const;
    Mat4 ProjectionMatrix() const;

    // Screen points in pixels from the lower left of the target; z is the distance in front of
    // the camera along its forward axis.
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
    Vec3 ScreenToViewportPoint(const Vec3& screen) const;
    Vec3 ViewportToScreenPoint(const Vec3& viewport) const;
    CameraRay ScreenPointToRay(const Vec3& screen) const;
    CameraRay ViewportPointToRay(const Vec3& viewport) const;

    // Renders now, enabled or not.
    void Render();
    // Renders once with every object drawn by the named shader; kept for inspection.
    void RenderWithShader(const std::string& shader, const std::string& replacementTag);
    void SetReplacementShader(const std::string& shader, const std::string& replacementTag);
    void ResetReplacementShader();
    const std::string& ReplacementShader() const { return m_replacementShader; }
    const std::string& ReplacementTag() const { return m_replacementTag; }
    int RenderCount() const { return m_renders; }

    Event<Camera&> onPreRender;
    Event<Camera&> onPostRender;

    // The first enabled camera on an active object tagged "MainCamera".
    static Camera* Main();
    // Enabled cameras on active objects, by depth (ties in the order they were enabled).
    static std::vector<Camera*> AllCameras();
    // The camera rendering now, else null.
    static Camera* Current();

    void OnEnable() override;
    void OnDisable() override;

private:
    Vec3 ViewportToWorld(float vx, float vy, float distance) const;

    float m_aspect = 0.0f;
    std::string m_replacementShader;
    std::string m_replacementTag;
    int m_renders = 0;
};

} // namespace Platform
