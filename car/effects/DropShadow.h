#pragma once

#include "core/states/SceneList.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math/Vec3.h"

#include <memory>

namespace Platform {
class Material;
class Projector;
class Texture;
} // namespace Platform

// The footprint of a shadow on the projector's plane.
struct ShadowBounds {
    float _fXMaxOffset = 0.0f, _fXMinOffset = 0.0f, _fZMaxOffset = 0.0f, _fZMinOffset = 0.0f;

    static float ClampRange(float range);
    Platform::Vec3 ShadowCenter() const;
    Platform::Vec3 ShadowScale() const;
    float ShadowAspectRatio() const;
    float ShadowOrthoganalSize() const;
};

// A soft blob shadow: a projector child looking straight down, turned with the object's heading
// and sized to its footprint as it tilts.
class DropShadow : public Platform::Component {
public:
    PLATFORM_CLONEABLE(DropShadow)
    DropShadow() = default;
    DropShadow(const DropShadow& other);

    Platform::Vec3 _vecObjectSize;
    Platform::Vec3 _vecShadowProjectorOffset;
    std::shared_ptr<Platform::Texture> _texShadowTexture;
    float _fDropShadowRange = 2.0f;
    int _lrmProjectionTarget = 0;
    Platform::Ref<Platform::Projector> _proShadowProjector;
    std::shared_ptr<Platform::Material> _matCarShadowMaterial;
    static std::shared_ptr<Platform::Material>& s_matCarShadowMaterial();

    virtual std::shared_ptr<Platform::Texture> ShadowTexture() const { return _texShadowTexture; }
    // Made on first use: "DropShadow Projector" under this object.
    virtual Platform::Projector* ShadowProjector();
    std::shared_ptr<Platform::Material> CarShadowMaterial();
    virtual void SetLayerMaskDefaultValues();
    virtual void SetShadowTexture();
    virtual void GetObjectSizeAndOffset();
    ShadowBounds GetShadowBounds();
    void SetProjectorSizeAndPosition();
    void RotateTheProjector();

    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};

// A car's shadow: measured by its flat "GroundShadow" mesh, with its own texture in the garage.
class CarDropShadow : public DropShadow {
public:
    PLATFORM_CLONEABLE(CarDropShadow)
    CarDropShadow() = default;
    CarDropShadow(const CarDropShadow&) = default;

    SceneList scnSceneList{"Garage"};
    std::shared_ptr<Platform::Texture> _texGarageTexture;
    bool _bSetCarDropShadowSize = true;

    void SetShadowTexture() override;
    void GetObjectSizeAndOffset() override;
};
