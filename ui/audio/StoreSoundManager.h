#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace Platform {
class AudioClip;
}

// The sounds of the garage stores, by store event. The last manager created plays them; without
// one, the first request makes one from "DisposableManagers/OnDemandStoreSounds".
class StoreSoundManager : public Platform::Component {
public:
    PLATFORM_CLONEABLE(StoreSoundManager)
    StoreSoundManager() = default;
    StoreSoundManager(const StoreSoundManager&) = default;

    enum class SoundType : int32_t {
        PAINT_PURCHASE_START_SOUND = 0,
        PAINT_PURCHASE_FINISH_SOUND = 1,
        PAINT_EQUIP_START_SOUND = 2,
        PAINT_EQUIP_FINISH_SOUND = 3,
        CAR_PURCHASE_START_SOUND = 4,
        CAR_PURCHASE_FINISH_SOUND = 5,
        CAR_USE_SOUND = 6,
        ALLOY_PURCHSE_START_SOUND = 7,
        ALLOY_PURCHSE_FINISH_SOUND = 8,
        ALLOY_EQUIP_START_SOUND = 9,
        ALLOY_EQUIP_FINISH_SOUND = 10,
        ENGINE_PURCHASE_START_SOUND = 11,
        ENGINE_PURCHASE_FINISH_SOUND = 12,
        ENGINE_UPGRADE_START_SOUND = 13,
        ENGINE_UPGRADE_FINISH_SOUND = 14,
        ENGINE_EQUIP_START = 15,
        ENGINE_EQUIP_FINISH = 16,
        ENGINE_REPAIR_START = 17,
        ENGINE_REPAIR_FINISH = 18,
        TYRE_PURCHSE_SOUND = 19,
        TYRE_EQUIP_SOUND = 20,
        COUNT = 21,
    };

    static constexpr const char* kTemplatePath = "DisposableManagers/OnDemandStoreSounds";
    static constexpr const char* kClipsPath = "Sound/StoreSounds";

    float _fPlayVolume = 1.0f;
    using Clip = std::shared_ptr<Platform::AudioClip>;
    Clip _aclSkinBuyStartSound, _aclSkinBuyFinishSound, _aclSkinEquipStartSound, _aclSkinEquipFinishSound;
    Clip _aclCarBuyStartSound, _aclCarBuyFinishSound, _aclCarEquipSound;
    Clip _aclAlloyBuyStartSound, _aclAlloyBuyFinishSound, _aclAlloyEquipStartSound, _aclAlloyEquipFinishSound;
    Clip _aclEngineBuyStartSound, _aclEngineBuyFinishSound, _aclEngineUpgradeStartSound,
        _aclEngineUpgradeFinishSound, _aclEngineEquipStartSound, _aclEngineEquipFinishSound,
        _aclEngineRepairStartSound, _aclEngineRepairFinishSound;
    Clip _aclTyreBuySound, _aclTyreEquipSound;

    // The clip field of a sound; null for COUNT and values without one.
    Clip* ClipFor(SoundType type);

    static void PlayStoreSound(SoundType type);
    static StoreSoundManager* Current() { return Manager().Get(); }

    static std::string_view ToString(SoundType type);
    static std::optional<SoundType> ParseSoundType(std::string_view name);

    // Registers the on-demand template, its clips read from "Sound/StoreSounds"
    // ({"volume", "clips": {"<SoundType>": {"name", "length"}}}).
    static void RegisterTemplate();

    void OnCreate() override;

private:
    // One manager per engine.
    static Platform::Ref<StoreSoundManager>& Manager()
    {
        return Platform::PerEngineValue<StoreSoundManager, Platform::Ref<StoreSoundManager>>();
    }
};
