#pragma once

#include <string>

#include "platform/engine/Component.h"

// Replaces the scene's light maps with the numbered textures of a resource folder.
class LightMapSwapper : public Platform::Component {
public:
    PLATFORM_CLONEABLE(LightMapSwapper)
    LightMapSwapper() = default;
    LightMapSwapper(const LightMapSwapper&) = default;

    // Scene values: set the flag to swap in the next frame.
    bool _bSwapLightMaps = false;
    std::string _strTargetLightMapDirectory;

    // Pairs "LightmapNear-<i>" (direction) and "LightmapFar-<i>" (colour) from i = 0 until
    // both are missing.
    static void SetLightMaps(const std::string& directory);

    void OnUpdate() override;
};
