#pragma once

#include "ui/alerts/UIAlert.h"

namespace Platform::UI {
class Sprite;
}

// Something newly unlocked: a text and a row of icons laid out left to right.
class UIAlertUnlock : public UIAlert {
public:
    PLATFORM_CLONEABLE(UIAlertUnlock)
    UIAlertUnlock() = default;
    UIAlertUnlock(const UIAlertUnlock&) = default;

    Platform::Ref<Platform::UI::Widget> uISpriteParentWidget;
    Platform::Ref<Platform::UI::Sprite> uISprite; // the first icon; further ones are copies
    std::vector<Platform::Ref<Platform::UI::Sprite>> uISprites;
    int uISpritePadding = 20;

    using UIAlert::SetProperties;
    bool SetProperties(UIAlertAnchor* anchor, UIAlertBehaviour behaviour, const std::string& text,
                       const std::vector<std::string>& spriteNames) override;

    void RemapReferences(const Platform::CloneMap& map) override;
};
