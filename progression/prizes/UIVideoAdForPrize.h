#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "progression/prizes/Prize.h"

namespace Platform {
class SceneObject;
namespace UI {
class Label;
}
} // namespace Platform

// The results screen's prize behind a rewarded video: the game is muted and blocked while the
// video plays; a reward shows the prize popup (drawn, shown, granted on a tap, the race
// countdown reset and saved); a close without reward (after waiting 2.5 s for a late reward) or
// no video shows the error popup and keeps the countdown. Every way out unmutes once and lowers
// its panels; a reward and a close in either order, or twice, grant one prize.
class UIVideoAdForPrize : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UIVideoAdForPrize)
    UIVideoAdForPrize() = default;
    UIVideoAdForPrize(const UIVideoAdForPrize& o)
        : Platform::Component(), BlockingPanel(o.BlockingPanel), PrizePanel(o.PrizePanel),
          PrizeWatchAdErrorPanel(o.PrizeWatchAdErrorPanel), PrizeLabel(o.PrizeLabel) {}

    Platform::Ref<Platform::SceneObject> BlockingPanel, PrizePanel, PrizeWatchAdErrorPanel;
    Platform::Ref<Platform::UI::Label> PrizeLabel;
    bool hasReceivedVideoReward = false;

    static UIVideoAdForPrize* Instance();
    void Execute();
    // True from Execute until the popup is closed.
    bool IsRunning() const { return m_running; }
    // The prize the popup showed and granted (None for the error popup).
    const Prize& ShownPrize() const { return m_prize; }

    void OnCreate() override;
    void OnDestroy() override;

private:
    void Closed(bool success);
    void Rewarded();
    // The single end of the video: unmutes and opens one popup.
    void EndVideo(bool rewarded);
    Platform::Routine WaitForLateReward();
    Platform::Routine PrizePopup();
    Platform::Routine ErrorPopup();
    Platform::Routine WaitForTap();
    void Lower(Platform::SceneObject* panel);

    bool m_running = false;
    bool m_videoEnded = false;
    int m_show = 0; // which Execute the callbacks belong to
    Prize m_prize;
};
