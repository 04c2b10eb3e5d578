#pragma once

#include "platform/engine/Component.h"
#include "platform/math/Rect.h"
#include "platform/math/Vec2.h"

namespace Platform::UI {
struct AnchorPoint;
}

// The usable screen rectangle in pixels; a debug inset lets a flat screen play a notched one.
class iPhoneXScreenSafeArea {
public:
    static inline bool useDebug = false;
    // The debug inset in pixels.
    static inline float size = 100.0f;

    // Without debug (0, 0, width, height); with it (size, size, width - 2 size, height - size).
    static Platform::Rect GetSafeArea();
};

// Moves the anchors of the toolkit element on its object in from the screen's unsafe border.
class iPhoneXScreenUIHandler : public Platform::Component {
public:
    PLATFORM_CLONEABLE(iPhoneXScreenUIHandler)
    iPhoneXScreenUIHandler() = default;
    iPhoneXScreenUIHandler(const iPhoneXScreenUIHandler&) = default;

    bool changeLeftAnchor = true;
    bool changeRightAnchor = true;
    bool changeBottomAnchor = true;
    bool changeTopAnchor = true;
    // Uses the fixed rectangle (100, 100, 1700, 900) instead of the platform's safe area.
    bool debug = false;

    static constexpr Platform::Rect kDebugArea{100.0f, 100.0f, 1700.0f, 900.0f};

    // Adds the insets to the anchors' offsets (again on every call: once per layout) and
    // places the element. An anchor point on the target's low edge (relative 0) moves in by
    // the low inset, one on the high edge (relative 1) by the high inset; other points stay.
    void UpdateAnchors();

    void OnCreate() override;

private:
    static void Shift(Platform::UI::AnchorPoint& anchor, int lowInset, int highInset);
};

// Moves an element of the engine's second UI at creation by the static safe area (so nothing
// moves unless its debug inset is on).
class iPhoneXScreenCanvasUIHandler : public Platform::Component {
public:
    PLATFORM_CLONEABLE(iPhoneXScreenCanvasUIHandler)
    iPhoneXScreenCanvasUIHandler() = default;
    iPhoneXScreenCanvasUIHandler(const iPhoneXScreenCanvasUIHandler&) = default;

    bool changeLeftAnchor = true;
    bool changeRightAnchor = true;
    bool changeBottomAnchor = true;

    void OnCreate() override;
};
