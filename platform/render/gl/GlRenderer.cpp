/*
 * Draws cameras and image effects with OpenGL and copies each result back into its render
 * texture's pixel array. Both creation paths first secure a current context, then share one step
 * that builds the shader programs and the two drawers. A camera render binds the target, clears
 * it, draws the scene and then the UI, and reads the pixels back. A render to the screen also
 * remembers its framebuffer and size, which presenting later copies to the window. The uploads
 * behind all this live in one resource cache that must be aged once a frame.
 */
#include "platform/render/gl/GlRenderer.h"

#include "platform/engine/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/gl/EglContext.h"
#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GlResources.h"
#include "platform/render/gl/GlSceneDraw.h"
#include "platform/render/gl/GlShaders.h"
#include "platform/render/gl/GlUiDraw.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace Platform {
namespace {

// Shared by all renderers: a failed creation writes it and the next success clears it.
std::string g_lastError;

// Gives Blit a lower-case shader name to search, or an empty one when the material has no shader.
// The cast to unsigned char matters because tolower is undefined for negative char values.
std::string LowerName(const Material& material)
{
    std::string name = material.GetShader() ? material.GetShader()->name : std::string();
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// A skybox camera counts as clearing, so its background is filled with backgroundColor just like a
// solid one.
bool ClearsColour(CameraClearFlags flags) { return flags == CameraClearFlags::SolidColor || flags == CameraClearFlags::Skybox; }

} // namespace

// The drawers are built from the resources and the programs, so they are declared after them and
// destroyed before them.
struct GlRenderer::State {
    std::unique_ptr<EglContext> context; // none when drawing on a window's context
    GlResources resources;
    GlProgram lit, unlit, ui, projector, copy, blur, photo;
    std::unique_ptr<GlSceneDraw> sceneDraw;
    std::unique_ptr<GlUiDraw> uiDraw;
    unsigned blitArray = 0;
    unsigned screenTarget = 0; // framebuffer of the screen image, for presenting
    int screenWidth = 0, screenHeight = 0;
};

// Needs a current GL context, because it compiles shaders and creates GL objects. On failure the
// state is destroyed with whatever was already built, including an offscreen context.
std::unique_ptr<GlRenderer> GlRenderer::Create(std::unique_ptr<State> state)
{
    std::string error;
    struct Pass {
        GlProgram& program;
        const char* vertex;
        const char* fragment;
        const char* defines;
    } passes[] = {{state->lit, GlShaders::kSceneVertex, GlShaders::kSceneFragment, "#define LIT\n"},
                  {state->unlit, GlShaders::kSceneVertex, GlShaders::kSceneFragment, ""},
                  {state->ui, GlShaders::kSceneVertex, GlShaders::kSceneFragment, "#define CLIP\n"},
                  {state->projector, GlShaders::kSceneVertex, GlShaders::kProjectorFragment, ""},
                  {state->copy, GlShaders::kBlitVertex, GlShaders::kCopyFragment, ""},
                  {state->blur, GlShaders::kBlitVertex, GlShaders::kBlurFragment, ""},
                  {state->photo, GlShaders::kBlitVertex, GlShaders::kPhotoFilterFragment, ""}};
    // The scene shaders are compiled several times with different defines, giving the lit, unlit
    // and clipped variants. The first failure ends the loop and its log becomes the error text.
    for (Pass& p : passes) {
        if (!p.program.Build(p.vertex, p.fragment, error, p.defines)) {
            g_lastError = "the renderer's shaders did not build: " + error;
            Log::Error("[GlRenderer] " + g_lastError);
            return nullptr;
        }
    }
    // A core profile refuses to draw without a bound vertex array, even when no vertex attributes
    // are read, so Blit binds this empty one.
    glGenVertexArrays(1, &state->blitArray);
    state->sceneDraw = std::make_unique<GlSceneDraw>(state->resources, state->lit, state->unlit, state->projector);
    state->uiDraw = std::make_unique<GlUiDraw>(state->resources, state->ui);
    g_lastError.clear();
    return std::unique_ptr<GlRenderer>(new GlRenderer(std::move(state)));
}

std::unique_ptr<GlRenderer> GlRenderer::CreateOffscreen()
{
    auto state = std::make_unique<State>();
    std::string error;
    state->context = EglContext::Create(error);
    if (!state->context) {
        g_lastError = "no OpenGL driver for offscreen rendering: " + error;
        Log::Error("[GlRenderer] " + g_lastError);
        return nullptr;
    }
    return Create(std::move(state));
}

std::unique_ptr<GlRenderer> GlRenderer::CreateOnCurrentContext()
{
    // glGetString returns null when no context is current, which makes it a cheap probe before any
    // other GL call.
    if (glGetString(GL_VERSION) == nullptr) {
        g_lastError = "no OpenGL context is current";
        Log::Error("[GlRenderer] " + g_lastError);
        return nullptr;
    }
    return Create(std::make_unique<State>());
}

const std::string& GlRenderer::LastError() { return g_lastError; }

GlRenderer::GlRenderer(std::unique_ptr<State> state) : m(std::move(state)) {}

GlRenderer::~GlRenderer()
{
    // The deletions here and in the members act on the current context, so an offscreen renderer
    // switches to its own first. On a window's context the caller must have it current.
    if (m->context) m->context->MakeCurrent();
    glDeleteVertexArrays(1, &m->blitArray);
    // The state's GL objects go before its context, declared first.
}

void GlRenderer::DrawCamera(Camera& camera, RenderTexture& target)
{
    if (target.Width() <= 0 || target.Height() <= 0) return;
    // A camera that does not clear colour draws over what the target already holds, so changed
    // pixels must be uploaded first.
    bool keep = !ClearsColour(camera.clearFlags);
    GlTarget& gl = m->resources.TargetFor(target, keep);
    const Rect& r = camera.rect;
    // The camera's rect is a fraction of the target: x 0.5 on a target 1280 wide starts at pixel
    // 640.
    int x = static_cast<int>(std::lround(r.x * target.Width())), y = static_cast<int>(std::lround(r.y * target.Height()));
    int w = camera.PixelWidth(), h = camera.PixelHeight();
    glViewport(x, y, w, h);
    // glClear ignores the viewport but obeys the scissor, so without it a camera with a partial
    // rect would wipe the whole target.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    GLbitfield clear = 0;
    if (ClearsColour(camera.clearFlags)) {
        const Color& c = camera.backgroundColor;
        glClearColor(c.r, c.g, c.b, c.a);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    // Depth clears even when colour is kept, so a later camera can draw over an earlier one's
    // picture without being hidden by its depth.
    if (camera.clearFlags != CameraClearFlags::Nothing) clear |= GL_DEPTH_BUFFER_BIT;
    // glClear skips the depth buffer while depth writes are off, so they are switched on first.
    glDepthMask(GL_TRUE);
    if (clear) glClear(clear);
    m->sceneDraw->Draw(camera);
    m->uiDraw->Draw(camera);
    // A scissor left on would also cut off later Blit draws and the copy in PresentScreen.
    glDisable(GL_SCISSOR_TEST);
    m->resources.ReadBack(gl, target);
    if (&target == &RenderTexture::Screen()) {
        m->screenTarget = gl.framebuffer;
        m->screenWidth = gl.width;
        m->screenHeight = gl.height;
    }
}

// Picks the effect from the shader's name and returns false, with nothing drawn, for an unknown
// name or an empty destination. Blur is tested first, so a name holding both "blur" and "photo"
// runs the blur.
bool GlRenderer::Blit(const Texture& source, RenderTexture& destination, const Material& material)
{
    std::string name = LowerName(material);
    GlProgram* program = nullptr;
    if (name.find("blur") != std::string::npos) program = &m->blur;
    else if (name.find("photo") != std::string::npos || name.find("filter") != std::string::npos) program = &m->photo;
    if (program == nullptr || destination.Width() <= 0 || destination.Height() <= 0) return false;

    unsigned sourceTexture = m->resources.TextureFor(&source);
    GlTarget& gl = m->resources.TargetFor(destination, false);
    glViewport(0, 0, gl.width, gl.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    program->Use();
    program->Set("uSource", 0);
    if (program == &m->blur) {
        float size = material.HasValue("_BlurSize") ? material.GetFloat("_BlurSize") : 1.0f;
        // One step in texture coordinates: size 2 on a source 512 wide gives 2/512, about 0.0039.
        // The maximum with 1 avoids dividing by zero.
        program->Set("uStep", Vec2(size / std::max(1, source.Width()), size / std::max(1, source.Height())));
    } else {
        program->Set("uTint", material.HasValue("_Color") ? material.GetColor("_Color") : Color::White());
        program->Set("uSaturation", material.HasValue("_Saturation") ? material.GetFloat("_Saturation") : 1.0f);
        program->Set("uVignette", material.HasValue("_Vignette") ? material.GetFloat("_Vignette") : 0.0f);
    }
    glActiveTexture(GL_TEXTURE0);
    // Bound again because TargetFor may have bound the destination's own texture since the source
    // was looked up.
    glBindTexture(GL_TEXTURE_2D, sourceTexture);
    // Samples beyond the border must not wrap round to the opposite edge. TextureFor restores the
    // texture's own wrap mode at its next use.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindVertexArray(m->blitArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    m->resources.ReadBack(gl, destination);
    return true;
}

void GlRenderer::PresentScreen(int windowWidth, int windowHeight)
{
    // Before the first screen render there is nothing to copy, and the window is left untouched.
    if (m->screenTarget == 0) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m->screenTarget);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, m->screenWidth, m->screenHeight, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::EndFrame() { m->resources.EndFrame(); }

std::string GlRenderer::DeviceName() const
{
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
}

} // namespace Platform
