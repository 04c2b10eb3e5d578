#include "car/parts/CarSkin.h"

#include "platform/engine/SceneObject.h"

#include "core/ColourPalette.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "profile/PartProfiles.h"

#include <algorithm>

namespace {

Platform::Color ColourOf(const ColorProfile& profile)
{
    float r = 0, g = 0, b = 0;
    profile.ChannelA.ToRGB(r, g, b);
    return Platform::Color(r, g, b, profile.ChannelA.a);
}

} // namespace

CarSkinUnpacker::CarSkinUnpacker(const CarSkinUnpacker& other)
    : Component(other), burnRenderers(other.burnRenderers), Mods(other.Mods), inGarage(other.inGarage)
{
}

void CarSkinUnpacker::RemapReferences(const Platform::CloneMap& map)
{
    for (auto& r : burnRenderers) r = map.Remap(r);
    for (auto& m : Mods) m = map.Remap(m);
}

void CarSkinUnpacker::CollectRenderers()
{
    if (m_collected) return;
    for (Platform::MeshRenderer* r : Object().GetComponentsInChildren<Platform::MeshRenderer>(true)) foundRenderers.emplace_back(r);
    m_collected = true;
}

void CarSkinUnpacker::ApplySkin(const CarSkin* skin, const std::shared_ptr<SkinProfile>& profile, bool updateColorOnly)
{
    if (!skin) {
        Platform::Log::Warning("Car skin is null unable to clone", &Object());
        return;
    }
    CollectRenderers();
    const std::vector<SkinObjectPair>* list = skin->GetMaterialList();
    if (!list) {
        Platform::Log::Warning("Null Skin Object Pair list unable to apply skin", &Object());
        return;
    }
    pastSkinProfile = currentSkinProfile;
    currentSkinProfile = profile;
    std::shared_ptr<ColorProfile> colour = profile ? profile->GetColorProfile() : nullptr;
    auto paint = [&](Platform::Material& material) {
        if (!colour) return;
        material.SetMainColor(ColourOf(*colour));
        if (finishProperties) finishProperties(colour->Finish, material);
    };
    for (const SkinObjectPair& pair : *list) {
        for (const auto& ref : foundRenderers) {
            Platform::MeshRenderer* renderer = ref.Get();
            if (!renderer || renderer->Object().Name() != pair.strTargetObjectGroup) continue;
            if (updateColorOnly) {
                if (!pair.ApplySkinUserColorToRenderer) continue;
                if (auto shared = renderer->SharedMaterial()) paint(*shared);
            } else if (pair.ApplySkinUserColorToRenderer && pair.matSkinMaterial) {
                auto copy = std::make_shared<Platform::Material>(*pair.matSkinMaterial);
                paint(*copy);
                renderer->SetSharedMaterial(copy);
            } else {
                renderer->SetSharedMaterial(pair.matSkinMaterial);
            }
        }
    }
    ApplySkinBurnValue(profile);
    EnableMods(*skin);
}

void CarSkinUnpacker::UpdateDucoBurnValue(float burn)
{
    Platform::Color burnt = ColourPalette::BurntDuco;
    burnt.a = burn;
    for (const auto& ref : burnRenderers)
        if (Platform::MeshRenderer* r = ref.Get())
            if (auto material = r->SharedMaterial()) material->SetColor("_BurnColor", burnt);
}

void CarSkinUnpacker::ApplySkinBurnValue(const std::shared_ptr<SkinProfile>& profile)
{
    UpdateDucoBurnValue(profile ? profile->burnValue : 0.0f);
}

void CarSkinUnpacker::EnableMods(const CarSkin& skin)
{
    for (const auto& ref : Mods) {
        Platform::SceneObject* mod = ref.Get();
        if (!mod) continue;
        bool shown = std::find(skin.ActiveMods.begin(), skin.ActiveMods.end(), mod->Name()) != skin.ActiveMods.end();
        mod->SetActive(shown);
    }
}

void CarSkinUnpacker::OnUpdate()
{
    if (Platform::Scenes::ActiveSceneName() == "Garage" || !localBurnValue) return;
    if (std::optional<float> burn = localBurnValue()) UpdateDucoBurnValue(*burn);
}
