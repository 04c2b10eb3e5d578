/*
 * Keeps one count of click blocks and turns its changes into a UI input update and a single hold
 * on the back button.
 */
#include "ui/transitions/ClickBlocker.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "ui/back/AndroidBackButtonTracker.h"
#include "ui/transitions/UIInputBlocking.h"

// The copy takes the count but not the back-button hold, which it has not requested itself.
ClickBlocker::ClickBlocker(const ClickBlocker& other) : Singleton<ClickBlocker>(other), _BlockCount(other._BlockCount) {}

void ClickBlocker::SetBlockCount(int count)
{
    // A surplus unblock at 0 gives -1 and is stored as 0, so the next block still counts as 1.
    _BlockCount = std::max(0, count);
    if (!UIInputBlocking::Apply())
        Platform::Log::Warning("[ClickBlocker] No Current ui camera", &Object());
    // One back-button block for the whole time clicks are blocked, however many callers block.
    if (Blocked() && !m_holdsBackButton) {
        m_holdsBackButton = true;
        AndroidBackButtonTracker::BlockInput();
    } else if (!Blocked() && m_holdsBackButton) {
        m_holdsBackButton = false;
        AndroidBackButtonTracker::UnblockInput();
    }
}

void ClickBlocker::BlockClicks(bool block) { SetBlockCount(_BlockCount + (block ? 1 : -1)); }

void ClickBlocker::OnDestroy()
{
    // Releases the hold, which would otherwise outlast this object.
    if (m_holdsBackButton) {
        m_holdsBackButton = false;
        AndroidBackButtonTracker::UnblockInput();
    }
    _BlockCount = 0;
    UIInputBlocking::Apply();
}
