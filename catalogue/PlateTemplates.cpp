/*
 * Chooses between a plate template's low and high icon textures by asking for the quality level on
 * each call, so nothing is cached.
 */
#include "catalogue/PlateTemplates.h"

#include "core/quality/VelkorQualitySettings.h"

const std::shared_ptr<Platform::Texture>& CustomPlateBaseTemplate::Icon() const {
    return VelkorQualitySettings::GetQualityLevel() == VelkorQualityLevel::Low ? m_iconLow : m_iconHigh;
}

const std::shared_ptr<Platform::Texture>& CustomPlateShapeTemplate::PlateSizeIcon() const {
    return VelkorQualitySettings::GetQualityLevel() == VelkorQualityLevel::Low ? m_sizeIconLow : m_sizeIconHigh;
}
