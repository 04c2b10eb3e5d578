#pragma once

#include <string>

namespace Platform {

class Material;
class RenderTexture;
class Texture;

// Pixel copies between textures, for image effects.
class Graphics {
public:
    // Copies source into destination, scaled by nearest pixel. A material is only recorded as
    // the last one used; no shader runs here.
    static void Blit(const Texture& source, RenderTexture& destination, Material* material = nullptr);
    static int BlitCount();
    static const Material* LastBlitMaterial();
};

} // namespace Platform
