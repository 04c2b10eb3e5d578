/*
 * Turns the login state into what the player sees: a clickable button, a progress indicator or
 * neither. Login events lead to UpdateButtonState, which picks the show and hide calls, while
 * score refresh events drive the indicator directly. Hiding the indicator is refused as long as a
 * loading hook still reports work. The creator component at the end polls the active scene,
 * instantiates the manager template once and then switches itself off.
 */
#include "online/LoginButton.h"

#include "online/LoginManager.h"
#include "online/ScoreManager.h"
#include "online/OnlineServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/BoxCollider2D.h"
#include "platform/ui/LocalizedLabel.h"
#include "platform/ui/Widget.h"
#include "platform/ui/WidgetTweens.h"

namespace {

// Zero delay and zero duration set the alpha at once, without a tween. A null widget is ignored,
// so callers can pass an optional one unchecked.
void Fade(Platform::UI::Widget* widget, float alpha, float delay, float duration)
{
    if (!widget) return;
    if (delay == 0.0f && duration == 0.0f) {
        widget->SetAlpha(alpha);
        return;
    }
    if (auto* tween = Platform::UI::AlphaTween::Begin(widget->Object(), duration, alpha, delay)) tween->method = Platform::UI::TweenMethod::EaseInOut;
}

} // namespace

// The tag type keeps the hooks apart: three of them share one function type and would otherwise
// name the same per-engine value.
std::function<bool()>& LoginButton::FriendsLoading() { return Platform::PerEngineValue<struct FriendsLoadingTag, std::function<bool()>>(); }
std::function<bool()>& LoginButton::ScoresRefreshing() { return Platform::PerEngineValue<struct ScoresRefreshingTag, std::function<bool()>>(); }
std::function<bool()>& LoginButton::TournamentsRefreshing() { return Platform::PerEngineValue<struct TournamentsRefreshingTag, std::function<bool()>>(); }
std::function<void(LoginButton&)>& LoginButton::ShowConnectionError() { return Platform::PerEngineValue<struct ConnectionErrorTag, std::function<void(LoginButton&)>>(); }

Platform::UI::Widget* LoginButton::OwnWidget()
{
    // Looked up on first use and cached. An object without the component yields null and is asked
    // again on the next call, so callers check the result.
    if (!m_widget) m_widget = Platform::Ref<Platform::UI::Widget>(Object().GetComponent<Platform::UI::Widget>());
    return m_widget.Get();
}

Platform::UI::BoxCollider2D* LoginButton::OwnCollider()
{
    if (!m_collider) m_collider = Platform::Ref<Platform::UI::BoxCollider2D>(Object().GetComponent<Platform::UI::BoxCollider2D>());
    return m_collider.Get();
}

void LoginButton::OnEnable()
{
    LoginManager::LoginStateChanged().Subscribe(this, &LoginButton::OnLoginStateChanged);
    ScoreManager::BeginRefresh().Subscribe(this, &LoginButton::OnBeginRefresh);
    ScoreManager::ScoresRefreshed().Subscribe(this, &LoginButton::OnRefresh);
    StartRoutine(FirstUpdate());
}

void LoginButton::OnDisable()
{
    LoginManager::LoginStateChanged().Unsubscribe(this, &LoginButton::OnLoginStateChanged);
    ScoreManager::BeginRefresh().Unsubscribe(this, &LoginButton::OnBeginRefresh);
    ScoreManager::ScoresRefreshed().Unsubscribe(this, &LoginButton::OnRefresh);
}

// Applies the state one frame after enabling, with no fade, so the first look does not animate.
Platform::Routine LoginButton::FirstUpdate()
{
    co_await Platform::Wait::NextFrame();
    UpdateButtonState(true);
}

void LoginButton::OnLoginStateChanged()
{
    LoginManager* manager = LoginManager::Instance();
    // With IgnoreOnLogin the display stays as the login phase left it, normally with the indicator
    // showing, until a score refresh ends and OnRefresh hides it.
    if (manager && manager->loginState == LoginState::LoggedIn && IgnoreOnLogin) return;
    UpdateButtonState(false);
}

// An unset hook counts as not loading. Friends are asked regardless of the flags, while
// tournaments and scores count only when their flag is set: with RespectTournamentLoading false, a
// running tournament refresh does not hold the indicator.
bool LoginButton::StillLoading() const
{
    auto asks = [](std::function<bool()>& f) { return f && f(); };
    return asks(FriendsLoading()) || (RespectTournamentLoading && asks(TournamentsRefreshing())) || (RespectScoreLoading && asks(ScoresRefreshing()));
}

void LoginButton::UpdateButtonState(bool instant)
{
    LoginManager* manager = LoginManager::Instance();
    const LoginState state = manager ? manager->loginState : LoginState::LoggedOut;
    // Hiding starts at once and showing waits, so what leaves fades out before its replacement
    // appears. With the defaults, the old part is gone after 0.2 s and the new one fades in from
    // 0.3 s to 0.5 s.
    const float hideDelay = 0.0f, hideDuration = instant ? 0.0f : _defaultDuration;
    const float showDelay = instant ? 0.0f : _defaultDelay, showDuration = instant ? 0.0f : _defaultDuration;
    switch (state) {
    case LoginState::Initializing:
    case LoginState::LoggingIn:
    case LoginState::LoggingOut:
        HideButton(hideDelay, hideDuration);
        ShowIndicator(showDelay, showDuration);
        break;
    case LoginState::LoggedIn:
        // A logged-in player sees neither part unless ShowLogoutButton is set; then the case falls
        // through and shows the button just as for a logged-out player.
        if (!ShowLogoutButton) {
            HideIndicator(hideDelay, hideDuration);
            HideButton(hideDelay, hideDuration);
            break;
        }
        [[fallthrough]];
    case LoginState::LoggedOut:
        HideIndicator(hideDelay, hideDuration);
        ShowButton(showDelay, showDuration);
        break;
    }
}

void LoginButton::ShowButton(float delay, float duration)
{
    m_buttonShown = true;
    if (auto* c = OwnCollider()) c->SetEnabled(true);
    UpdateButtonLabel();
    Fade(OwnWidget(), 1.0f, delay, duration);
}

void LoginButton::HideButton(float delay, float duration)
{
    m_buttonShown = false;
    // The collider goes off at once, before the fade ends, so a button that is fading out takes no
    // more presses.
    if (auto* c = OwnCollider()) c->SetEnabled(false);
    Fade(OwnWidget(), 0.0f, delay, duration);
}

void LoginButton::ShowIndicator(float delay, float duration)
{
    m_indicatorShown = true;
    if (!ProgressIndicator) return;
    ProgressIndicator->Object().SetActive(true);
    Fade(ProgressIndicator.Get(), 1.0f, delay, duration);
}

void LoginButton::HideIndicator(float delay, float duration)
{
    // Nothing here retries a refused hide. The indicator stays until a later refresh or state
    // change calls this again with all the respected loads finished.
    if (StillLoading()) return;
    m_indicatorShown = false;
    Fade(ProgressIndicator.Get(), 0.0f, delay, duration);
}

void LoginButton::UpdateButtonLabel()
{
    if (!ButtonUILocalize) return;
    LoginManager* manager = LoginManager::Instance();
    const LoginState state = manager ? manager->loginState : LoginState::LoggedOut;
    Platform::Log::Info(std::string("Updating button label. ") + LoginStateName(state));
    if (state == LoginState::LoggedIn) ButtonUILocalize->key = LogoutLocalizationKey;
    else if (state == LoginState::LoggedOut) ButtonUILocalize->key = LoginLocalizationKey;
    ButtonUILocalize->Localize();
}

void LoginButton::OnBeginRefresh()
{
    if (!RespectScoreLoading && !RespectTournamentLoading) return;
    HideButton(0.0f, 0.0f);
    ShowIndicator(0.0f, 0.0f);
}

void LoginButton::OnRefresh() { HideIndicator(0.0f, _defaultDuration); }

void LoginButton::OnClick()
{
    LoginManager* manager = LoginManager::Instance();
    if (!manager) return;
    if (manager->isLoggedIn()) {
        manager->Logout();
        return;
    }
    // The check runs on the worker thread; the frame goes on.
    Platform::Ref<LoginButton> self(this);
    // The answer can come after the button is gone, so the callback holds a Ref instead of the raw
    // pointer and looks the login manager up again.
    Tavik::Util::InternetChecker::CheckForInternetConnection([self](bool online) {
        LoginButton* button = self.Get();
        LoginManager* m = LoginManager::Instance();
        if (!button || !m) return;
        if (online) m->AttemptLogin();
        else if (auto& show = ShowConnectionError()) show(*button);
    });
}

void SocialCreator::OnUpdate()
{
    const std::string scene = Platform::Scenes::ActiveSceneName();
    if (scene == "Intro" || scene == "LoadingLong") return;
    if (auto prototype = Platform::Resources::LoadTemplate(SocialManagersTemplate)) {
        if (auto managers = Platform::SceneObject::Instantiate(*prototype)) Platform::SceneObject::KeepAcrossLoads(managers.get());
    } else {
        Platform::Log::Error("[SocialCreator] no template " + SocialManagersTemplate);
    }
    // Also reached when the template is missing, so the error is logged once and not on every
    // frame.
    SetEnabled(false);
}
