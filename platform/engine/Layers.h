#pragma once

#include <string>
#include <string_view>

namespace Platform {

// Names of the 32 object layers. 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast",
// 4 "Water", 5 "UI"; the game names the others.
class Layers {
public:
    static constexpr int kCount = 32;
    // -1 for an unknown name.
    static int NameToLayer(std::string_view name);
    // "" for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    static void SetLayerName(int layer, std::string name);
    static int Mask(int layer) { return layer >= 0 && layer < kCount ? (1 << layer) : 0; }
};

} // namespace Platform
