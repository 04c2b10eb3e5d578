/*
 * Fills a garage-work alert from a receipt and plays the matching store sound when an animation
 * event asks for it. SetProperties keeps the receipt first, because TextKey and
 * PlayWorkCompleteSound take no arguments and read the stored copy. The sound therefore belongs to
 * the last receipt set.
 */
#include "ui/alerts/UIAlertWorkComplete.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/Localization.h"
#include "platform/ui/Sprite.h"
#include "ui/audio/StoreSoundManager.h"

using namespace Platform;

std::string WorkCategoryName(int32_t category)
{
    // The position in this table is the category number, so the order matters: 2 gives "ENGINE",
    // while 15 lies past the last name and comes back as the text "15", as does any negative
    // number in its own digits.
    static const char* const kNames[] = {"ALL",       "CAR",           "ENGINE",           "SKIN",
                                         "ALLOY",     "TIRE",          "MISC",             "CAR_STORE",
                                         "DRIVER_CAR_STORE", "SURVEY_CAR_STORE", "DEFAULT", "ALL_SCENES",
                                         "SHIPPING_YARD", "CONCRETE_RIVER", "STADIUM"};
    if (category >= 0 && category < static_cast<int32_t>(std::size(kNames))) return kNames[category];
    return std::to_string(category);
}

bool UIAlertWorkComplete::SetProperties(UIAlertAnchor* anchor, UIAlertBehaviour behaviour, const AlertWorkReceipt& receipt)
{
    workReceipt = receipt;
    StoreRequest(anchor, behaviour);
    if (carUISprite) carUISprite->SetSpriteName(receipt.carSprite);
    if (receipt.itemSprite.empty()) {
        // The icon is switched off rather than cleared; the other branch switches it on again, so
        // one alert can show receipts with and without an item in turn.
        if (itemUISprite) itemUISprite->Object().SetActive(false);
        if (uISpriteParentWidget) uISpriteParentWidget->SetWidth(100);
    } else {
        if (itemUISprite) {
            itemUISprite->Object().SetActive(true);
            itemUISprite->SetSpriteName(receipt.itemSprite);
        }
        // The parent is widened from 100 to 220 to hold two icons instead of one.
        if (uISpriteParentWidget) uISpriteParentWidget->SetWidth(220);
    }
    std::string key = TextKey();
    // With an empty key the label keeps the text it had, and the alert still counts as set.
    if (!key.empty() && label) label->SetText(UI::Localization::Get(key));
    return true;
}

std::string UIAlertWorkComplete::TextKey() const
{
    switch (workReceipt.action) {
    case AlertWorkReceipt::BUY:
    case AlertWorkReceipt::EQUIP:
        // The category picks the text only for BUY and EQUIP; upgrades and repairs have one text
        // each, whatever the category.
        switch (workReceipt.category) {
        case AlertWorkReceipt::CAR:
        case AlertWorkReceipt::CAR_STORE: return orderCarKey;
        case AlertWorkReceipt::ENGINE: return orderEngineKey;
        case AlertWorkReceipt::SKIN: return orderSkinKey;
        case AlertWorkReceipt::ALLOY: return orderAlloyKey;
        default:
            Log::Warning("[UIAlertWorkComplete] Work category not recognised!", &Object());
            return {};
        }
    case AlertWorkReceipt::UPGRADE: return orderEngineUpgradeKey;
    case AlertWorkReceipt::REPAIR: return orderEngineRepairKey;
    default:
        Log::Warning("[UIAlertWorkComplete] Work action type not recognised!", &Object());
        return {};
    }
}

void UIAlertWorkComplete::PlayWorkCompleteSound()
{
    switch (workReceipt.category) {
    case AlertWorkReceipt::CAR:
    case AlertWorkReceipt::CAR_STORE: StoreSoundManager::PlayStoreSound(StoreSoundManager::SoundType::CAR_PURCHASE_FINISH_SOUND); break;
    case AlertWorkReceipt::ENGINE: StoreSoundManager::PlayStoreSound(StoreSoundManager::SoundType::ENGINE_PURCHASE_FINISH_SOUND); break;
    case AlertWorkReceipt::SKIN: StoreSoundManager::PlayStoreSound(StoreSoundManager::SoundType::PAINT_PURCHASE_FINISH_SOUND); break;
    default:
        Log::Warning("[UIAlertWorkComplete] No sound setup for work category " + WorkCategoryName(workReceipt.category) +
                         "!",
                     &Object());
        break;
    }
}

bool UIAlertWorkComplete::OnMessage(std::string_view name, std::string_view argument)
{
    if (name == "PlayWorkCompleteSound") {
        PlayWorkCompleteSound();
        return true;
    }
    return UIAlert::OnMessage(name, argument);
}

void UIAlertWorkComplete::RemapReferences(const CloneMap& map)
{
    // The copy constructor copies these references unchanged, so without remapping a clone would
    // drive the icons of the alert it was copied from.
    UIAlert::RemapReferences(map);
    uISpriteParentWidget = map.Remap(uISpriteParentWidget);
    carUISprite = map.Remap(carUISprite);
    itemUISprite = map.Remap(itemUISprite);
}
