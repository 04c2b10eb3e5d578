#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "catalogue/TemplateAsset.h"
#include "platform/math/Vec2.h"

namespace Platform {
class Material;
class Texture;
}

// One licence-plate base: the body's material, its price, reputation bonus and icons. Its
// persistent id (the TemplateAsset's) names it in plate records.
class CustomPlateBaseTemplate : public TemplateAsset {
public:
    std::shared_ptr<Platform::Material> m_baseMaterial;
    std::string m_storeName;
    int32_t m_costToApply = 1000;
    float m_reputationBonus = 0.0f;
    bool m_hasCustomColour = false;
    // A plate with an empty second line shows its main text full size.
    bool m_allowFullsizeText = false;
    std::shared_ptr<Platform::Texture> m_iconLow, m_iconHigh;

    const std::shared_ptr<Platform::Material>& BaseMaterial() const { return m_baseMaterial; }
    const std::string& StoreName() const { return m_storeName; }
    int32_t CostToApply() const { return m_costToApply; }
    float ReputationBonus() const { return m_reputationBonus; }
    bool HasCustomColour() const { return m_hasCustomColour; }
    bool AllowFullsizeText() const { return m_allowFullsizeText; }
    // The low icon at the Low quality level, else the high one.
    const std::shared_ptr<Platform::Texture>& Icon() const;
};

// One licence-plate shape: the plate object (the node's template), its text limits, size, trim
// mask and icons.
class CustomPlateShapeTemplate : public TemplateAsset {
public:
    std::string m_storeName;
    int32_t m_costToApply = 1000;
    float m_reputationBonus = 0.0f;
    int32_t m_maxPrimaryTextLength = 8;
    bool m_hasSecondaryText = false;
    int32_t m_maxSecondaryTextLength = 0;
    Platform::Vec2 m_dimensions; // width and height, compared with a mount's box
    std::shared_ptr<Platform::Texture> m_currentIcon; // drawn at run time, never saved
    std::shared_ptr<Platform::Texture> ShapeMask;
    std::shared_ptr<Platform::Texture> m_sizeIconLow, m_sizeIconHigh;

    // The plate object that is instantiated.
    std::shared_ptr<Platform::SceneObject> ShapeTemplate() { return GetTemplate(); }
    const std::string& StoreName() const { return m_storeName; }
    int32_t CostToApply() const { return m_costToApply; }
    float ReputationBonus() const { return m_reputationBonus; }
    int32_t MaxPrimaryTextLength() const { return m_maxPrimaryTextLength; }
    bool HasSecondaryText() const { return m_hasSecondaryText; }
    // 0 for a shape without a second line, whatever the field holds.
    int32_t MaxSecondaryTextLength() const { return m_hasSecondaryText ? m_maxSecondaryTextLength : 0; }
    Platform::Vec2 Dimensions() const { return m_dimensions; }
    const std::shared_ptr<Platform::Texture>& CurrentIcon() const { return m_currentIcon; }
    const std::shared_ptr<Platform::Texture>& PlateSizeIcon() const;
};
