#pragma once

#include <string_view>

namespace Platform {

class AnimatedProperty;
class SceneObject;
class Transform;

// What a curve's property names: the object's active flag ("Active"), one axis of a local
// transform value ("LocalPosition.x", "LocalScale.y", "LocalEuler.z"), or else a value of an
// `AnimatedProperty` component. Worked out from the name alone, so it can be kept.
struct CurveTarget {
    enum class Kind : unsigned char { Active, Position, Scale, Euler, Property };
    Kind kind = Kind::Property;
    int axis = 0;

    static CurveTarget Of(std::string_view property);
    // Writes an Active or transform value; false for a component's property.
    bool ApplyToObject(Transform& t, float value) const;
    // Offers the value to the object's components in order; the first that knows the property
    // takes it and is returned (none when no component knows it).
    static AnimatedProperty* ApplyToComponents(SceneObject& target, std::string_view property, float value);
};

} // namespace Platform
