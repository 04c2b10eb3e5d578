#pragma once

#include "platform/engine/Component.h"

#include <string>

// At creation, writes its text into the label on its object in the colour library's faded
// alpha ("[xx]text[-]"); without the library or a label it does nothing.
class UISetTextAlpha : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UISetTextAlpha)
    UISetTextAlpha() = default;
    UISetTextAlpha(const UISetTextAlpha&) = default;

    std::string text;

    void OnCreate() override;
};
