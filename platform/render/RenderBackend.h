#pragma once

namespace Platform {

class Camera;
class Material;
class RenderTexture;
class Texture;

// What draws pixels under the rendering records. Without one (the default, headless), a render
// clears its target to the background colour. The owner keeps the backend alive; while it lives
// it is the current one.
class RenderBackend {
public:
    virtual ~RenderBackend();

    // Draws what the camera sees into `target` (clearing as the camera's flags say) and leaves
    // the drawn pixels in the target's pixel array.
    virtual void DrawCamera(Camera& camera, RenderTexture& target) = 0;
    // Runs the material's shader from source into destination; false when that shader draws
    // nothing of its own here (the caller copies instead).
    virtual bool Blit(const Texture& source, RenderTexture& destination, const Material& material) = 0;

    static RenderBackend* Current();

protected:
    RenderBackend();
    RenderBackend(const RenderBackend&) = delete;
    RenderBackend& operator=(const RenderBackend&) = delete;

private:
    RenderBackend* m_previous;
};

} // namespace Platform
