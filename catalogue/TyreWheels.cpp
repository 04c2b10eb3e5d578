// The tyre factory's work on wheel objects: rim meshes and materials, tyre rubber materials,
// smoke emitters and whole wheel models, and its cached part lookups.
#include <filesystem>

#include "catalogue/Factories.h"
#include "catalogue/WheelParts.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/Model.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "profile/ColorProfile.h"
#include "vehicle/scene/WheelMorph.h"

using Platform::Log;

namespace {

// Both kinds must be present: two calipers without a rotor still give false. The conditional picks
// which flag to set, so one pass over the parts is enough.
bool HasBrakeParts(const Platform::SceneObject& wheel) {
    bool caliper = false, rotor = false;
    for (const IWheelBrakePart* part : wheel.GetComponentsInChildren<IWheelBrakePart>(true))
        (part->IsBrakeCaliper() ? caliper : rotor) = true;
    return caliper && rotor;
}

// Paths that do not load are skipped, so the result may be shorter than the input and its
// positions need not match. The pointers are borrowed: each shared handle is dropped at the end of
// its pass, so they are valid only while the resource store keeps the template.
std::vector<const Platform::SceneObject*> LoadTemplates(const std::vector<std::string>& paths) {
    std::vector<const Platform::SceneObject*> out;
    for (const std::string& path : paths)
        if (auto object = Platform::Resources::LoadTemplate(path)) out.push_back(object.get());
    return out;
}

} // namespace

// ---- Cached part lookups ----

const AlloyAsset* TireFactory::GetAlloyData(std::string_view name) const {
    // The pointer is tested as well as the name, because until a lookup has succeeded there is
    // nothing to hand back even if the names agree.
    if (_lastAlloyDataAccess && name == _strLastAlloyDataAccessed) return _lastAlloyDataAccess;
    const std::string_view key = name.empty() ? std::string_view(_pfaDefaultAlloy) : name;
    // With neither a name nor a default there is no key to look up, so the request goes straight
    // to the not-found branch.
    auto it = key.empty() ? Alloys.end() : Alloys.find(key);
    if (it == Alloys.end()) {
        Log::Warning("[TireFactory] Alloy " + std::string(name) + " was not found");
        return nullptr;
    }
    // The cache is stored under the name asked for, not the key it resolved to. If "" resolves to
    // default A, a second "" is answered at once, while a request for A searches the map again. A
    // failed lookup leaves the earlier entry in place.
    _strLastAlloyDataAccessed = std::string(name);
    // Points into the Alloys entry itself, so the cached pointer and those given to callers depend
    // on that entry staying where it is.
    _lastAlloyDataAccess = &it->second;
    return _lastAlloyDataAccess;
}

// Follows the same steps as GetAlloyData, with its own cache and default. Callers that must not
// fall back to the default rubber check Rubbers for the name first.
const RubberAsset* TireFactory::GetRubberData(std::string_view name) const {
    if (_rbdLastRubberDataAccess && name == _strLastRubberDataAccess) return _rbdLastRubberDataAccess;
    const std::string_view key = name.empty() ? std::string_view(_pfaDefaultRubber) : name;
    auto it = key.empty() ? Rubbers.end() : Rubbers.find(key);
    if (it == Rubbers.end()) {
        Log::Warning("[TireFactory] Rubber " + std::string(name) + " was not found");
        return nullptr;
    }
    _strLastRubberDataAccess = std::string(name);
    _rbdLastRubberDataAccess = &it->second;
    return _rbdLastRubberDataAccess;
}

// Answers without logging or touching the lookup cache, so it suits a test for a name that may be
// absent. An empty name asks whether the default alloy is set and present.
bool TireFactory::ContainsAlloy(std::string_view name) const {
    if (name.empty()) return !_pfaDefaultAlloy.empty() && Alloys.count(_pfaDefaultAlloy) > 0;
    return Alloys.find(name) != Alloys.end();
}

const AlloyAsset* TireFactory::GetAlloy(std::string_view name) {
    TireFactory* factory = Instance();
    if (!factory) {
        Log::Error("[TireFactory] Tire factory not set up");
        return nullptr;
    }
    return factory->GetAlloyData(name);
}

const RubberAsset* TireFactory::GetRubber(std::string_view name) {
    TireFactory* factory = Instance();
    if (!factory) {
        Log::Error("[TireFactory] Tire factory not set up");
        return nullptr;
    }
    return factory->GetRubberData(name);
}

// Gives the rubber asset's own material, not a copy, so a change made through it shows wherever
// that rubber is fitted. An empty name yields the default rubber's material.
std::shared_ptr<Platform::Material> TireFactory::GetRubberMaterial(std::string_view name) {
    const RubberAsset* rubber = GetRubber(name);
    return rubber ? rubber->_matTireRubber : nullptr;
}

std::shared_ptr<Platform::Mesh> TireFactory::GetAlloyMesh(std::string_view name) {
    TireFactory* factory = Instance();
    if (!factory) {
        Log::Error("[TireFactory] Tire factory not set up");
        return nullptr;
    }
    const AlloyAsset* alloy = factory->GetAlloyData(name);
    if (!alloy) {
        // GetAlloyData has already logged a warning, so an unknown name leaves two entries. An
        // alloy with an empty mesh name also ends in null, but without any message.
        Log::Error("[TireFactory] Alloy called " + std::string(name) + " Was not found");
        return nullptr;
    }
    return factory->MeshOf(*alloy);
}

std::shared_ptr<Platform::Mesh> TireFactory::MeshOf(const AlloyAsset& alloy) const {
    if (alloy._mshAlloyMesh.empty()) return nullptr;
    // Keyed by mesh name, so alloys that name the same mesh share one object. The reference lets
    // the code below fill the cache entry in place.
    auto& slot = m_alloyMeshes[alloy._mshAlloyMesh];
    if (slot) return slot;
    // The rim's model when the data has one, else a plain disc; both of radius 1 and width 1,
    // scaled to the wheel like the car models' wheels.
    const std::string path = "Models/Rims/" + alloy._mshAlloyMesh + ".gltf";
    if (std::filesystem::exists(Platform::Resources::AssetsDirectory() + "/" + path))
        if (auto model = Platform::Model::Load(path))
            for (const auto& part : model->Parts())
                if (part.mesh) {
                    // The first part that has a mesh stands for the whole rim; later parts of the
                    // model are ignored.
                    slot = part.mesh;
                    break;
                }
    if (!slot) {
        // The disc is cached like a loaded mesh, so a model file that appears later is not picked
        // up while this entry exists. It also means that a non-empty mesh name gives a usable mesh
        // even without a file.
        slot = Platform::MeshShapes::Cylinder(1.0f, 1.0f, 24);
        slot->name = alloy._mshAlloyMesh;
    }
    return slot;
}

std::shared_ptr<Platform::Texture> TireFactory::TextureOf(const AlloyAsset& alloy) const {
    if (alloy._texAlloyBaseTexture.empty()) return nullptr;
    // The entry is made before the file is tried, so a failure is remembered too: the first
    // request for a missing texture checks the disk, and the second returns the stored null at
    // once. This also keeps the warning below to one per name.
    auto [it, added] = m_alloyTextures.try_emplace(alloy._texAlloyBaseTexture);
    if (!added) return it->second;
    const std::string path = "Textures/Rims/" + alloy._texAlloyBaseTexture + ".png";
    if (std::filesystem::exists(Platform::Resources::AssetsDirectory() + "/" + path))
        if (auto bytes = Platform::Resources::LoadBytes(path)) {
            auto texture = std::make_shared<Platform::Texture2D>(1, 1);
            // Stored only after the image has been read, so an undecoded texture never reaches a
            // rim.
            if (texture->LoadImage(*bytes)) it->second = texture;
            else Log::Warning("[TireFactory] rim texture " + path + " could not be read");
        }
    return it->second;
}

// Builds a new material on each call; it is the fallback when TemplateAlloyMaterial is not set.
std::shared_ptr<Platform::Material> TireFactory::MakeAlloyTemplate() {
    auto material = std::make_shared<Platform::Material>(Platform::Shader::Find("Standard"), "Alloy");
    material->SetColor(kAlloyTint, Platform::Color::White());
    return material;
}

// Retextures and tints a rim material. An existing material is changed in place, so everything
// that holds it sees the change; pass null to get a separate one. Without a colour the tint stays
// as it was, either the old material's or the template's.
std::shared_ptr<Platform::Material> TireFactory::GetNewAlloyMaterial(std::shared_ptr<Platform::Material> existing,
                                                                     const AlloyAsset& alloy,
                                                                     const std::shared_ptr<ColorProfile>& colour) const {
    // Copies the template instead of handing it out, so that tinting one wheel does not alter the
    // source for the next.
    std::shared_ptr<Platform::Material> material =
        existing ? std::move(existing)
                 : std::make_shared<Platform::Material>(TemplateAlloyMaterial ? *TemplateAlloyMaterial : *MakeAlloyTemplate());
    // Set even when TextureOf gives null, so the call is not skipped for an alloy without a
    // texture.
    material->SetMainTexture(TextureOf(alloy));
    if (colour) {
        float r = 0, g = 0, b = 0;
        // ToRGB fills three values, so alpha is read from the channel directly.
        colour->ChannelA.ToRGB(r, g, b);
        material->SetColor(kAlloyTint, Platform::Color(r, g, b, colour->ChannelA.a));
    }
    return material;
}

// ---- Rims on wheels ----

bool TireFactory::ChangeWheelAlloy(Platform::SceneObject* wheel, const std::string& name,
                                   const std::shared_ptr<ColorProfile>& colour) {
    TireFactory* factory = Instance();
    if (!factory) {
        Log::Error("[TireFactory] Tire factory not set up");
        return false;
    }
    return factory->ConvertExistingWheelToTargetWheel(wheel, name, colour);
}

// Swaps rim mesh and rim material together. The component checks come before any change, so an
// object that is not a complete wheel is left untouched.
bool TireFactory::ConvertExistingWheelToTargetWheel(Platform::SceneObject* wheel, const std::string& name,
                                                    const std::shared_ptr<ColorProfile>& colour) {
    if (!wheel) return false;
    auto* filter = wheel->GetComponent<Platform::MeshFilter>();
    auto* renderer = wheel->GetComponent<Platform::MeshRenderer>();
    if (!filter || !renderer || !wheel->GetComponent<Ruvex::RUVEXWheelMorph>() || !HasBrakeParts(*wheel)) {
        Log::Warning("[TireFactory] Target Object is missing importatnt components and can not be converted", wheel);
        return false;
    }
    // An empty name resolves to the default alloy. The weight is passed on just when an alloy is
    // found, to a holder looked up from the wheel through its parents.
    const AlloyAsset* alloy = GetAlloyData(name);
    if (alloy)
        if (auto* holder = wheel->GetComponentInParent<IAlloyWeightHolder>(true)) holder->AlloyWeight(alloy->_fAlloyWeight);
    // Null here means an unknown alloy or one with an empty mesh name, since MeshOf otherwise
    // falls back to a disc. The wheel's mesh and materials are still unchanged at this point.
    std::shared_ptr<Platform::Mesh> mesh = alloy ? MeshOf(*alloy) : nullptr;
    if (!mesh) {
        Log::Warning("[TireFactory] Replacement values for wheel " + name + " were not found wheel can not be converted", wheel);
        return false;
    }
    filter->SetSharedMesh(mesh);
    // Works on a copy of the list, which goes back in one assignment once it is complete.
    std::vector<std::shared_ptr<Platform::Material>> materials = renderer->Materials();
    // Slot 0 is the rim's, slot 1 the tyre rubber's; a wheel with fewer gets both, the rubber's
    // empty until a rubber is fitted.
    if (materials.size() <= 1) materials.assign(2, nullptr);
    // A wheel that had no more than one slot now has null here and gets a fresh copy of the
    // template. With two or more, the material in slot 0 is reused and changed in place, and the
    // other slots keep theirs.
    materials[0] = GetNewAlloyMaterial(materials[0], *alloy, colour);
    renderer->Materials() = std::move(materials);
    return true;
}

bool TireFactory::ChangeWheelAlloyMaterial(Platform::SceneObject* wheel, const std::string& name,
                                           const std::shared_ptr<ColorProfile>& colour) {
    TireFactory* factory = Instance();
    // A missing factory gives false without a log entry, unlike the other wheel entry points.
    return factory && factory->ChangeWheelMaterial(wheel, name, colour);
}

// Changes the rim's look alone: mesh, alloy weight and rubber stay, so the brake and morph
// components are not required.
bool TireFactory::ChangeWheelMaterial(Platform::SceneObject* wheel, const std::string& name,
                                      const std::shared_ptr<ColorProfile>& colour) {
    if (!wheel) {
        Log::Warning("[TireFactory] Target wheeel is null can not convert");
        return false;
    }
    auto* renderer = wheel->GetComponent<Platform::MeshRenderer>();
    if (!renderer) {
        Log::Warning("[TireFactory] unable to get renderer off the wheel ", wheel);
        return false;
    }
    const AlloyAsset* alloy = GetAlloyData(name);
    // No message is needed here, because GetAlloyData has already logged the miss.
    if (!alloy) return false;
    std::vector<std::shared_ptr<Platform::Material>> materials = renderer->Materials();
    // Adds just the rim's slot when there is none. The new slot is null, which makes
    // GetNewAlloyMaterial build a material instead of reusing one.
    if (materials.empty()) materials.resize(1);
    materials[0] = GetNewAlloyMaterial(materials[0], *alloy, colour);
    renderer->Materials() = std::move(materials);
    return true;
}

// ---- Tyre rubber on wheels ----

bool TireFactory::ChangeWheelRubberMaterial(Platform::SceneObject* wheel, const std::string& name) {
    TireFactory* factory = Instance();
    if (!factory) {
        Log::Error("[TireFactory] Tire factory not set up");
        return false;
    }
    return factory->ChangeTireRubberMaterial(wheel, name);
}

// Fits a rubber to slot 1 and leaves the rim in slot 0 alone. Each check returns before the
// renderer's list is written, so a false result means the wheel was not changed.
bool TireFactory::ChangeTireRubberMaterial(Platform::SceneObject* wheel, const std::string& name) {
    if (!wheel) {
        Log::Warning("[TireFactory] taarget wheel is null unable to change wheel rubber");
        return false;
    }
    if (name.empty()) {
        Log::Warning("[TireFactory] passed rubber name is empty unable to change rubber material", wheel);
        return false;
    }
    // Testing the key first keeps GetRubberData from logging its own warning for an unknown name,
    // so the caller sees a single message.
    const RubberAsset* rubber = Rubbers.count(name) ? GetRubberData(name) : nullptr;
    if (!rubber) {
        Log::Warning("[TireFactory] could not find rubber data called " + name, wheel);
        return false;
    }
    if (!rubber->_matTireRubber) {
        Log::Warning("[TireFactory] Rubber data " + name +
                         " does not have rubber material set unable to chenge tire rubber material",
                     wheel);
        return false;
    }
    auto* renderer = wheel->GetComponent<Platform::MeshRenderer>();
    if (!renderer) {
        Log::Warning("[TireFactory] Mesh rederer not found on target wheel", wheel);
        return false;
    }
    std::vector<std::shared_ptr<Platform::Material>> materials = renderer->Materials();
    // A wheel whose rim was never swapped may have a single slot; the rubber's slot is added
    // rather than written past the end.
    if (materials.size() < 2) materials.resize(2);
    // The asset's shared material goes in as it is, so wheels on the same rubber use one object.
    // On a wheel that had no slots at all, slot 0 stays null until a rim is fitted.
    materials[1] = rubber->_matTireRubber;
    renderer->Materials() = std::move(materials);
    return true;
}

bool TireFactory::ChangeCarRubberPropertys(const std::string& name, Ruvex::Car* car, const WheelConstraints* front,
                                           const WheelConstraints* rear, CarFitting* fitting) {
    // The instance is tested just for its presence; the work and the result come from
    // ChangeTireRubberProperties.
    if (!Instance()) {
        Log::Error("[TireFactory] Tire factory not set up");
        return false;
    }
    return ChangeTireRubberProperties(name, car, front, rear, fitting);
}

// ---- Smoke ----

bool TireFactory::ChangeWheelSmoke(IWheelSmokeSlot* manager, const std::string& name,
                                   const std::shared_ptr<ColorProfile>& colour) {
    TireFactory* factory = Instance();
    if (!factory) {
        Log::Error("[TireFactory] Tire factory not set up");
        return false;
    }
    return factory->AttachRubberSmokeEmittersToTire(manager, name, colour);
}

// Picks emitter templates for the wheel's corner and hands them to its smoke slot. Grass comes
// from the factory and is the same for all rubbers, while smoke comes from the named rubber.
bool TireFactory::AttachRubberSmokeEmittersToTire(IWheelSmokeSlot* manager, const std::string& name,
                                                  const std::shared_ptr<ColorProfile>& colour) {
    if (!manager) return false;
    const bool front = manager->IsFrontWheel(), right = manager->IsRightSideWheel();
    // An empty grass list does not stop the change; an empty smoke list does, further down.
    const auto grass = LoadTemplates(_grdGrass.ForCorner(front, right));
    const RubberAsset* rubber = Rubbers.count(name) ? GetRubberData(name) : nullptr;
    if (!rubber) {
        Log::Warning("[TireFactory] Target rubber :" + name + " data does not exist on this Tire Factory");
        return false;
    }
    const auto smoke = LoadTemplates(rubber->SmokeEmittersFor(front, right));
    // Empty covers two cases: the rubber lists no emitters for this corner, or none of the listed
    // ones could be loaded. If some load, the change goes ahead with those.
    if (smoke.empty()) {
        Log::Warning("[TireFactory] Replacement Smoke Does Not Exist On Rubber");
        return false;
    }
    if (!manager->ReplaceRubberSmoke(smoke, grass, colour)) {
        Log::Warning("[TireFactory] Error occured changing the smoke emitters attaches to the wheel smoke manager");
        return false;
    }
    return true;
}

// ---- Whole wheel ----

Platform::SceneObject* TireFactory::CreateWheelModel(const std::string& alloyName, const std::shared_ptr<ColorProfile>& colour,
                                                     const std::string& rubberName, Platform::SceneObject* wheel,
                                                     bool brakeParts) {
    (void)brakeParts; // the brakes are the car's own parts
    TireFactory* factory = Instance();
    if (!factory) {
        Log::Error("[TireFactory] Tire factory not set up");
        return nullptr;
    }
    // Rubber and alloy are both resolved before the wheel is touched or created, so a failure
    // leaves a passed wheel as it was and no stray object behind. Empty names select the defaults.
    std::shared_ptr<Platform::Material> rubber = GetRubberMaterial(rubberName);
    if (!rubber) {
        Log::Warning("[TireFactory] Rubber " + rubberName + " Does not exists");
        return nullptr;
    }
    const AlloyAsset* alloy = factory->GetAlloyData(alloyName);
    std::shared_ptr<Platform::Mesh> mesh = alloy ? factory->MeshOf(*alloy) : nullptr;
    if (!mesh) {
        Log::Warning("[TireFactory] Alloy " + alloyName + " does not exist");
        return nullptr;
    }
    // A null wheel asks for a new object. The pointer returned at the end does not own it.
    if (!wheel) wheel = Platform::SceneObject::Create("WheelModel").get();
    auto* filter = wheel->GetComponent<Platform::MeshFilter>();
    // Components already on the wheel are reused, so calling this again on the same object does
    // not pile up filters and renderers.
    if (!filter) filter = wheel->AddComponent<Platform::MeshFilter>().get();
    auto* renderer = wheel->GetComponent<Platform::MeshRenderer>();
    if (!renderer) renderer = wheel->AddComponent<Platform::MeshRenderer>().get();
    filter->SetSharedMesh(mesh);
    // Passing null makes a new rim material each time, so one shared with another wheel is not
    // recoloured. The whole list is replaced by exactly two slots, rim then rubber, and any
    // further slots the wheel had are dropped.
    renderer->Materials() = {factory->GetNewAlloyMaterial(nullptr, *alloy, colour), rubber};
    return wheel;
}
