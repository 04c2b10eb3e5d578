/*
 * Copies pixels between textures, through the render backend when it accepts the material and
 * otherwise one by one on the CPU.
 */
#include "platform/render/Graphics.h"

#include "platform/render/Material.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderTexture.h"

namespace Platform {
namespace {
int g_blits = 0;
const Material* g_lastMaterial = nullptr;
} // namespace

void Graphics::Blit(const Texture& source, RenderTexture& destination, Material* material)
{
    // Recorded before the early returns, so calls that copy nothing count too.
    ++g_blits;
    g_lastMaterial = material;
    int sw = source.Width(), sh = source.Height();
    int dw = destination.Width(), dh = destination.Height();
    if (sw <= 0 || sh <= 0) return;
    if (&source == &destination) return;
    // If the backend returns false, the plain copy below runs instead.
    if (RenderBackend* backend = RenderBackend::Current(); backend && material && backend->Blit(source, destination, *material))
        return;
    // Integer division picks the source pixel: from width 4 to 8, x 5 reads column 2.
    for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw; ++x)
            destination.SetPixel32(x, y, source.GetPixel32(x * sw / dw, y * sh / dh));
}

int Graphics::BlitCount() { return g_blits; }
const Material* Graphics::LastBlitMaterial() { return g_lastMaterial; }

} // namespace Platform
