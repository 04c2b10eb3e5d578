#pragma once

#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace Platform::UI {
class BoxCollider2D;
class LocalizedLabel;
class Widget;
} // namespace Platform::UI

// The login/logout button: shows a progress indicator while a login or logout runs, and the
// button (with its localised label) when the player can act. A press logs out, or, once the
// internet check answers, logs in or shows the connection error.
class LoginButton : public Platform::Component {
public:
    PLATFORM_CLONEABLE(LoginButton)
    LoginButton() = default;
    LoginButton(const LoginButton&) = default;
    Platform::Ref<Platform::UI::Widget> ProgressIndicator;
    float _defaultDelay = 0.3f;
    float _defaultDuration = 0.2f;
    Platform::Ref<Platform::UI::LocalizedLabel> ButtonUILocalize;
    bool ShowLogoutButton = false;
    bool IgnoreOnLogin = true;
    bool RespectScoreLoading = true;
    bool RespectTournamentLoading = false;
    std::string LoginLocalizationKey = "Button_Login";
    std::string LogoutLocalizationKey = "Button_Logout";

    // What the friends, score and tournament layers report (none of them: nothing loads).
    static std::function<bool()>& FriendsLoading();
    static std::function<bool()>& ScoresRefreshing();
    static std::function<bool()>& TournamentsRefreshing();
    // The connection error panel of the button's UI root.
    static std::function<void(LoginButton&)>& ShowConnectionError();

    void OnEnable() override;
    void OnDisable() override;
    void OnClick();
    void OnBeginRefresh();
    void OnRefresh();
    void UpdateButtonState(bool instant);
    bool StillLoading() const;
    bool ButtonShown() const { return m_buttonShown; }
    bool IndicatorShown() const { return m_indicatorShown; }

private:
    void OnLoginStateChanged();
    void ShowButton(float delay, float duration);
    void HideButton(float delay, float duration);
    void ShowIndicator(float delay, float duration);
    void HideIndicator(float delay, float duration);
    void UpdateButtonLabel();
    Platform::Routine FirstUpdate();
    Platform::UI::Widget* OwnWidget();
    Platform::UI::BoxCollider2D* OwnCollider();

    Platform::Ref<Platform::UI::Widget> m_widget;
    Platform::Ref<Platform::UI::BoxCollider2D> m_collider;
    bool m_buttonShown = true;
    bool m_indicatorShown = false;
};

// Creates the online managers once, from their template, when the game has left the intro
// scenes.
class SocialCreator : public Platform::Component {
public:
    PLATFORM_CLONEABLE(SocialCreator)
    SocialCreator() = default;
    SocialCreator(const SocialCreator&) = default;
    static constexpr const char* kTemplatePath = "Online/SocialManagers";
    std::string SocialManagersTemplate = kTemplatePath;
    void OnUpdate() override;
};
