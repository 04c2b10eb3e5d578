#include "platform/render/Light.h"

#include <algorithm>

namespace Platform {
namespace {
std::vector<Light*>& Registry()
{
    static std::vector<Light*> lights;
    return lights;
}
std::vector<LightmapData>& Maps()
{
    static std::vector<LightmapData> maps;
    return maps;
}
int g_replaces = 0;
} // namespace

const std::vector<Light*>& Light::Lights() { return Registry(); }

void Light::OnEnable()
{
    auto& r = Registry();
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}

void Light::OnDisable() { std::erase(Registry(), this); }

const std::vector<LightmapData>& LightmapSettings::Lightmaps() { return Maps(); }

void LightmapSettings::SetLightmaps(std::vector<LightmapData> maps)
{
    Maps() = std::move(maps);
    ++g_replaces;
}

int LightmapSettings::ReplaceCount() { return g_replaces; }

} // namespace Platform
