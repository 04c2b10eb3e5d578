#pragma once

#include "platform/render/Texture.h"

#include <memory>
#include <vector>

namespace Platform {

// A texture cameras render into. Headless, a render clears it to the camera's background
// colour; blits copy pixels between render textures.
class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, int depthBits = 24, TextureFormat format = TextureFormat::ARGB32);
    ~RenderTexture() override;

    int DepthBits() const { return m_depth; }
    TextureFormat Format() const { return m_format; }
    bool IsCreated() const { return m_created; }
    bool Create();
    void Release();

    void Clear(const Color& color);
    void SetPixel32(int x, int y, Color32 color);

    // Where ReadPixels reads from; none = the screen image.
    static RenderTexture* Active();
    static void SetActive(RenderTexture* texture);

    // Pooled textures for one-off work; a released one of the same shape is reused.
    static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depthBits = 0,
                                                       TextureFormat format = TextureFormat::ARGB32);
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);
    static int TemporaryCount(); // pooled ones, in use or free

    // The screen image, the target of cameras without a render texture (screen-sized).
    static RenderTexture& Screen();

private:
    int m_depth;
    TextureFormat m_format;
    bool m_created = false;
};

} // namespace Platform
