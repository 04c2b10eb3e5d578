/*
 * Runs one rewarded video from mute to popup. Execute resets the state and shows the video; the
 * provider's reward and close callbacks may come in either order and both lead to EndVideo, which
 * lets only the first through. EndVideo starts the prize or the error popup as a routine, and that
 * routine clears m_running at its end, which allows the next Execute.
 */
#include "progression/prizes/UIVideoAdForPrize.h"

#include "online/RewardedVideos.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Label.h"
#include "profile/ProfileSave.h"
#include "profile/save/VelkorSaveSystem.h"
#include "ui/audio/VelkorAudio.h"
#include "ui/transitions/UITransition.h"

namespace {

Platform::Ref<UIVideoAdForPrize>& Slot() {
    return Platform::PerEngineValue<UIVideoAdForPrize, Platform::Ref<UIVideoAdForPrize>>();
}

constexpr float kFade = 0.25f;
constexpr float kUnmute = 0.24f;
constexpr float kLateRewardWait = 2.5f;

} // namespace

UIVideoAdForPrize* UIVideoAdForPrize::Instance() {
    // An object found by the scene search is kept in the slot, so later calls skip the search.
    auto& slot = Slot();
    if (slot) return slot.Get();
    if (!Platform::Engine::Current()) return nullptr;
    if (auto* found = Platform::SceneObject::FindObjectOfType<UIVideoAdForPrize>(false)) slot = found;
    return slot.Get();
}

void UIVideoAdForPrize::OnCreate() {
    // The first instance keeps the slot; a later one does not replace it.
    if (!Slot()) Slot() = this;
}

void UIVideoAdForPrize::OnDestroy() {
    // Only the registered instance clears the slot, so destroying another one leaves it intact.
    if (Slot().Get() == this) Slot() = nullptr;
}

void UIVideoAdForPrize::Execute() {
    if (m_running) {
        Platform::Log::Warning("[UIVideoAdForPrize] a prize video is already running");
        return;
    }
    m_running = true;
    m_videoEnded = false;
    hasReceivedVideoReward = false;
    m_prize = {};
    // Each show gets its own number. If show 2 is running, a late callback that captured 1 no
    // longer matches and is dropped.
    const int show = ++m_show;
    if (BlockingPanel) {
        BlockingPanel->SetActive(true);
        UITransition::FadeInPannel(BlockingPanel.Get(), 0.0f, true);
    }
    if (auto* audio = VelkorAudio::Get()) audio->Mute(0.0f);
    RewardedVideoProvider* provider = RewardedVideos::Provider();
    // With no video to play, this takes the same path as a failed close, so the sound returns and
    // the error popup opens.
    if (!provider || !provider->IsVideoReady()) {
        Closed(false);
        return;
    }
    // The callbacks test self before using it, because the video may outlast this component.
    const Platform::Ref<UIVideoAdForPrize> self(this);
    provider->ShowVideo(
        [self, show](bool success) {
            if (self && self->m_show == show) self->Closed(success);
        },
        [self, show] {
            if (self && self->m_show == show) self->Rewarded();
        });
}

void UIVideoAdForPrize::Rewarded() {
    if (hasReceivedVideoReward || m_videoEnded) {
        // A late second reward, or one after the error popup already opened: nothing more.
        hasReceivedVideoReward = true;
        return;
    }
    hasReceivedVideoReward = true;
    EndVideo(true);
}

// After a reward the video has already ended, so the close does nothing. A successful close
// without a reward starts the wait, and a failed one goes straight to the error popup.
void UIVideoAdForPrize::Closed(bool success) {
    if (m_videoEnded) return;
    if (success && !hasReceivedVideoReward) {
        StartRoutine(WaitForLateReward());
        return;
    }
    if (!hasReceivedVideoReward) EndVideo(false);
}

Platform::Routine UIVideoAdForPrize::WaitForLateReward() {
    float waited = 0.0f;
    // Unscaled time lets the wait run out even when the game's time scale is zero. A reward during
    // the wait ends the video through Rewarded, so the call after the loop is then skipped; on a
    // timeout it ends the video without a reward.
    while (waited < kLateRewardWait && !hasReceivedVideoReward && !m_videoEnded) {
        co_await Platform::Wait::NextFrame();
        waited += Platform::Time::UnscaledDeltaTime();
    }
    if (!m_videoEnded) EndVideo(hasReceivedVideoReward);
}

void UIVideoAdForPrize::EndVideo(bool rewarded) {
    if (m_videoEnded) return;
    // Set before the popup starts, so a further callback finds the video ended and cannot open a
    // second popup.
    m_videoEnded = true;
    if (auto* audio = VelkorAudio::Get()) audio->Unmute(kUnmute);
    StartRoutine(rewarded ? PrizePopup() : ErrorPopup());
}

// Waits for a press and then for its release, so a finger still held down does not carry over into
// what follows.
Platform::Routine UIVideoAdForPrize::WaitForTap() {
    const std::function<bool()> pressed = [] {
        return Platform::Input::GetMouseButtonDown(0) || Platform::Input::TouchCount() > 0;
    };
    co_await Platform::Wait::Until(pressed);
    co_await Platform::Wait::NextFrame();
    const std::function<bool()> released = [] {
        return !Platform::Input::GetMouseButton(0) && Platform::Input::TouchCount() == 0;
    };
    co_await Platform::Wait::Until(released);
}

void UIVideoAdForPrize::Lower(Platform::SceneObject* panel) {
    if (panel && panel->ActiveSelf()) UITransition::FadeOutPannel(panel, kFade, true, true);
}

Platform::Routine UIVideoAdForPrize::PrizePopup() {
    m_prize = PrizeManager::GenerateRandomPrize();
    // ErrorPopup lowers the panels and clears m_running itself, so this routine must return right
    // after it.
    if (m_prize.Type == Prize::PrizeType::None) {
        // Nothing to give: the error popup, and the offer comes back after the next race.
        co_await ErrorPopup();
        co_return;
    }
    if (PrizePanel) {
        PrizePanel->SetActive(true);
        UITransition::FadeInPannel(PrizePanel.Get(), kFade, true);
    }
    // The text appears half a second after the panel, and taps count only after another half
    // second, so an early tap cannot dismiss a prize unseen.
    co_await Platform::Wait::RealSeconds(0.5);
    if (PrizeLabel) PrizeLabel->SetText(m_prize.ToString());
    co_await Platform::Wait::RealSeconds(0.5);
    co_await WaitForTap();
    // The grant and the countdown reset both come before the save, so one save holds both.
    if (!PrizeManager::ClaimPrize(m_prize))
        Platform::Log::Error("[UIVideoAdForPrize] the prize could not be granted: " + m_prize.ToString());
    if (const auto& profile = ProfileSave::Live())
        if (profile->LastRacePrizeInformation) profile->LastRacePrizeInformation->ResetRacesTillNextPrize();
    VelkorSaveSystem::QuickSafeSave();
    Lower(PrizePanel.Get());
    Lower(BlockingPanel.Get());
    co_await Platform::Wait::RealSeconds(kFade);
    // Cleared only after the fade, so a new Execute cannot raise panels that are still being
    // lowered.
    m_running = false;
}

Platform::Routine UIVideoAdForPrize::ErrorPopup() {
    if (PrizeWatchAdErrorPanel) {
        PrizeWatchAdErrorPanel->SetActive(true);
        UITransition::FadeInPannel(PrizeWatchAdErrorPanel.Get(), kFade, true);
    }
    co_await Platform::Wait::RealSeconds(0.5);
    co_await WaitForTap();
    Lower(PrizeWatchAdErrorPanel.Get());
    Lower(BlockingPanel.Get());
    co_await Platform::Wait::RealSeconds(kFade);
    m_running = false;
}
