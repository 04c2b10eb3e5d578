#pragma once

#include "platform/engine/Component.h"

// Debug aid: setting `test` raises a "COMBO!" alert on the "Alerts" anchor in the next frame.
class UIAlertTest : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UIAlertTest)
    UIAlertTest() = default;
    UIAlertTest(const UIAlertTest&) = default;

    bool test = false;

    void OnUpdate() override;
};
