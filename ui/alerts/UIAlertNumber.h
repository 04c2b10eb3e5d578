#pragma once

#include "ui/alerts/UIAlert.h"

namespace Platform::UI {
class TextureWidget;
}

// A number toast (money, points) or a time when isTime is set.
class UIAlertNumber : public UIAlert {
public:
    PLATFORM_CLONEABLE(UIAlertNumber)
    UIAlertNumber() = default;
    UIAlertNumber(const UIAlertNumber&) = default;

    float number = 0.0f;

    using UIAlert::SetProperties;
    bool SetProperties(UIAlertAnchor* anchor, UIAlertBehaviour behaviour, float value, bool isTime) override;
};

// A friend's score (or time) beside their name and picture.
class UIAlertNumberSocial : public UIAlert {
public:
    PLATFORM_CLONEABLE(UIAlertNumberSocial)
    UIAlertNumberSocial() = default;
    UIAlertNumberSocial(const UIAlertNumberSocial&) = default;

    Platform::Ref<Platform::UI::Label> PlayerNameUILabel;
    Platform::Ref<Platform::UI::TextureWidget> PlayerPictureUITexture;
    float number = 0.0f;
    std::shared_ptr<SocialProfile> facebookProfile;
    bool displayAsTime = false;
    float ZeroResultAlpha = 0.125f;

    // A time of two minutes or more, or a score of 0 or less, counts as no result.
    bool isScoreEmpty() const;

    using UIAlert::SetProperties;
    bool SetProperties(UIAlertAnchor* anchor, UIAlertBehaviour behaviour, float value,
                       const std::shared_ptr<SocialProfile>& profile, int widgetWidth, bool isTime) override;

    // Name and picture from the profile (while logged in), then the score.
    void UpdateInfo();
    void UpdateLabel();

    void OnDestroy() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};

// Label text of a number: the time "mm:ss.hh", else the whole number (halves to even).
std::string AlertNumberText(float number, bool isTime);
