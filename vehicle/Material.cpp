/*
 * Turns a surface type into rolling resistance and bump numbers, and gives access to a table of
 * effect data through one static provider pointer. Changing a material's type runs the matching
 * preset, which overwrites values set by hand.
 */
#include "vehicle/Material.h"

namespace Ruvex {

void Material::Preset(float roll, float bumpMin, float bumpMax, float bumpScale)
{
    // Grip, surface type and user data are left alone here, which is why Reset sets the grip
    // itself.
    m_rollFriction = roll;
    m_bumpMin = bumpMin;
    m_bumpMax = bumpMax;
    m_bumpScale = bumpScale;
    m_staticFriction = 0.6f;
    m_dynamicFriction = 0.5f;
    m_restitution = 0.2f;
}

void Material::SetAsphalt() { Preset(0.01f, 0.0f, 0.0f, 30.0f); }
void Material::SetGrass() { Preset(0.1f, -0.03f, 0.03f, 8.0f); }
void Material::SetSand() { Preset(0.13f, -0.03f, 0.03f, 8.0f); }
void Material::SetEarth() { Preset(0.06f, -0.03f, 0.03f, 8.0f); }
void Material::SetSnow() { Preset(0.8f, -0.03f, 0.03f, 8.0f); }
void Material::SetIce() { Preset(0.01f, -0.01f, 0.01f, 8.0f); }

void Material::surfaceType(SurfaceType type)
{
    // Assigning the current type again returns early, so values tuned by hand after the preset
    // survive.
    if (type == m_surfaceType) return;
    m_surfaceType = type;
    switch (type) {
    case SurfaceType::Asphalt: SetAsphalt(); break;
    case SurfaceType::Grass: SetGrass(); break;
    case SurfaceType::Sand: SetSand(); break;
    case SurfaceType::Earth: SetEarth(); break;
    case SurfaceType::Snow: SetSnow(); break;
    case SurfaceType::Ice: SetIce(); break;
    }
}

void Material::Reset()
{
    m_friction = 1.0f;
    if (m_surfaceType != SurfaceType::Asphalt) {
        SetAsphalt();
        m_surfaceType = SurfaceType::Asphalt;
    }
}

RUVEXMaterialDataProvider* RUVEXMaterialDataProvider::s_mdpDataProviderInstance = nullptr;

RUVEXMaterialDataProvider::~RUVEXMaterialDataProvider()
{
    // If A and then B were created, destroying A must leave the pointer on B.
    if (s_mdpDataProviderInstance == this) s_mdpDataProviderInstance = nullptr;
}

void RUVEXMaterialDataProvider::OnCreate() { s_mdpDataProviderInstance = this; }

const MaterialData* RUVEXMaterialDataProvider::GetMaterialDataByIndex(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_materialsData.size())) return nullptr;
    // Points into the vector, so it holds only until the table is resized.
    return &m_materialsData[static_cast<size_t>(index)];
}

} // namespace Ruvex
