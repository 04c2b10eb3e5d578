#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"

// Rewrites a driver car's label when enabled: every occurrence of the swear word becomes the
// team's name.
class DriverCarCensor : public Platform::Component {
public:
    PLATFORM_CLONEABLE(DriverCarCensor)
    DriverCarCensor() = default;
    DriverCarCensor(const DriverCarCensor&) = default;

    std::string swearWord = "FUK";
    std::string censoredWord = "Kestrel Crew ";

    void OnEnable() override;
};

// The test-drive offer's label: a label naming one of the driver cars reads the offer instead.
class DriverCarCensorTestDrive : public Platform::Component {
public:
    PLATFORM_CLONEABLE(DriverCarCensorTestDrive)
    DriverCarCensorTestDrive() = default;
    DriverCarCensorTestDrive(const DriverCarCensorTestDrive&) = default;

    std::vector<std::string> Word = {"67_EA", "58_AU", "27_MarlinVK", "59_VN"};
    std::string censoredString = "Test Drive This Car Now!";

    void OnUpdate() override;
};
