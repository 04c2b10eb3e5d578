#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math/Color.h"

class UILogs;

namespace Platform::UI {
class Image;
}

// Shows whether the log console keeps scrolling to its newest line: each frame the image takes
// OnColor while the console's scroll lock is on, else OffColor.
class ScrollLockDisplay : public Platform::Component {
public:
    PLATFORM_CLONEABLE(ScrollLockDisplay)
    ScrollLockDisplay() = default;
    ScrollLockDisplay(const ScrollLockDisplay&) = default;

    Platform::Ref<UILogs> Logs;
    Platform::Ref<Platform::UI::Image> Image;
    Platform::Color OnColor = Platform::Color::Green();
    Platform::Color OffColor = Platform::Color::Red();

    void OnUpdate() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};
