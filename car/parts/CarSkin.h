#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "profile/ColorProfile.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform {
class Material;
class MeshRenderer;
class Mesh;
class SceneObject;
class Texture2D;
} // namespace Platform
class SkinProfile;

// One material of a skin and the renderers (by object name) it goes on.
struct SkinObjectPair {
    std::string strTargetObjectGroup;
    std::shared_ptr<Platform::Material> matSkinMaterial;
    bool ApplySkinUserColorToRenderer = false;
    SkinObjectPair Clone() const { return *this; }
};

// The body's renderers of one name, as the authoring tools gather them for a skin's pairs.
struct CarSkinGroup {
    std::string strGroupName;
    std::vector<Platform::Ref<Platform::MeshRenderer>> msrCarComponents;

    // False (nothing added) for none or a renderer already in the group.
    bool AddMeshRenderer(Platform::MeshRenderer* renderer);
    // Every renderer of the group draws with this material.
    void ApplyMaterial(const std::shared_ptr<Platform::Material>& material);
};

class CarSkinUnpacker;

// A paint skin: the body's optional parts it shows and, for asset skins, its materials.
class CarSkin : public Platform::Component {
public:
    PLATFORM_CLONEABLE(CarSkin)
    CarSkin() = default;
    CarSkin(const CarSkin&) = default;

    std::vector<std::string> ActiveMods;

    virtual float GetSkinWeight() const { return 0.0f; }
    virtual std::string TargetCar() const { return "ANY"; }
    virtual const std::vector<SkinObjectPair>* GetMaterialList() const { return nullptr; }
};

class CarAssetSkin : public CarSkin {
public:
    PLATFORM_CLONEABLE(CarAssetSkin)
    CarAssetSkin() = default;
    CarAssetSkin(const CarAssetSkin&) = default;

    float fSkinWeight = 0.0f;
    float fRep = 0.0f;
    std::vector<SkinObjectPair> sopMaterialList;
    std::string crlTargetCar;
    bool UserDefinableColor = false;
    std::shared_ptr<ColorProfile> DefaultColorProfile = std::make_shared<ColorProfile>();
    // The body whose skin groups name this skin's pairs (authoring).
    Platform::Ref<CarSkinUnpacker> csuTargetCarBindings;

    float GetSkinWeight() const override { return fSkinWeight; }
    std::string TargetCar() const override { return crlTargetCar; }
    const std::vector<SkinObjectPair>* GetMaterialList() const override { return &sopMaterialList; }

    // A pair (no material yet) for every skin group of the bound body that has none; returns
    // how many were added.
    int CopyNamesFromCarSkinUnpacker();
    void RemapReferences(const Platform::CloneMap& map) override;
};

// Puts a skin's materials, the player's paint colour and the burnt-paint look on the body.
class CarSkinUnpacker : public Platform::Component {
public:
    PLATFORM_CLONEABLE(CarSkinUnpacker)
    CarSkinUnpacker() = default;
    CarSkinUnpacker(const CarSkinUnpacker& other);

    std::vector<Platform::Ref<Platform::MeshRenderer>> burnRenderers;
    std::vector<CarSkinGroup> csgSkinGroup;
    Platform::Ref<CarSkin> sknCurrentSkin, sknPastSkin;
    std::shared_ptr<SkinProfile> currentSkinProfile, pastSkinProfile;
    std::vector<Platform::Ref<Platform::MeshRenderer>> foundRenderers;
    std::vector<Platform::Ref<Platform::SceneObject>> Mods;
    bool inGarage = false;

    // The float properties of a paint finish put on a material (the garage's finish set-up).
    static inline std::function<void(FinishType, Platform::Material&)> finishProperties;
    // The burn value of the local player's car, when it has a car monitor.
    static inline std::function<std::optional<float>()> localBurnValue;

    void ApplySkin(const CarSkin* skin, const std::shared_ptr<SkinProfile>& profile, bool updateColorOnly);
    // Every burn renderer's material gets "_BurnColor" = the burnt-paint colour with alpha burn.
    void UpdateDucoBurnValue(float burn);
    void ApplySkinBurnValue(const std::shared_ptr<SkinProfile>& profile);
    void ResetSkinBurnValue() { UpdateDucoBurnValue(0.0f); }
    void EnableMods(const CarSkin& skin);

    // Authoring: the group of that name, made from the body's renderers of that object name
    // when it is new (a later call adds renderers that have appeared since).
    CarSkinGroup& AddNewSkinGroup(const std::string& groupName);
    // Authoring: one copy of the material on every renderer of the group, so the template's own
    // material is never changed. False for a missing group or material.
    bool ApplyCarMaterialClone(const std::string& groupName, const std::shared_ptr<Platform::Material>& material);

    void OnUpdate() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    void CollectRenderers();
    bool m_collected = false;
};

// A rim's look and weight, read by the tyre factory.
class AlloyData : public Platform::Component {
public:
    PLATFORM_CLONEABLE(AlloyData)
    AlloyData() = default;
    AlloyData(const AlloyData&) = default;

    std::shared_ptr<Platform::Mesh> mshAlloyMesh;
    std::shared_ptr<Platform::Texture2D> texAlloyBaseTexture;
    float fAlloyWeight = 0.0f;
    float RepBonus = 0.0f;
    bool UserDefinableColor = false;
    std::shared_ptr<ColorProfile> DefaultColorProfile = std::make_shared<ColorProfile>();
};

struct AlloyMaterialNamePair {
    std::shared_ptr<Platform::Material> matAlloyMaterial;
    std::string strMaterialName;
    float fRep = 0.0f;
    bool bApplyMaterialToTestModel = false;
};
