/*
 * Loads numbered texture pairs through TextureResources and hands the whole list to the engine in
 * one call, once for each time an update finds the flag set.
 */
#include "core/quality/LightMapSwapper.h"

#include <vector>

#include "core/quality/TextureResources.h"
#include "platform/engine/Log.h"
#include "platform/render/Light.h"

void LightMapSwapper::SetLightMaps(const std::string& directory)
{
    Platform::Log::Info("Swapping light maps");
    std::vector<Platform::LightmapData> maps;
    // One map of a pair is enough for an entry, but a gap ends the scan: with pairs 0, 1 and 3
    // present, just 0 and 1 are used.
    for (int i = 0;; ++i) {
        // The directory is joined as it stands, so it must end with its own slash.
        auto nearMap = TextureResources::Load(directory + "LightmapNear-" + std::to_string(i));
        auto farMap = TextureResources::Load(directory + "LightmapFar-" + std::to_string(i));
        if (!nearMap && !farMap)
            break;
        Platform::Log::Info("Adding Lightmap " + std::to_string(i));
        Platform::LightmapData data;
        data.lightmapDirection = nearMap;
        data.lightmapColor = farMap;
        maps.push_back(std::move(data));
    }
    Platform::LightmapSettings::SetLightmaps(std::move(maps));
}

void LightMapSwapper::OnUpdate()
{
    if (!_bSwapLightMaps)
        return;
    _bSwapLightMaps = false;
    SetLightMaps(_strTargetLightMapDirectory);
}
