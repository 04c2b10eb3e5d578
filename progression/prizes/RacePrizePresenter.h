#pragma once

#include "platform/engine/Component.h"

// The results screen's prize button: shown when a prize is due and a video is ready. The first
// click may ask first (the warning dialogue); then the video flow runs and the button hides.
class RacePrizePresenter : public Platform::Component {
public:
    PLATFORM_CLONEABLE(RacePrizePresenter)
    RacePrizePresenter() = default;
    RacePrizePresenter(const RacePrizePresenter& o)
        : Platform::Component(), PresentWarningOnFirstWatch(o.PresentWarningOnFirstWatch) {}

    static constexpr const char* kWarningKey = "PrizeWatchAdWarning";
    bool PresentWarningOnFirstWatch = true;
    bool _doPunch = false;
    // The warning dialogue is up, waiting for option A or B.
    bool WarningOpen() const { return m_warningOpen; }

    static bool ShouldDisplayPrizeButton();
    void Activate();
    void OnClick();
    void WarningOptionA();
    void WarningOptionB();

    void OnUpdate() override;

private:
    void Watch();
    bool m_warningOpen = false;
    int m_punchFrames = 0;
};
