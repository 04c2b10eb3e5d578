#pragma once

#include <string>
#include <string_view>

namespace Platform {
class Texture;
namespace UI {
class Atlas;
}
} // namespace Platform

// Atlases by resource path ("UI/Atlas/UIAtlas_Garage_High"): a registered template whose root
// holds the atlas, else a data asset at that path holding its sprite list, made into one. A
// real atlas's texture carries the atlas's name; a reference atlas (no sprites) has none. Unloading the texture drops the atlas's
// prototype, so every reference that forwarded to it then forwards to nothing.
class AtlasResources {
public:
    // None, without a log line, when neither exists.
    static Platform::UI::Atlas* Load(std::string_view path);
    static bool IsLoaded(std::string_view path);
    // Unloads the atlas whose texture this is; nothing for any other texture.
    static void UnloadTexture(const Platform::Texture& texture);
    // Forgets what is loaded (the templates stay registered).
    static void Clear();
};
