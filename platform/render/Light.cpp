/*
 * Keeps two stores per engine: the registry that lights join when enabled and leave when disabled,
 * and the light map list with a count of its replacements.
 */
#include "platform/render/Light.h"

#include <algorithm>

#include "platform/engine/ComponentRegistry.h"

namespace Platform {
namespace {
// The light maps of one engine's scenes.
struct Lightmaps {
    std::vector<LightmapData> maps;
    int replaces = 0;
};
Lightmaps& Maps() { return PerEngine<Lightmaps>(); }
} // namespace

const std::vector<Light*>& Light::Lights() { return ComponentRegistry<Light>::Current(); }

void Light::OnEnable() { ComponentRegistry<Light>::Add(*this); }

void Light::OnDisable() { ComponentRegistry<Light>::Remove(*this); }

const std::vector<LightmapData>& LightmapSettings::Lightmaps() { return Maps().maps; }

void LightmapSettings::SetLightmaps(std::vector<LightmapData> maps)
{
    Maps().maps = std::move(maps);
    // Counts up even when the new list is empty or equal to the old one, so a changed count means
    // only that the list was set again.
    ++Maps().replaces;
}

int LightmapSettings::ReplaceCount() { return Maps().replaces; }

} // namespace Platform
