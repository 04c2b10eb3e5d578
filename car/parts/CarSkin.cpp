/*
 * Skins are matched to the body by object name: each pair of a skin names the renderers its
 * material goes on. ApplySkin is the main path; it gathers the renderers once, dresses or repaints
 * the matching ones, then sets the burn value and shows the optional parts the skin lists. Burn is
 * written into whatever material a renderer holds at that moment, so it has to follow the material
 * change. The group methods serve authoring and keep their own renderer lists, apart from the ones
 * ApplySkin uses.
 */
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

bool CarSkinGroup::AddMeshRenderer(Platform::MeshRenderer* renderer)
{
    if (!renderer) return false;
    // Refusing duplicates lets AddNewSkinGroup scan the whole body again without growing the group
    // twice.
    for (const auto& r : msrCarComponents)
        if (r.Get() == renderer) return false;
    msrCarComponents.emplace_back(renderer);
    return true;
}

void CarSkinGroup::ApplyMaterial(const std::shared_ptr<Platform::Material>& material)
{
    for (const auto& ref : msrCarComponents)
        if (Platform::MeshRenderer* renderer = ref.Get()) renderer->SetSharedMaterial(material);
}

int CarAssetSkin::CopyNamesFromCarSkinUnpacker()
{
    CarSkinUnpacker* unpacker = csuTargetCarBindings.Get();
    if (!unpacker) {
        Platform::Log::Warning("[CarAssetSkin] no car skin unpacker to copy group names from", &Object());
        return 0;
    }
    int added = 0;
    for (const CarSkinGroup& group : unpacker->csgSkinGroup) {
        // The check runs against the growing list, so two groups of one name give one pair: groups
        // Body, Body, Door against a list holding Door add 1.
        bool known = std::any_of(sopMaterialList.begin(), sopMaterialList.end(),
                                 [&](const SkinObjectPair& pair) { return pair.strTargetObjectGroup == group.strGroupName; });
        if (known) continue;
        SkinObjectPair pair;
        // The material stays null here and must be filled in before a full ApplySkin, which hands
        // it to the renderer as it is.
        pair.strTargetObjectGroup = group.strGroupName;
        sopMaterialList.push_back(std::move(pair));
        ++added;
    }
    return added;
}

void CarAssetSkin::RemapReferences(const Platform::CloneMap& map)
{
    CarSkin::RemapReferences(map);
    csuTargetCarBindings = map.Remap(csuTargetCarBindings);
}

// The collected renderers and their flag are left out on purpose of the copy: a clone starts
// uncollected and gathers those of its own body. The current and past skins and profiles start
// empty too.
CarSkinUnpacker::CarSkinUnpacker(const CarSkinUnpacker& other)
    : Component(other), burnRenderers(other.burnRenderers), csgSkinGroup(other.csgSkinGroup), Mods(other.Mods),
      inGarage(other.inGarage)
{
}

void CarSkinUnpacker::RemapReferences(const Platform::CloneMap& map)
{
    for (auto& r : burnRenderers) r = map.Remap(r);
    for (auto& group : csgSkinGroup)
        for (auto& r : group.msrCarComponents) r = map.Remap(r);
    for (auto& m : Mods) m = map.Remap(m);
}

CarSkinGroup& CarSkinUnpacker::AddNewSkinGroup(const std::string& groupName)
{
    auto it = std::find_if(csgSkinGroup.begin(), csgSkinGroup.end(),
                           [&](const CarSkinGroup& group) { return group.strGroupName == groupName; });
    if (it == csgSkinGroup.end()) {
        csgSkinGroup.push_back(CarSkinGroup{groupName, {}});
        // push_back may move the vector's storage, so the iterator is taken again from the end.
        it = std::prev(csgSkinGroup.end());
    }
    // Renderers made after the first collection (a model dressed later) count too.
    for (Platform::MeshRenderer* r : Object().GetComponentsInChildren<Platform::MeshRenderer>(true))
        if (r->Object().Name() == groupName) it->AddMeshRenderer(r);
    // The reference points into the vector; adding another new group can invalidate it, so don't
    // hold it across calls.
    return *it;
}

bool CarSkinUnpacker::ApplyCarMaterialClone(const std::string& groupName, const std::shared_ptr<Platform::Material>& material)
{
    auto it = std::find_if(csgSkinGroup.begin(), csgSkinGroup.end(),
                           [&](const CarSkinGroup& group) { return group.strGroupName == groupName; });
    if (it == csgSkinGroup.end() || !material) return false;
    // The whole group shares this one copy, so a later change to it shows on all its renderers.
    it->ApplyMaterial(std::make_shared<Platform::Material>(*material));
    return true;
}

void CarSkinUnpacker::CollectRenderers()
{
    // The scan happens once per body; renderers created afterwards are not dressed by ApplySkin.
    if (m_collected) return;
    for (Platform::MeshRenderer* r : Object().GetComponentsInChildren<Platform::MeshRenderer>(true)) foundRenderers.emplace_back(r);
    m_collected = true;
}

void CarSkinUnpacker::ApplySkin(const CarSkin* skin, const std::shared_ptr<SkinProfile>& profile, bool updateColorOnly)
{
    // This return and the one for a missing list come before any change, so profiles, burn and
    // optional parts stay as they were.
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
    // The past profile has to be taken before the current one is overwritten; applying the same
    // profile twice makes both equal.
    pastSkinProfile = currentSkinProfile;
    currentSkinProfile = profile;
    std::shared_ptr<ColorProfile> colour = profile ? profile->GetColorProfile() : nullptr;
    auto paint = [&](Platform::Material& material) {
        // Without a colour the material keeps the look the skin gave it, and the finish is skipped
        // as well.
        if (!colour) return;
        material.SetMainColor(ColourOf(*colour));
        if (finishProperties) finishProperties(colour->Finish, material);
    };
    for (const SkinObjectPair& pair : *list) {
        for (const auto& ref : foundRenderers) {
            Platform::MeshRenderer* renderer = ref.Get();
            if (!renderer || renderer->Object().Name() != pair.strTargetObjectGroup) continue;
            if (updateColorOnly) {
                // A colour update writes into the material already on the renderer, so it relies
                // on an earlier full pass having given that renderer its own copy.
                if (!pair.ApplySkinUserColorToRenderer) continue;
                if (auto shared = renderer->SharedMaterial()) paint(*shared);
            } else if (pair.ApplySkinUserColorToRenderer && pair.matSkinMaterial) {
                // Each painted renderer gets its own copy, which keeps the player's colour out of
                // the skin's material and so out of other cars that use it.
                auto copy = std::make_shared<Platform::Material>(*pair.matSkinMaterial);
                paint(*copy);
                renderer->SetSharedMaterial(copy);
            } else {
                renderer->SetSharedMaterial(pair.matSkinMaterial);
            }
        }
    }
    // Newly assigned materials don't carry this car's burn yet; a null profile means a burn of 0.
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
        // Names must match exactly. A part that is not listed is hidden, so an empty list hides
        // them all.
        bool shown = std::find(skin.ActiveMods.begin(), skin.ActiveMods.end(), mod->Name()) != skin.ActiveMods.end();
        mod->SetActive(shown);
    }
}

void CarSkinUnpacker::OnUpdate()
{
    if (Platform::Scenes::ActiveSceneName() == "Garage" || !localBurnValue) return;
    // Outside the garage the live value replaces the one from the profile every frame; when there
    // is no value, the last burn written stays.
    if (std::optional<float> burn = localBurnValue()) UpdateDucoBurnValue(*burn);
}
