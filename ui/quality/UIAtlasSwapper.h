#pragma once

#include "platform/engine/PerEngineStatic.h"
#include <optional>
#include <string>

#include "core/quality/VelkorQualityLevel.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace Platform::UI {
class Atlas;
}

// Points the screens' reference atlases at the real atlases of the screen family in use
// (garage or driving) and of the device's quality: high resolution from Medium up, low
// resolution at Low. Only one family is loaded at a time, plus the opponents atlas. One
// swapper lives across scene loads; later copies remove themselves.
class UIAtlasSwapper : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UIAtlasSwapper)
    UIAtlasSwapper() = default;
    UIAtlasSwapper(const UIAtlasSwapper& other);

    enum class UIType : int { Garage = 0, Driving = 1 };

    struct AtlasQualityPair {
        std::string LowQuality;
        std::string HighQuality;
        // LowQuality below Medium, else HighQuality.
        const std::string& GetRelevant() const;
    };

    static inline const std::string _resourceFolder = "UI/Atlas/";

    Platform::Ref<Platform::UI::Atlas> MainReferenceAtlas;
    Platform::Ref<Platform::UI::Atlas> GarageReferenceAtlas;
    Platform::Ref<Platform::UI::Atlas> DrivingReferenceAtlas;
    Platform::Ref<Platform::UI::Atlas> OpponentsReferenceAtlas;
    AtlasQualityPair GarageAtlases;
    AtlasQualityPair DrivingAtlases;
    AtlasQualityPair OpponentsAtlases;
    AtlasQualityPair TyreAtlases;

    static UIAtlasSwapper* Instance() { return _instance->Get(); }
    // The live swapper prepares the family in a routine; nothing without one.
    static void LoadAtlas(UIType uiType);
    // The reference atlas "UIAtlas_<id>_Reference", pointed at "UIAtlas_<id>_High" or "_Low"
    // by the quality; the other quality's texture is unloaded. None when it is missing.
    static Platform::UI::Atlas* LoadAtlasReferenceFromResources(const std::string& atlasId);

    // Puts the swapper behind the level-loading states' atlas preparation.
    static void InstallLink();

    const std::optional<UIType>& ActiveUIType() const { return _activeUIType; }

    Platform::Routine PrepairUIFor(UIType uiType);
    void LoadForUIType(UIType uiType);
    void UnloadAll();
    void ReloadCurrentSetup();
    void OnQualityLevelChanged(VelkorQualityLevel level);

    void OnStart() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    std::optional<UIType> _activeUIType;
    static inline PerEngineStatic<struct UIAtlasSwapperInstanceTag, Platform::Ref<UIAtlasSwapper>> _instance;
};

// "Garage", "Driving", else the number.
std::string ToString(UIAtlasSwapper::UIType type);
