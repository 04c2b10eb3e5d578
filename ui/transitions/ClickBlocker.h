#pragma once

#include "core/Singleton.h"

// A counted, explicit block of UI clicks and the back button for screens that wait on the
// backend. The first copy wins.
class ClickBlocker : public Singleton<ClickBlocker> {
public:
    PLATFORM_CLONEABLE(ClickBlocker)
    ClickBlocker() = default;
    ClickBlocker(const ClickBlocker& other);

    int BlockCount() const { return _BlockCount; }
    // Floors at 0.
    void SetBlockCount(int count);
    bool Blocked() const { return _BlockCount > 0; }

    void Block() { BlockClicks(true); }
    void Unblock() { BlockClicks(false); }
    // Counts the block up or down; clicks are blocked while the count is above 0, and the
    // back button is blocked once for as long as that lasts.
    void BlockClicks(bool block);

    void OnDestroy() override;

private:
    int _BlockCount = 0;
    bool m_holdsBackButton = false;
};
