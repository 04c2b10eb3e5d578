/*
 * Caches atlases by path, one cache per engine. Load returns the cached atlas while it is alive
 * and otherwise takes it from a template, first registering one that reads the path's JSON if
 * there is none. Cached references can go empty, so lookups test the reference and not just the
 * key. UnloadTexture works back from a texture to the atlas using it, which is why atlases with
 * sprites are given one.
 */
#include "ui/quality/AtlasResources.h"

#include <map>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/ui/Atlas.h"

namespace {

using LoadedAtlases = std::map<std::string, Platform::Ref<Platform::UI::Atlas>, std::less<>>;

// Atlases are objects of one engine.
LoadedAtlases& Loaded() { return Platform::PerEngineValue<LoadedAtlases, LoadedAtlases>(); }

// "ui/atlases/Main" gives "Main"; a path without a slash comes back whole.
std::string LastPart(std::string_view path)
{
    const auto slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// An atlas texture of its own name, so that the texture in use tells which atlas is loaded.
void GiveTexture(Platform::UI::Atlas& atlas, const std::string& name)
{
    if (!atlas.spriteMaterial)
        atlas.spriteMaterial = std::make_shared<Platform::Material>(Platform::Shader::Find("UI/Atlas"), name);
    // A texture that is already set is kept, so a repeated load does not replace it.
    if (!atlas.spriteMaterial->MainTexture()) {
        auto texture = std::make_shared<Platform::Texture2D>(1, 1);
        texture->name = name;
        atlas.spriteMaterial->SetMainTexture(texture);
    }
}

} // namespace

Platform::UI::Atlas* AtlasResources::Load(std::string_view path)
{
    auto& loaded = Loaded();
    // An entry whose atlas is gone falls through to a new load, and the assignment at the end
    // replaces it.
    if (auto it = loaded.find(path); it != loaded.end())
        if (Platform::UI::Atlas* atlas = it->second.Get())
            return atlas;
    if (!Platform::Resources::HasTemplate(path)) {
        if (!Platform::Resources::HasJson(path))
            return nullptr;
        const std::string asset(path);
        // The lambda captures its own string, because it may run after the characters behind the
        // caller's view are gone.
        Platform::Resources::RegisterTemplate(asset, [asset](Platform::SceneObject& root) {
            auto atlas = root.AddComponent<Platform::UI::Atlas>();
            if (auto json = Platform::Resources::LoadJson(asset))
                atlas->LoadJson(*json);
        });
    }
    auto prototype = Platform::Resources::LoadTemplate(path);
    Platform::UI::Atlas* atlas = prototype ? prototype->GetComponent<Platform::UI::Atlas>() : nullptr;
    // Nothing is cached on failure, so the next call tries again.
    if (atlas == nullptr)
        return nullptr;
    // A reference atlas has no sprites and no texture of its own.
    if (!atlas->sprites.empty())
        GiveTexture(*atlas, LastPart(path));
    loaded[std::string(path)] = Platform::Ref<Platform::UI::Atlas>(atlas);
    return atlas;
}

bool AtlasResources::IsLoaded(std::string_view path)
{
    const auto& loaded = Loaded();
    auto it = loaded.find(path);
    return it != loaded.end() && static_cast<bool>(it->second);
}

void AtlasResources::UnloadTexture(const Platform::Texture& texture)
{
    auto& loaded = Loaded();
    for (auto it = loaded.begin(); it != loaded.end();) {
        Platform::UI::Atlas* atlas = it->second.Get();
        // Compared by address, so another texture with the same name does not match.
        const bool owns = atlas != nullptr && atlas->spriteMaterial &&
                          atlas->spriteMaterial->MainTexture().get() == &texture;
        // Entries whose atlas is gone are dropped in the same pass, whatever texture was asked
        // for.
        if (atlas == nullptr || owns) {
            // Comes before the erase, which destroys the key passed here.
            if (owns)
                Platform::Resources::UnloadTemplate(it->first);
            it = loaded.erase(it);
        } else {
            ++it;
        }
    }
}

// Forgets the references without unloading templates, so a later Load goes through the template
// again.
void AtlasResources::Clear() { Loaded().clear(); }
