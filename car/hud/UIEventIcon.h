#pragma once

#include "core/gameplay/GameMode.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace Platform::UI {
class Sprite;
}

// The icon of the current event type.
class UIEventIcon : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UIEventIcon)
    UIEventIcon() = default;
    UIEventIcon(const UIEventIcon&) = default;

    Platform::Ref<Platform::UI::Sprite> tutorialUISprite, testDriveUISprite, freeStyleUISprite, challengeUISprite,
        tournamentUISprite;

    // Hides all five, then shows the mode's (none for other modes).
    void SetEventIcon(GameMode gameMode);
    void RemapReferences(const Platform::CloneMap& map) override;
};
