#pragma once

#include <memory>
#include <string>

namespace Platform {
class Texture;
}

// Store and event icons as single textures, from the High folder at Medium quality and up,
// else from the Low folder: "UI/Icons/<folder>/<High|Low>/<sprite name>".
class UITextureLoader {
public:
    static constexpr const char* kIconFolder = "UI/Icons/";

    // None when there is no such texture; the caller decides what to show.
    static std::shared_ptr<Platform::Texture> LoadTexture(const std::string& folder, const std::string& spriteName);
    // "Engines" for engine work (2), "Skins" for skin work (3), "" for every other category.
    static std::string RetrieveIconFolder(int workCategory);
    static std::shared_ptr<Platform::Texture> LoadStoreIconTexture(int workCategory, const std::string& spriteName);
    // For a priced catalogue item: its work category and icon sprite name.
    template <class Item>
    static std::shared_ptr<Platform::Texture> LoadStoreIconTexture(const Item& item)
    {
        return LoadStoreIconTexture(static_cast<int>(item._wkcWorkCatagory), item.GetUnlockIconSpriteName());
    }
};
