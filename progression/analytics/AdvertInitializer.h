#pragma once

#include <string>

#include "platform/engine/Component.h"

// Asks the platform for the advertising identifier at its creation and hands the answer to
// VelkorAnalytics::SetUserInfo (birth year -1, gender unknown).
class AdvertInitializer : public Platform::Component {
public:
    PLATFORM_CLONEABLE(AdvertInitializer)
    AdvertInitializer() = default;
    AdvertInitializer(const AdvertInitializer&) : Platform::Component() {}

    void OnCreate() override;

    // What the platform answered (diagnostics); empty until then or when it has none.
    std::string advertisingId;
    bool answered = false;
};
