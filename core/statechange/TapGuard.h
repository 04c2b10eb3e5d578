#pragma once

// Lets a button act once for a double tap: an action asked for within the double-click time
// (unscaled) of the last one it allowed is refused.
class TapGuard {
public:
    bool Allow();
    void Clear() { m_hasLast = false; }

private:
    double m_last = 0.0;
    bool m_hasLast = false;
};

// Released over the object itself: the toolkit says "released" and the object under the
// pointer at that moment is this one.
namespace Platform {
class Component;
}
bool ReleasedOverSelf(const Platform::Component& component, bool pressed);
