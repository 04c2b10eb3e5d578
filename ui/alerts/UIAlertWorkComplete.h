#pragma once

#include "ui/alerts/UIAlert.h"

namespace Platform::UI {
class Sprite;
}

// Finished garage work: the car's icon, the item's icon when there is one, and what was done.
class UIAlertWorkComplete : public UIAlert {
public:
    PLATFORM_CLONEABLE(UIAlertWorkComplete)
    UIAlertWorkComplete() = default;
    UIAlertWorkComplete(const UIAlertWorkComplete&) = default;

    Platform::Ref<Platform::UI::Widget> uISpriteParentWidget;
    Platform::Ref<Platform::UI::Sprite> carUISprite;
    Platform::Ref<Platform::UI::Sprite> itemUISprite;
    AlertWorkReceipt workReceipt;
    // Localisation keys of the texts.
    std::string orderAlloyKey, orderCarKey, orderEngineKey, orderEngineUpgradeKey, orderEngineRepairKey, orderSkinKey;

    using UIAlert::SetProperties;
    bool SetProperties(UIAlertAnchor* anchor, UIAlertBehaviour behaviour, const AlertWorkReceipt& receipt) override;
    // The text key for the receipt's action and category; empty (with a warning) when unknown.
    std::string TextKey() const;
    // From a clip event: the store sound of the receipt's category.
    void PlayWorkCompleteSound();

    bool OnMessage(std::string_view name, std::string_view argument) override;
    void RemapReferences(const Platform::CloneMap& map) override;
};
