#pragma once

#include "platform/render/RenderBackend.h"

#include <memory>
#include <string>

namespace Platform {

// The OpenGL 3.3 renderer under the rendering records. Each camera render draws the camera's
// culling mask into its target's framebuffer (meshes, strips, particles, projector shadows,
// then the UI) and reads the pixels back into the target, so read-back, screenshots and PNGs
// see what was drawn. Image effects with a known shader run on the GPU. Rendering only reads
// the scene: the simulation is the same with and without it.
class GlRenderer : public RenderBackend {
public:
    // Offscreen through EGL (no display or GPU needed). Null, with one error line naming what
    // is missing, when no GL driver can be had.
    static std::unique_ptr<GlRenderer> CreateOffscreen();
    // On the GL context current on this thread (a window's). Null with an error line if none.
    static std::unique_ptr<GlRenderer> CreateOnCurrentContext();
    // Why the last creation failed ("" after a success).
    static const std::string& LastError();

    ~GlRenderer() override;

    void DrawCamera(Camera& camera, RenderTexture& target) override;
    bool Blit(const Texture& source, RenderTexture& destination, const Material& material) override;

    // Copies the screen image's framebuffer to the current default framebuffer (a window).
    void PresentScreen(int windowWidth, int windowHeight);
    // Frees uploads unused for a while; call once a frame.
    void EndFrame();
    // The driver's renderer name ("llvmpipe ...").
    std::string DeviceName() const;

private:
    struct State;
    explicit GlRenderer(std::unique_ptr<State> state);
    static std::unique_ptr<GlRenderer> Create(std::unique_ptr<State> state);

    std::unique_ptr<State> m;
};

} // namespace Platform
