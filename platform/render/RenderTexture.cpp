/*
 * Implements render targets on top of Texture's pixel store, along with the state they share: the
 * active target, the pool of temporaries and the screen image. Clear only records a colour, while
 * SetPixel32 has a pending clear written out before it changes its one pixel. Pool entries are
 * marked used or free but never removed, so the pool keeps its textures alive.
 */
#include "platform/render/RenderTexture.h"

#include "platform/engine/Application.h"

#include <algorithm>

namespace Platform {
namespace {

RenderTexture* g_active = nullptr;

struct Pooled {
    std::shared_ptr<RenderTexture> texture;
    bool inUse = false;
};

std::vector<Pooled>& Pool()
{
    static std::vector<Pooled> pool;
    return pool;
}

} // namespace

RenderTexture::RenderTexture(int width, int height, int depthBits, TextureFormat format)
    : m_depth(depthBits), m_format(format)
{
    Allocate(width, height, Color32(0, 0, 0, 0));
    SetHasAlpha(format != TextureFormat::RGB24);
}

RenderTexture::~RenderTexture()
{
    // Leaving the pointer set would give ReadPixels a dangling source; with null it falls back to
    // the screen image.
    if (g_active == this) g_active = nullptr;
}

bool RenderTexture::Create()
{
    m_created = m_width > 0 && m_height > 0;
    return m_created;
}

void RenderTexture::Release() { m_created = false; }

void RenderTexture::Clear(const Color& color) { DeferFill(Color32::FromColor(color)); }

void RenderTexture::SetPixel32(int x, int y, Color32 color)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    PixelsToChange()[std::size_t(y) * std::size_t(m_width) + std::size_t(x)] = color;
    m_stamp.Touch();
}

RenderTexture* RenderTexture::Active() { return g_active; }
void RenderTexture::SetActive(RenderTexture* texture) { g_active = texture; }

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depthBits, TextureFormat format)
{
    for (Pooled& p : Pool()) {
        const RenderTexture& t = *p.texture;
        // All four properties must match exactly, and a reused texture still holds the pixels of
        // its last use.
        if (!p.inUse && t.Width() == width && t.Height() == height && t.DepthBits() == depthBits && t.Format() == format) {
            p.inUse = true;
            return p.texture;
        }
    }
    auto texture = std::make_shared<RenderTexture>(width, height, depthBits, format);
    texture->name = "TempBuffer";
    texture->Create();
    Pool().push_back({texture, true});
    return texture;
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture)
{
    for (Pooled& p : Pool())
        if (p.texture == texture) p.inUse = false;
}

int RenderTexture::TemporaryCount() { return static_cast<int>(Pool().size()); }

RenderTexture& RenderTexture::Screen()
{
    static RenderTexture screen(0, 0, 24);
    int w = Application::ScreenWidth(), h = Application::ScreenHeight();
    // Contents last between calls until the application's screen size changes, which starts again
    // from opaque black.
    if (screen.Width() != w || screen.Height() != h) {
        screen.Allocate(w, h, Color32(0, 0, 0, 255));
        screen.name = "Screen";
        screen.Create();
    }
    return screen;
}

} // namespace Platform
