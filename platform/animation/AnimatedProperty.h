#pragma once

#include <string_view>

namespace Platform {

// A component whose values clips may animate by property name ("Alpha", "Width"...).
// Transforms are handled by the clip itself ("LocalPosition.x", "LocalScale.y",
// "LocalEuler.z") and so is the object's active flag ("Active").
class AnimatedProperty {
public:
    virtual ~AnimatedProperty() = default;
    // True when the component knows the property.
    virtual bool SetAnimatedFloat(std::string_view property, float value) = 0;
};

} // namespace Platform
