/*
 * Maps a move type to its icon object through one lookup, Slot, on which Icon, SetIcon and the
 * methods above them rest. A template builder fills the slots with SetIcon, an alert then shows
 * one with SetMoveSprite, and StopSpriteAnimation can freeze it. Unset slots and unknown types
 * come out as null and are ignored.
 */
#include "ui/alerts/UIAlertSpriteManager.h"

#include "platform/engine/CloneMap.h"
#include "ui/tweens/SpriteFrameAnimation.h"
#include "ui/tweens/UISpriteSpin.h"

using namespace Platform;

const Ref<SceneObject>* UIAlertSpriteManager::Slot(RewardType type) const
{
    switch (type) {
    case RewardType::Vevozer: return &vevozer;
    case RewardType::Drift: return &drift;
    case RewardType::Crabbing: return &crabbing;
    case RewardType::PathFollow: return &pathFollow;
    case RewardType::Crowd: return &crowd;
    case RewardType::SlowMo: return &slowMo;
    case RewardType::Nitro: return &nitro;
    case RewardType::Donut: return &donut;
    case RewardType::Eight: return &eight;
    case RewardType::OneEightyTurn: return &oneEightyTurn;
    case RewardType::ThreeSixtyTurn: return &threeSixtyTurn;
    case RewardType::FiveFortyTurn: return &fiveFortyTurn;
    case RewardType::SevenTwentyTurn: return &sevenTwentyTurn;
    case RewardType::HandbrakeTurn: return &handbrakeTurn;
    case RewardType::JTurn: return &jTurn;
    case RewardType::CloseCall: return &closeCall;
    case RewardType::Crash: return &crash;
    case RewardType::TyreBlowout: return &tyreBlowout;
    case RewardType::EngineBlowout: return &engineBlowout;
    case RewardType::RideBonus: return &rideBonus;
    case RewardType::TyreFlames: return &tyreFlames;
    }
    // Reached only by a value outside the listed types; Icon and SetIcon both test for it.
    return nullptr;
}

SceneObject* UIAlertSpriteManager::Icon(RewardType type) const
{
    const Ref<SceneObject>* slot = Slot(type);
    return slot ? slot->Get() : nullptr;
}

void UIAlertSpriteManager::SetIcon(RewardType type, SceneObject* icon)
{
    // Casting const away is allowed because SetIcon itself is not const and the slot is a member
    // of this object; it lets one Slot serve both reading and writing.
    if (const Ref<SceneObject>* slot = Slot(type)) *const_cast<Ref<SceneObject>*>(slot) = Ref<SceneObject>(icon);
}

void UIAlertSpriteManager::SetMoveSprite(RewardType type)
{
    if (SceneObject* icon = Icon(type)) icon->SetActive(true);
}

void UIAlertSpriteManager::StopSpriteAnimation(RewardType type)
{
    SceneObject* icon = Icon(type);
    if (!icon) return;
    // Six moves stop a frame animation and PathFollow stops a spin. The remaining types,
    // TyreFlames among them, fall to the default and are left untouched.
    switch (type) {
    case RewardType::Vevozer:
    case RewardType::Drift:
    case RewardType::Crabbing:
    case RewardType::Crowd:
    case RewardType::SlowMo:
    case RewardType::Nitro:
        // Disabling the component does not deactivate the icon object, so a stopped icon is not
        // hidden by this.
        if (auto* frames = icon->GetComponent<SpriteFrameAnimation>()) frames->SetEnabled(false);
        break;
    case RewardType::PathFollow:
        if (auto* spin = icon->GetComponent<UISpriteSpin>()) spin->SetEnabled(false);
        break;
    default:
        break;
    }
}

void UIAlertSpriteManager::RemapReferences(const CloneMap& map)
{
    // A copied component starts with the template's references, so a slot left out of this list
    // would make the copy switch the template's icon. A new move type needs its member both in
    // Slot and here.
    for (Ref<SceneObject>* slot : {&vevozer,        &drift,         &crabbing,        &pathFollow,    &crowd,
                                   &slowMo,         &nitro,         &donut,           &eight,         &oneEightyTurn,
                                   &threeSixtyTurn, &fiveFortyTurn, &sevenTwentyTurn, &handbrakeTurn, &jTurn,
                                   &closeCall,      &crash,         &tyreBlowout,     &engineBlowout, &rideBonus,
                                   &tyreFlames})
        *slot = map.Remap(*slot);
}
