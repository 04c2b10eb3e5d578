/*
 * Plays store sounds by type through one recorded manager, which is created on first use if none
 * exists. RegisterTemplate registers a builder that fills a manager from JSON, PlayStoreSound
 * instantiates that template when needed, and OnCreate records the copy. ClipFor ties the two ends
 * together: loading writes clips through the pointer it returns, and playing reads them through
 * it.
 */
#include "ui/audio/StoreSoundManager.h"

#include "platform/audio/AudioClip.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "ui/audio/VelkorAudio.h"

#include <nlohmann/json.hpp>

#include <array>

namespace {

// A name's position is its SoundType value, so this list and the enum must keep the same order.
// The names are also the keys expected in the clip data, so a changed spelling has to be changed
// there too.
constexpr std::array<std::string_view, 22> kNames{
    "PAINT_PURCHASE_START_SOUND",  "PAINT_PURCHASE_FINISH_SOUND",  "PAINT_EQUIP_START_SOUND",
    "PAINT_EQUIP_FINISH_SOUND",    "CAR_PURCHASE_START_SOUND",     "CAR_PURCHASE_FINISH_SOUND",
    "CAR_USE_SOUND",               "ALLOY_PURCHSE_START_SOUND",    "ALLOY_PURCHSE_FINISH_SOUND",
    "ALLOY_EQUIP_START_SOUND",     "ALLOY_EQUIP_FINISH_SOUND",     "ENGINE_PURCHASE_START_SOUND",
    "ENGINE_PURCHASE_FINISH_SOUND", "ENGINE_UPGRADE_START_SOUND",  "ENGINE_UPGRADE_FINISH_SOUND",
    "ENGINE_EQUIP_START",          "ENGINE_EQUIP_FINISH",          "ENGINE_REPAIR_START",
    "ENGINE_REPAIR_FINISH",        "TYRE_PURCHSE_SOUND",           "TYRE_EQUIP_SOUND",
    "COUNT"};

} // namespace

// Returns the address of the field itself, so the caller can fill it as well as read it. COUNT and
// unknown values give null, which both callers check.
StoreSoundManager::Clip* StoreSoundManager::ClipFor(SoundType type)
{
    using T = SoundType;
    switch (type) {
    case T::PAINT_PURCHASE_START_SOUND: return &_aclSkinBuyStartSound;
    case T::PAINT_PURCHASE_FINISH_SOUND: return &_aclSkinBuyFinishSound;
    case T::PAINT_EQUIP_START_SOUND: return &_aclSkinEquipStartSound;
    case T::PAINT_EQUIP_FINISH_SOUND: return &_aclSkinEquipFinishSound;
    case T::CAR_PURCHASE_START_SOUND: return &_aclCarBuyStartSound;
    case T::CAR_PURCHASE_FINISH_SOUND: return &_aclCarBuyFinishSound;
    case T::CAR_USE_SOUND: return &_aclCarEquipSound;
    case T::ALLOY_PURCHSE_START_SOUND: return &_aclAlloyBuyStartSound;
    case T::ALLOY_PURCHSE_FINISH_SOUND: return &_aclAlloyBuyFinishSound;
    case T::ALLOY_EQUIP_START_SOUND: return &_aclAlloyEquipStartSound;
    case T::ALLOY_EQUIP_FINISH_SOUND: return &_aclAlloyEquipFinishSound;
    case T::ENGINE_PURCHASE_START_SOUND: return &_aclEngineBuyStartSound;
    case T::ENGINE_PURCHASE_FINISH_SOUND: return &_aclEngineBuyFinishSound;
    case T::ENGINE_UPGRADE_START_SOUND: return &_aclEngineUpgradeStartSound;
    case T::ENGINE_UPGRADE_FINISH_SOUND: return &_aclEngineUpgradeFinishSound;
    case T::ENGINE_EQUIP_START: return &_aclEngineEquipStartSound;
    case T::ENGINE_EQUIP_FINISH: return &_aclEngineEquipFinishSound;
    case T::ENGINE_REPAIR_START: return &_aclEngineRepairStartSound;
    case T::ENGINE_REPAIR_FINISH: return &_aclEngineRepairFinishSound;
    case T::TYRE_PURCHSE_SOUND: return &_aclTyreBuySound;
    case T::TYRE_EQUIP_SOUND: return &_aclTyreEquipSound;
    default: return nullptr;
    }
}

std::string_view StoreSoundManager::ToString(SoundType type)
{
    // A negative value turns into a huge unsigned index, so the single comparison covers both
    // ends: -1 gives "COUNT", just like a value that is too large.
    const auto index = static_cast<std::size_t>(static_cast<int32_t>(type));
    return index < kNames.size() ? kNames[index] : std::string_view("COUNT");
}

std::optional<StoreSoundManager::SoundType> StoreSoundManager::ParseSoundType(std::string_view name)
{
    // Stops one short of the end to leave out "COUNT", which is a marker and not a playable sound.
    // Names must match exactly, including case.
    for (std::size_t i = 0; i + 1 < kNames.size(); ++i)
        if (kNames[i] == name)
            return static_cast<SoundType>(i);
    return std::nullopt;
}

void StoreSoundManager::OnCreate()
{
    Platform::Log::Info("[StoreSoundManager] setting the menu sound manager", &Object());
    // The newest manager takes over here, whereas MusicManager keeps its first.
    Manager() = Platform::Ref<StoreSoundManager>(this);
}

void StoreSoundManager::PlayStoreSound(SoundType type)
{
    if (!Manager()) {
        Platform::Log::Error("[StoreSoundManager] sound manager not set up ");
        if (auto prototype = Platform::Resources::LoadTemplate(kTemplatePath)) {
            auto copy = Platform::SceneObject::Instantiate(*prototype);
            // The template's root is inactive, so a copy that comes out inactive has to be
            // switched on.
            if (copy && !copy->ActiveSelf())
                copy->SetActive(true);
        }
        // Creating the copy is not enough: this relies on its OnCreate having recorded it by now.
        // If the template was missing or nothing was recorded, the sound is dropped.
        if (!Manager())
            return;
    }
    StoreSoundManager* manager = Manager().Get();
    Clip* clip = manager->ClipFor(type);
    // A type with no clip set is silent, without a warning.
    if (clip == nullptr || !*clip)
        return;
    if (VelkorAudio* audio = VelkorAudio::Get())
        audio->PlayUIAudio(*clip, manager->_fPlayVolume);
}

void StoreSoundManager::RegisterTemplate()
{
    Platform::Resources::RegisterTemplate(kTemplatePath, [](Platform::SceneObject& root) {
        root.SetActive(false);
        auto manager = root.AddComponent<StoreSoundManager>();
        auto data = Platform::Resources::LoadJson(kClipsPath);
        // A missing or malformed file still leaves a manager on the template, just without any
        // clips or volume from the data.
        if (!data || !data->is_object())
            return;
        // The volume is optional; if it is absent or not a number, the field keeps its default.
        if (auto v = data->find("volume"); v != data->end() && v->is_number())
            manager->_fPlayVolume = v->get<float>();
        auto clips = data->find("clips");
        if (clips == data->end() || !clips->is_object())
            return;
        for (auto it = clips->begin(); it != clips->end(); ++it) {
            auto type = ParseSoundType(it.key());
            // The key "CAR_USE_SOUND", at position 6, leads to _aclCarEquipSound. An unknown key
            // gives null, is reported and skipped, and the remaining clips still load.
            Clip* field = type ? manager->ClipFor(*type) : nullptr;
            if (field == nullptr) {
                Platform::Log::Warning("[StoreSoundManager] no store sound named " + it.key());
                continue;
            }
            *field = Platform::AudioClip::FromJson(it.value());
        }
    });
}
