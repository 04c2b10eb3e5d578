#pragma once

#include "platform/engine/Component.h"
#include "platform/math/Color.h"
#include "vehicle/Surface.h"

#include <memory>
#include <string>
#include <vector>

namespace Ruvex {

// The surface description on a collider's object: what the wheels read of the ground, plus
// the friction values other parts of the game use.
class Material : public Platform::Component, public IMaterial {
public:
    Material() = default;
    Material(const Material&) = default;
    PLATFORM_CLONEABLE(Material)

    float rollFriction() const override { return m_rollFriction; }
    void rollFriction(float v) { m_rollFriction = v; }
    float bumpMin() const override { return m_bumpMin; }
    void bumpMin(float v) { m_bumpMin = v; }
    float bumpMax() const override { return m_bumpMax; }
    void bumpMax(float v) { m_bumpMax = v; }
    float bumpScale() const override { return m_bumpScale; }
    void bumpScale(float v) { m_bumpScale = v; }
    float staticFriction() const { return m_staticFriction; }
    void staticFriction(float v) { m_staticFriction = v; }
    float dynamicFriction() const { return m_dynamicFriction; }
    void dynamicFriction(float v) { m_dynamicFriction = v; }
    float restitution() const { return m_restitution; }
    void restitution(float v) { m_restitution = v; }
    float friction() const override { return m_friction; }
    void friction(float v) { m_friction = v; }
    SurfaceType surfaceType() const override { return m_surfaceType; }
    // A new type applies its preset; the same type changes nothing.
    void surfaceType(SurfaceType type);
    int userData() const { return m_userData; }
    void userData(int v) { m_userData = v; }

    // Presets: rolling resistance and bumps of the surface; the friction values 0.6, 0.5, 0.2.
    void SetAsphalt();
    void SetGrass();
    void SetSand();
    void SetEarth();
    void SetSnow();
    void SetIce();
    // Back to asphalt with full grip.
    void Reset();

    float m_rollFriction = 0.01f;
    float m_bumpMin = 0.0f;
    float m_bumpMax = 0.0f;
    float m_bumpScale = 30.0f;
    float m_staticFriction = 0.6f;
    float m_dynamicFriction = 0.5f;
    float m_restitution = 0.2f;
    float m_friction = 1.0f;
    SurfaceType m_surfaceType = SurfaceType::Asphalt;
    int m_userData = 0;

private:
    void Preset(float roll, float bumpMin, float bumpMax, float bumpScale);
};

// The scene's material class; other parts of the game look surfaces up by it.
class RUVEXMaterial : public Material {
public:
    RUVEXMaterial() = default;
    RUVEXMaterial(const RUVEXMaterial&) = default;
    PLATFORM_CLONEABLE(RUVEXMaterial)
};

// Effect data of one surface kind, found by a surface's userData.
class MaterialData {
public:
    bool emitSmoke = true;
    Platform::Color smokeColor{0.5f, 0.5f, 0.5f, 1.0f};
    std::string tyreRollClip;  // audio clip names; empty for none
    std::string tyreSkidClip;
};

class RUVEXMaterialDataProvider : public Platform::Component {
public:
    RUVEXMaterialDataProvider() = default;
    RUVEXMaterialDataProvider(const RUVEXMaterialDataProvider&) = default;
    ~RUVEXMaterialDataProvider() override;
    PLATFORM_CLONEABLE(RUVEXMaterialDataProvider)

    void OnCreate() override;
    // The entry at index; null outside the table.
    const MaterialData* GetMaterialDataByIndex(int index) const;

    std::vector<MaterialData> m_materialsData;
    // The last provider created.
    static RUVEXMaterialDataProvider* s_mdpDataProviderInstance;
};

} // namespace Ruvex
