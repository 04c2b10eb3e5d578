/*
 * Fills the number toasts: the plain kind writes its text once, while the social kind also follows
 * a shared profile. SetProperties stores the request and goes through UpdateInfo, which writes
 * name and picture and ends in UpdateLabel; UpdateInfo runs again when the profile raises Updated.
 * That subscription has to end before the profile is swapped or the alert is destroyed.
 */
#include "ui/alerts/UIAlertNumber.h"

#include "core/HelperMethods.h"
#include "platform/engine/CloneMap.h"
#include "platform/math/Scalar.h"
#include "platform/ui/Label.h"
#include "platform/ui/Markup.h"
#include "platform/ui/TextureWidget.h"
#include "platform/ui/Widget.h"
#include "ui/alerts/SocialProfile.h"
#include "ui/alerts/UIServiceHooks.h"

#include <cmath>

using namespace Platform;

std::string AlertNumberText(float number, bool isTime)
{
    if (isTime) return HelperMethods::SecondsToString(number);
    // Halves go to the even neighbour: 2.5 gives "2" and 3.5 gives "4".
    return std::to_string(static_cast<long long>(RoundHalfEven(number)));
}

bool UIAlertNumber::SetProperties(UIAlertAnchor* anchor, UIAlertBehaviour behaviour, float value, bool isTime)
{
    StoreRequest(anchor, behaviour);
    number = value;
    if (label) label->SetText(AlertNumberText(number, isTime));
    return true;
}

bool UIAlertNumberSocial::SetProperties(UIAlertAnchor* anchor, UIAlertBehaviour behaviour, float value,
                                        const std::shared_ptr<SocialProfile>& profile, int widgetWidth, bool isTime)
{
    StoreAnchor(anchor);
    // Must come before the assignment below: afterwards the old profile can't be reached from
    // here, and its Updated would keep calling this alert.
    if (facebookProfile && facebookProfile != profile) facebookProfile->Updated.Unsubscribe(this, &UIAlertNumberSocial::UpdateInfo);
    facebookProfile = profile;
    uIAlertBehaviour = behaviour;
    number = value;
    displayAsTime = isTime;
    if (widgetWidth != 0 && uIWidget) uIWidget->SetWidth(widgetWidth);
    if (!facebookProfile) {
        UpdateLabel();
    } else {
        UpdateInfo();
        facebookProfile->Updated.Subscribe(this, &UIAlertNumberSocial::UpdateInfo);
    }
    return true;
}

bool UIAlertNumberSocial::isScoreEmpty() const
{
    // For times, 119.9 is a result and 120 is not; for scores, 1 is a result and 0 is not.
    return displayAsTime ? number >= 120.0f : number <= 0.0f;
}

void UIAlertNumberSocial::UpdateInfo()
{
    if (!UIServiceHooks::IsLoggedIn() || !facebookProfile) return;
    if (UI::Label* name = PlayerNameUILabel.Get()) {
        // A name from the social network prints as typed: its brackets never restyle the label.
        name->SetText(UIServiceHooks::IsLocalUser(facebookProfile->id) ? std::string("You")
                                                                        : UI::Markup::Escape(facebookProfile->firstName));
    }
    if (UI::TextureWidget* picture = PlayerPictureUITexture.Get()) {
        // The template starts the picture at alpha 0, so it stays hidden until a profile fills it
        // in.
        picture->SetAlpha(1.0f);
        picture->SetMainTexture(facebookProfile->ProfilePicture);
    }
    UpdateLabel();
}

void UIAlertNumberSocial::UpdateLabel()
{
    if (!label) return;
    // A time of 125 prints as 0 seconds, and the line after next dims it.
    if (displayAsTime) label->SetText(HelperMethods::SecondsToString(number >= 120.0f ? 0.0f : number));
    else label->SetText(AlertNumberText(number, false));
    label->SetAlpha(isScoreEmpty() ? ZeroResultAlpha : 1.0f);
}

void UIAlertNumberSocial::OnDestroy()
{
    // The profile is shared and can outlive this alert, so Updated must not keep a handler on it.
    if (facebookProfile) facebookProfile->Updated.Unsubscribe(this, &UIAlertNumberSocial::UpdateInfo);
}

void UIAlertNumberSocial::RemapReferences(const CloneMap& map)
{
    UIAlert::RemapReferences(map);
    PlayerNameUILabel = map.Remap(PlayerNameUILabel);
    PlayerPictureUITexture = map.Remap(PlayerPictureUITexture);
}
