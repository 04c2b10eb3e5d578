#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "ui/alerts/Reward.h"

// The move icons inside a move or reward-info alert: one object per move type, each inactive
// until chosen.
class UIAlertSpriteManager : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UIAlertSpriteManager)
    UIAlertSpriteManager() = default;
    UIAlertSpriteManager(const UIAlertSpriteManager&) = default;

    Platform::Ref<Platform::SceneObject> vevozer, drift, crabbing, pathFollow, crowd, slowMo, nitro, donut, eight,
        oneEightyTurn, threeSixtyTurn, fiveFortyTurn, sevenTwentyTurn, handbrakeTurn, jTurn, closeCall, crash,
        tyreBlowout, engineBlowout, rideBonus, tyreFlames;

    // The icon object of a move type (none when unset).
    Platform::SceneObject* Icon(RewardType type) const;
    void SetIcon(RewardType type, Platform::SceneObject* icon);
    // Activates the icon of that move.
    void SetMoveSprite(RewardType type);
    // Stops the icon's frame animation (or its spin for path moves).
    void StopSpriteAnimation(RewardType type);

    void RemapReferences(const Platform::CloneMap& map) override;

private:
    const Platform::Ref<Platform::SceneObject>* Slot(RewardType type) const;
};
