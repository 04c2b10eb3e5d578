#pragma once

#include <string>

namespace Platform {

class Material;
class RenderTexture;
class Texture;

// Pixel copies between textures, for image effects.
class Graphics {
public:
    // Copies source into destination, scaled by nearest pixel; with a material whose pass the
    // render backend knows (blur, photo filter), that pass runs instead. The material is also
    // recorded as the last one used.
    static void Blit(const Texture& source, RenderTexture& destination, Material* material = nullptr);
    static int BlitCount();
    static const Material* LastBlitMaterial();
};

} // namespace Platform
