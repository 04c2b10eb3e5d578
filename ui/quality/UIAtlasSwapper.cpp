/*
 * Drops and loads UI atlases as the screen family or the quality changes, while the screens keep
 * the same reference atlases throughout. A request enters through LoadAtlas, which the link given
 * to the level-loading states also calls, and a quality change enters through ReloadCurrentSetup.
 * Both start PrepairUIFor, which clears the references, waits a frame and then points them at
 * newly loaded atlases. _activeUIType keeps the family for later quality changes, and _instance
 * holds the live swapper that OnStart registers.
 */
#include "ui/quality/UIAtlasSwapper.h"

#include "core/quality/VelkorQualitySettings.h"
#include "core/states/StateTreeLinks.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/ui/Atlas.h"
#include "ui/quality/AtlasResources.h"

namespace {

// What the level-loading states call to prepare the coming screens.
class AtlasLink : public StateTreeLinks::IAtlasPreparer {
public:
    void LoadAtlas(StateTreeLinks::UIAtlasType type) override
    {
        // The cast goes by number, so both enums must keep the same values, 0 for garage and 1 for
        // driving; for another number LoadForUIType loads nothing.
        UIAtlasSwapper::LoadAtlas(static_cast<UIAtlasSwapper::UIType>(static_cast<int>(type)));
    }
};

AtlasLink& Link()
{
    static AtlasLink link;
    return link;
}

bool HighResolution() { return static_cast<int>(VelkorQualitySettings::GetQualityLevel()) >= 50; }

// The texture is reached through the reference's material, so this must run while the reference
// still forwards to the atlas whose texture is to go.
void UnloadTextureOf(Platform::UI::Atlas* reference)
{
    if (reference == nullptr)
        return;
    if (auto material = reference->SpriteMaterial())
        if (auto texture = material->MainTexture())
            AtlasResources::UnloadTexture(*texture);
}

void Forward(Platform::UI::Atlas* reference, Platform::UI::Atlas* target)
{
    if (reference != nullptr)
        reference->SetReplacement(target);
}

} // namespace

std::string ToString(UIAtlasSwapper::UIType type)
{
    switch (type) {
    case UIAtlasSwapper::UIType::Garage: return "Garage";
    case UIAtlasSwapper::UIType::Driving: return "Driving";
    }
    return std::to_string(static_cast<int>(type));
}

const std::string& UIAtlasSwapper::AtlasQualityPair::GetRelevant() const
{
    return HighResolution() ? HighQuality : LowQuality;
}

// The active family is left out, so ReloadCurrentSetup does nothing on a copy until a family has
// been prepared on it.
UIAtlasSwapper::UIAtlasSwapper(const UIAtlasSwapper& other)
    : Platform::Component(other), MainReferenceAtlas(other.MainReferenceAtlas),
      GarageReferenceAtlas(other.GarageReferenceAtlas), DrivingReferenceAtlas(other.DrivingReferenceAtlas),
      OpponentsReferenceAtlas(other.OpponentsReferenceAtlas), GarageAtlases(other.GarageAtlases),
      DrivingAtlases(other.DrivingAtlases), OpponentsAtlases(other.OpponentsAtlases), TyreAtlases(other.TyreAtlases)
{
}

void UIAtlasSwapper::InstallLink() { StateTreeLinks::SetAtlasPreparer(&Link()); }

void UIAtlasSwapper::LoadAtlas(UIType uiType)
{
    UIAtlasSwapper* swapper = Instance();
    if (swapper == nullptr || !swapper->Object().ActiveInHierarchy()) {
        Platform::Log::Warning("[UIAtlasSwapper] No atlas swapper to prepare the UI for " + ToString(uiType));
        return;
    }
    swapper->StartRoutine(swapper->PrepairUIFor(uiType));
}

Platform::UI::Atlas* UIAtlasSwapper::LoadAtlasReferenceFromResources(const std::string& atlasId)
{
    // This doubles as the texture name to compare with, hence no folder in it: id "Event" at level
    // 50 gives "UIAtlas_Event_High", and a forwarded texture named "UIAtlas_Event_Low" is
    // unloaded.
    const std::string wanted = "UIAtlas_" + atlasId + "_" + (HighResolution() ? "High" : "Low");
    Platform::UI::Atlas* reference = AtlasResources::Load(_resourceFolder + "UIAtlas_" + atlasId + "_Reference");
    if (reference == nullptr)
        return nullptr;
    // Only the texture it forwards to can be the other quality's; its own never goes.
    if (reference->Resolved() != reference)
        if (auto material = reference->SpriteMaterial())
            if (auto texture = material->MainTexture(); texture && texture->name != wanted)
                AtlasResources::UnloadTexture(*texture);
    reference->SetReplacement(AtlasResources::Load(_resourceFolder + wanted));
    return reference;
}

Platform::Routine UIAtlasSwapper::PrepairUIFor(UIType uiType)
{
    Platform::Log::Info("UIAtlasSwapper: Prepairing UI for " + ToString(uiType), &Object());
    // Set before the wait, so a quality change in that frame already reloads the new family.
    _activeUIType = uiType;
    UnloadAll();
    co_await Platform::Wait::NextFrame();
    LoadForUIType(uiType);
}

// Textures go first, because clearing the forwards would cut the way to them. The main reference
// needs no unload of its own: it forwards to the garage or driving reference, whose texture is
// already handled.
void UIAtlasSwapper::UnloadAll()
{
    UnloadTextureOf(GarageReferenceAtlas.Get());
    UnloadTextureOf(DrivingReferenceAtlas.Get());
    UnloadTextureOf(OpponentsReferenceAtlas.Get());
    Forward(GarageReferenceAtlas.Get(), nullptr);
    Forward(DrivingReferenceAtlas.Get(), nullptr);
    Forward(OpponentsReferenceAtlas.Get(), nullptr);
    Forward(MainReferenceAtlas.Get(), nullptr);
    Platform::Resources::UnloadUnusedAssets();
}

void UIAtlasSwapper::LoadForUIType(UIType uiType)
{
    const AtlasQualityPair* pair = nullptr;
    Platform::UI::Atlas* reference = nullptr;
    switch (uiType) {
    case UIType::Driving:
        pair = &DrivingAtlases;
        reference = DrivingReferenceAtlas.Get();
        break;
    case UIType::Garage:
        pair = &GarageAtlases;
        reference = GarageReferenceAtlas.Get();
        break;
    default: return;
    }
    Forward(reference, AtlasResources::Load(_resourceFolder + pair->GetRelevant()));
    Forward(OpponentsReferenceAtlas.Get(), AtlasResources::Load(_resourceFolder + OpponentsAtlases.GetRelevant()));
    // The main reference forwards to the family's reference, not to the atlas itself, so it
    // follows whatever that reference points at.
    Forward(MainReferenceAtlas.Get(), reference);
}

void UIAtlasSwapper::ReloadCurrentSetup()
{
    if (_activeUIType && Object().ActiveInHierarchy())
        StartRoutine(PrepairUIFor(*_activeUIType));
}

void UIAtlasSwapper::OnQualityLevelChanged(VelkorQualityLevel level)
{
    (void)level;
    // The level can be ignored because GetRelevant reads the current quality again when the
    // atlases are loaded.
    ReloadCurrentSetup();
}

void UIAtlasSwapper::OnStart()
{
    UIAtlasSwapper* live = _instance->Get();
    if (live != nullptr && live != this) {
        // A later copy goes with its whole object and returns before it subscribes or replaces the
        // live instance.
        Platform::SceneObject::Destroy(&Object());
        return;
    }
    _instance = Platform::Ref<UIAtlasSwapper>(this);
    GetTransform().SetParent(nullptr);
    VelkorQualitySettings::OnQualityLevelChange.Subscribe(this, &UIAtlasSwapper::OnQualityLevelChanged);
    Platform::SceneObject::KeepAcrossLoads(&Object());
    InstallLink();
}

void UIAtlasSwapper::OnDestroy()
{
    VelkorQualitySettings::OnQualityLevelChange.Unsubscribe(this, &UIAtlasSwapper::OnQualityLevelChanged);
    // A duplicate removed by OnStart also ends here, and it must not clear the live swapper's
    // registration.
    if (_instance->Get() == this)
        _instance->Reset();
}

void UIAtlasSwapper::RemapReferences(const Platform::CloneMap& map)
{
    MainReferenceAtlas = map.Remap(MainReferenceAtlas);
    GarageReferenceAtlas = map.Remap(GarageReferenceAtlas);
    DrivingReferenceAtlas = map.Remap(DrivingReferenceAtlas);
    OpponentsReferenceAtlas = map.Remap(OpponentsReferenceAtlas);
}
