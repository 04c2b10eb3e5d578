/*
 * Decides when the prize button may show and what a click on it does. Until the player has
 * accepted the warning once, a click opens it instead of the video, provided
 * PresentWarningOnFirstWatch is set. Both routes end in Watch, which starts the video panel and
 * hides the button.
 */
#include "progression/prizes/RacePrizePresenter.h"

#include "online/RewardedVideos.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/StoredSettings.h"
#include "profile/ProfileSave.h"
#include "progression/prizes/UIVideoAdForPrize.h"

bool RacePrizePresenter::ShouldDisplayPrizeButton() {
    const auto& profile = ProfileSave::Live();
    return profile && profile->LastRacePrizeInformation &&
           profile->LastRacePrizeInformation->NumRacesTillNextPrize() == 0 && RewardedVideos::IsVideoReady();
}

void RacePrizePresenter::Activate() {
    Object().SetActive(true);
    // The punch restarts on the next frame, once the button is laid out.
    m_punchFrames = 1;
}

void RacePrizePresenter::OnUpdate() {
    // The count reaches zero once per Activate, so _doPunch is raised a single time.
    if (m_punchFrames > 0 && --m_punchFrames == 0) _doPunch = true;
}

void RacePrizePresenter::Watch() {
    if (auto* video = UIVideoAdForPrize::Instance()) video->Execute();
    else Platform::Log::Error("[RacePrizePresenter] no prize video panel in the scene");
    Object().SetActive(false);
}

void RacePrizePresenter::OnClick() {
    // Only the presence of the key counts, which is why option B can store 0.
    if (Platform::StoredSettings::HasKey(kWarningKey) || !PresentWarningOnFirstWatch) {
        if (const auto& profile = ProfileSave::Live())
            if (profile->LastRacePrizeInformation) profile->LastRacePrizeInformation->HasEverClaimedPrize = true;
        Watch();
        return;
    }
    m_warningOpen = true;
}

void RacePrizePresenter::WarningOptionA() { m_warningOpen = false; }

void RacePrizePresenter::WarningOptionB() {
    // Ignores a second press, which would otherwise call Watch again.
    if (!m_warningOpen) return;
    m_warningOpen = false;
    Platform::StoredSettings::SetInt(kWarningKey, 0);
    Watch();
}
