/*
 * Keeps the enabled cameras of each engine in a registry and renders them in depth order when the
 * engine's render pass calls RenderAll. Render draws one camera, passing the picture through the
 * image effects of hooks on the same object before it reaches the target. The point conversions
 * all go through viewport space, where 0 to 1 spans the camera's rect. Because hooks can run
 * arbitrary code, the render paths work on copied lists and check again that each camera or hook
 * is live before calling it.
 */
#include "platform/render/Camera.h"

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/math/Quat.h"
#include "platform/math/Scalar.h"
#include "platform/math/Projection.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderTexture.h"

#include <algorithm>
#include <cmath>

namespace Platform {
namespace {

// The cameras of one engine.
struct CameraRegistry {
    std::vector<Camera*> enabled; // in the order they were enabled
    Camera* current = nullptr;    // rendering now
};

CameraRegistry& Registry() { return PerEngine<CameraRegistry>(); }

// Only its address is used, as the key under which cameras subscribe RenderAll to the render pass.
int g_renderKey = 0;

// Each camera is held while the pass runs: a hook may destroy any of them at once.
void RenderAll()
{
    // AllCameras returns a copy, so a hook that enables or disables cameras does not disturb this
    // loop. A camera enabled during the pass waits for the next one.
    std::vector<Camera*> order = Camera::AllCameras();
    std::vector<std::shared_ptr<Camera>> held;
    held.reserve(order.size());
    for (Camera* c : order) held.push_back(std::static_pointer_cast<Camera>(c->shared_from_this()));
    for (const auto& c : held)
        if (c->IsActiveAndEnabled()) c->Render();
}

// Depth and Nothing leave the colour already in the target, which Render must carry over when
// effects are used.
bool ClearsColour(CameraClearFlags flags) { return flags == CameraClearFlags::SolidColor || flags == CameraClearFlags::Skybox; }

// What the camera sees into `into`: drawn by the render backend when there is one, else only
// the clear.
void Draw(Camera& camera, RenderTexture& into)
{
    if (RenderBackend* backend = RenderBackend::Current())
        backend->DrawCamera(camera, into);
    else if (ClearsColour(camera.clearFlags))
        into.Clear(camera.backgroundColor);
}

} // namespace

void CameraHook::OnRenderImage(RenderTexture& source, RenderTexture& destination)
{
    // Copying by default keeps the chain whole when a hook reports an image effect but does not
    // override this.
    Graphics::Blit(source, destination);
}

// The copy shares the target texture but not the render count or the subscribers of the two render
// events.
Camera::Camera(const Camera& other)
    : Component(other), fieldOfView(other.fieldOfView), nearClipPlane(other.nearClipPlane),
      farClipPlane(other.farClipPlane), orthographic(other.orthographic), orthographicSize(other.orthographicSize),
      depth(other.depth), cullingMask(other.cullingMask), clearFlags(other.clearFlags),
      backgroundColor(other.backgroundColor), rect(other.rect), targetTexture(other.targetTexture),
      m_aspect(other.m_aspect), m_replacementShader(other.m_replacementShader),
      m_replacementTag(other.m_replacementTag)
{
}

int Camera::PixelWidth() const
{
    int w = targetTexture ? targetTexture->Width() : Application::ScreenWidth();
    // A target 1920 wide with rect.width 0.5 gives 960. The minimum of 1 keeps Aspect and
    // ScreenToViewportPoint from dividing by zero.
    return std::max(1, static_cast<int>(std::lround(w * rect.width)));
}

int Camera::PixelHeight() const
{
    int h = targetTexture ? targetTexture->Height() : Application::ScreenHeight();
    return std::max(1, static_cast<int>(std::lround(h * rect.height)));
}

float Camera::Aspect() const
{
    // Zero, the value ResetAspect stores, means that no aspect was set.
    if (m_aspect > 0.0f) return m_aspect;
    return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight());
}

Mat4 Camera::WorldToCameraMatrix() const
{
    // Objects face along +z but camera space looks down -z, so z is negated after the move into
    // the object's space. The unit scale in the TRS keeps the object's own scale out of the view.
    Mat4 flip = Mat4::Scale(Vec3(1.0f, 1.0f, -1.0f));
    const Transform& t = GetTransform();
    return flip * Mat4::TRS(t.Position(), t.Rotation(), Vec3::One()).Inverse();
}

Mat4 Camera::ProjectionMatrix() const
{
    if (orthographic) return OrthographicProjection(orthographicSize, Aspect(), nearClipPlane, farClipPlane);
    return PerspectiveProjection(fieldOfView, Aspect(), nearClipPlane, farClipPlane);
}

Vec3 Camera::ViewportToWorld(float vx, float vy, float distance) const
{
    const Transform& t = GetTransform();
    float nx = vx * 2.0f - 1.0f, ny = vy * 2.0f - 1.0f;
    // Half the view's height at that distance: a 60 degree field of view at distance 10 gives 10 *
    // tan(30°), about 5.77. An orthographic view has the same height at every distance.
    float halfH = orthographic ? orthographicSize : distance * std::tan(fieldOfView * 0.5f * kDeg2Rad);
    float halfW = halfH * Aspect();
    return t.Position() + t.Forward() * distance + t.Right() * (nx * halfW) + t.Up() * (ny * halfH);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const
{
    const Transform& t = GetTransform();
    Vec3 local = Quat::Inverse(t.Rotation()) * (world - t.Position());
    // Undoes ViewportToWorld. With a 60 degree view, a point 10 ahead and 2.89 up is halfway to
    // the top edge, so y is 0.75. Behind the camera z is negative, and in perspective x and y come
    // out mirrored.
    float halfH = orthographic ? orthographicSize : local.z * std::tan(fieldOfView * 0.5f * kDeg2Rad);
    float halfW = halfH * Aspect();
    // A point in the camera's own plane has no perspective projection; it maps to the centre
    // instead of dividing by zero.
    if (std::fabs(halfH) < 1e-12f) return {0.5f, 0.5f, local.z};
    return {(local.x / halfW + 1.0f) * 0.5f, (local.y / halfH + 1.0f) * 0.5f, local.z};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& viewport) const { return ViewportToWorld(viewport.x, viewport.y, viewport.z); }

Vec3 Camera::ScreenToViewportPoint(const Vec3& screen) const
{
    // The rect's offset in target pixels. On a target 1000 wide with rect.x and rect.width both
    // 0.5, screen x 750 gives (750 - 500) / 500 = 0.5.
    float ox = rect.x * (targetTexture ? targetTexture->Width() : Application::ScreenWidth());
    float oy = rect.y * (targetTexture ? targetTexture->Height() : Application::ScreenHeight());
    return {(screen.x - ox) / PixelWidth(), (screen.y - oy) / PixelHeight(), screen.z};
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& viewport) const
{
    float ox = rect.x * (targetTexture ? targetTexture->Width() : Application::ScreenWidth());
    float oy = rect.y * (targetTexture ? targetTexture->Height() : Application::ScreenHeight());
    return {viewport.x * PixelWidth() + ox, viewport.y * PixelHeight() + oy, viewport.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

CameraRay Camera::ViewportPointToRay(const Vec3& viewport) const
{
    Vec3 nearPoint = ViewportToWorld(viewport.x, viewport.y, nearClipPlane);
    // Orthographic rays are parallel; perspective rays fan out from the camera's position through
    // the near plane point. Both start on the near plane.
    if (orthographic) return {nearPoint, GetTransform().Forward()};
    Vec3 dir = (nearPoint - GetTransform().Position()).Normalized();
    return {nearPoint, dir};
}

CameraRay Camera::ScreenPointToRay(const Vec3& screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

void Camera::Render()
{
    // Hooks may destroy this camera, its object or one another at once: everything the render
    // calls is held until it returns, and a hook whose component went away is skipped.
    std::shared_ptr<Component> self = shared_from_this();
    CameraRegistry& registry = Registry();
    // A hook may render another camera from inside this render; putting the old value back at the
    // end makes Current() right again for the outer one.
    Camera* previous = registry.current;
    registry.current = this;
    ++m_renders;
    onPreRender.Raise(*this);
    struct Held {
        std::shared_ptr<Component> component;
        // Points into the same object as component, so it stays valid as long as the shared
        // pointer is held.
        CameraHook* hook;
        bool Live() const { return component->IsActiveAndEnabled(); }
    };
    std::vector<Held> hooks;
    for (const auto& c : Object().Components())
        if (auto* h = dynamic_cast<CameraHook*>(c.get()); h && c->IsActiveAndEnabled()) hooks.push_back({c, h});
    for (const Held& h : hooks)
        if (h.Live()) h.hook->OnPreRender();

    // Picked after OnPreRender, so a hook can still change targetTexture there for this render.
    RenderTexture& target = targetTexture ? *targetTexture : RenderTexture::Screen();
    // These point into hooks, so hooks must not grow from here on.
    std::vector<const Held*> effects;
    for (const Held& h : hooks)
        if (h.Live() && h.hook->HasImageEffect()) effects.push_back(&h);
    if (effects.empty()) {
        Draw(*this, target);
    } else {
        // The drawn image goes through each effect in turn before it reaches the target.
        auto source = RenderTexture::GetTemporary(target.Width(), target.Height(), 24);
        // Without a colour clear the camera draws over what the target already holds, so the
        // temporary must start with that picture.
        if (!ClearsColour(clearFlags)) Graphics::Blit(target, *source);
        Draw(*this, *source);
        // With three effects the picture goes from the first temporary to a second, a third and
        // then the target. Each source is released once read, so at most two temporaries are held
        // at a time.
        for (std::size_t i = 0; i < effects.size(); ++i) {
            bool last = i + 1 == effects.size();
            auto next = last ? nullptr : RenderTexture::GetTemporary(target.Width(), target.Height(), 24);
            RenderTexture& destination = last ? target : *next;
            if (effects[i]->Live())
                effects[i]->hook->OnRenderImage(*source, destination);
            else
                Graphics::Blit(*source, destination); // an effect destroyed by an earlier one passes the image on
            RenderTexture::ReleaseTemporary(source);
            source = next;
        }
    }

    for (const Held& h : hooks)
        if (h.Live()) h.hook->OnPostRender();
    onPostRender.Raise(*this);
    // Comes after the post-render hooks and event, so Current() still names this camera while they
    // run.
    registry.current = previous;
}

void Camera::RenderWithShader(const std::string& shader, const std::string& replacementTag)
{
    // Copied, because the next call overwrites both members. Hooks that run during Render see the
    // replacement pair.
    std::string oldShader = m_replacementShader, oldTag = m_replacementTag;
    SetReplacementShader(shader, replacementTag);
    Render();
    SetReplacementShader(oldShader, oldTag);
}

void Camera::SetReplacementShader(const std::string& shader, const std::string& replacementTag)
{
    m_replacementShader = shader;
    m_replacementTag = replacementTag;
}

void Camera::ResetReplacementShader()
{
    m_replacementShader.clear();
    m_replacementTag.clear();
}

Camera* Camera::Main()
{
    // The list is sorted by depth, so among several tagged cameras the one with the lowest depth
    // wins.
    for (Camera* c : AllCameras())
        if (c->Object().CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::AllCameras()
{
    std::vector<Camera*> list = Registry().enabled;
    // Sorts the copy; the registry keeps the order of enabling, which the stable sort uses to
    // settle equal depths.
    std::stable_sort(list.begin(), list.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return list;
}

Camera* Camera::Current() { return Registry().current; }

void Camera::OnEnable()
{
    Engine& engine = Object().GetEngine();
    auto& list = engine.Local<CameraRegistry>().enabled;
    // Without this check, a repeated enable would make the camera render twice in each pass.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
    engine.RenderPass().Subscribe(&g_renderKey, [] { RenderAll(); });
}

void Camera::OnDisable()
{
    // The registry holds plain pointers and does not keep cameras alive, so each must leave the
    // list before it is destroyed.
    std::erase(Object().GetEngine().Local<CameraRegistry>().enabled, this);
}

} // namespace Platform
