/*
 * Builds icon paths from a folder, the current quality and a sprite name, and loads the texture
 * found there.
 */
#include "ui/quality/UITextureLoader.h"

#include "core/quality/TextureResources.h"
#include "core/quality/VelkorQualitySettings.h"

namespace {
constexpr int kEngineWork = 2;
constexpr int kSkinWork = 3;
} // namespace

std::shared_ptr<Platform::Texture> UITextureLoader::LoadTexture(const std::string& folder, const std::string& spriteName)
{
    // Read on each call, so a quality change affects the next load but not textures already handed
    // out. Level 50 with "Engines" and "V8" gives "UI/Icons/Engines/High/V8".
    const bool high = static_cast<int>(VelkorQualitySettings::GetQualityLevel()) >= 50;
    return TextureResources::Load(std::string(kIconFolder) + folder + "/" + (high ? "High" : "Low") + "/" + spriteName);
}

std::string UITextureLoader::RetrieveIconFolder(int workCategory)
{
    switch (workCategory) {
    case kEngineWork: return "Engines";
    case kSkinWork: return "Skins";
    default: return "";
    }
}

std::shared_ptr<Platform::Texture> UITextureLoader::LoadStoreIconTexture(int workCategory, const std::string& spriteName)
{
    return LoadTexture(RetrieveIconFolder(workCategory), spriteName);
}
