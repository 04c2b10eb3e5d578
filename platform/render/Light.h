#pragma once

#include "platform/engine/Component.h"
#include "platform/math/Color.h"

#include <memory>
#include <vector>

namespace Platform {

class Texture;

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };

// A light record: kind, colour, reach and shadows, from its object's pose.
class Light : public Component {
public:
    PLATFORM_CLONEABLE(Light)
    Light() = default;
    Light(const Light&) = default;

    LightType type = LightType::Directional;
    Color color = Color::White();
    float intensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 30.0f;
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1.0f;
    int cullingMask = ~0;

    // Enabled lights on active objects, in the order they were enabled.
    static const std::vector<Light*>& Lights();
    void OnEnable() override;
    void OnDisable() override;
};

// The baked light maps of the loaded scene: a list the quality code swaps wholesale.
struct LightmapData {
    std::shared_ptr<Texture> lightmapColor;
    std::shared_ptr<Texture> lightmapDirection;
};

class LightmapSettings {
public:
    static const std::vector<LightmapData>& Lightmaps();
    static void SetLightmaps(std::vector<LightmapData> maps);
    static int ReplaceCount();
};

} // namespace Platform
