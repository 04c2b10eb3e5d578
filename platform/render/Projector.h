#pragma once

#include "platform/engine/Component.h"

#include <memory>

namespace Platform {

class Material;

// Projects a material onto what lies in front of it (blob shadows, decals); a record.
class Projector : public Component {
public:
    PLATFORM_CLONEABLE(Projector)
    Projector() = default;
    Projector(const Projector&) = default;

    std::shared_ptr<Material> material;
    float nearClipPlane = 0.1f;
    float farClipPlane = 100.0f;
    float fieldOfView = 60.0f;
    float aspectRatio = 1.0f;
    bool orthographic = false;
    float orthographicSize = 10.0f;
    int ignoreLayers = 0;
};

} // namespace Platform
