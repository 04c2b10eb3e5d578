/*
 * Listens for login changes from start to destruction and, when the player is logged in, writes
 * index 1 into the six remembered tab fields. UITabController reads them when it is next enabled,
 * so tabs already on screen do not switch.
 */
#include "ui/popups/UISettings.h"

#include "platform/engine/Log.h"
#include "ui/widgets/UIGameLinks.h"
#include "ui/widgets/UIProfileLink.h"

void UISettings::OnStart() { RegisterToUpdateUITabSettings(); }

void UISettings::OnDestroy() { UIGameLinks::LoginChanged->Unsubscribe(this, &UISettings::UpdateUITabSettings); }

void UISettings::RegisterToUpdateUITabSettings()
{
    Platform::Log::Info("[UISettings] Register to callback to update tab selection on Facebook login.", &Object());
    UIGameLinks::LoginChanged->Subscribe(this, &UISettings::UpdateUITabSettings);
}

void UISettings::UpdateUITabSettings()
{
    // The handler gets no state, so it reads it here; a logout leaves the remembered tabs as they
    // are.
    if (UIGameLinks::GetLoginState() != UIGameLinks::LoginState::LoggedIn) {
        Platform::Log::Info("[UISettings] Facebook not LoggedIn.", &Object());
        return;
    }
    Platform::Log::Info("[UISettings] Updating UITab's to show social leaderboard.", &Object());
    using F = UIProfileLink::IntField;
    // UITabController clamps on reading, so a set with a single tab turns this 1 into 0.
    for (F field : {F::FreestyleTabSelectedRaceSelect, F::FreestyleTabSelectedIntro, F::FreestyleTabSelectedSummary,
                    F::ChallengeTabSelectedRaceSelect, F::ChallengeTabSelectedIntro, F::ChallengeTabSelectedSummary})
        UIProfileLink::SetInt(field, 1);
}
