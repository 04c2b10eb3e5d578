#pragma once

#include "platform/engine/Component.h"

#include <string>

namespace Platform::UI {

// Shows the localised text of `key` on the label of its object: when enabled and whenever
// the language or table changes. An empty key or text leaves the label alone.
class LocalizedLabel : public Component {
public:
    PLATFORM_CLONEABLE(LocalizedLabel)
    LocalizedLabel() = default;
    LocalizedLabel(const LocalizedLabel& other) : Component(other), key(other.key) {}

    std::string key;

    // Writes a text on the label (game code that transforms the text, such as upper case).
    void SetValue(const std::string& text);
    void Localize();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

} // namespace Platform::UI
