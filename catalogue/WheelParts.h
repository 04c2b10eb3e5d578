#pragma once

#include <memory>
#include <string>
#include <vector>

class ColorProfile;
namespace Platform {
class SceneObject;
}

// What the tyre factory needs of the driven car's own wheel parts (car/ implements these), so
// the rim and smoke swaps can check and reach them without naming the car's classes.

// A brake caliper or rotor under a wheel; a rim is only swapped on a wheel that has both.
class IWheelBrakePart {
public:
    virtual ~IWheelBrakePart() = default;
    virtual bool IsBrakeCaliper() const = 0;
};

// The wheel manager above a wheel, which carries the fitted rims' weight.
class IAlloyWeightHolder {
public:
    virtual ~IAlloyWeightHolder() = default;
    virtual void AlloyWeight(float weight) = 0;
};

// One wheel's smoke: which corner it sits at and the swap of its emitters for copies of these
// templates in the smoke colour.
class IWheelSmokeSlot {
public:
    virtual ~IWheelSmokeSlot() = default;
    virtual bool IsFrontWheel() const = 0;
    virtual bool IsRightSideWheel() const = 0;
    virtual bool ReplaceRubberSmoke(const std::vector<const Platform::SceneObject*>& smokeTemplates,
                                    const std::vector<const Platform::SceneObject*>& grassTemplates,
                                    const std::shared_ptr<ColorProfile>& smokeColour) = 0;
};

// The grass spray a wheel throws on grass, per corner.
struct GrassData {
    std::vector<std::string> _FLGrassEmitters, _FRGrassEmitters, _RLGrassEmitters, _RRGrassEmitters;
    const std::vector<std::string>& ForCorner(bool front, bool right) const {
        return front ? (right ? _FRGrassEmitters : _FLGrassEmitters) : (right ? _RRGrassEmitters : _RLGrassEmitters);
    }
};

namespace WheelEmitterPaths {
inline constexpr const char* kInitSmoke = "Factory/TyreFactory/WheelSmoke/InitSmoke";
inline constexpr const char* kTyreSmoke = "Factory/TyreFactory/WheelSmoke/TyreSmoke";
inline constexpr const char* kGrassSet = "Factory/TyreFactory/WheelGrass/01_Grass";
} // namespace WheelEmitterPaths
