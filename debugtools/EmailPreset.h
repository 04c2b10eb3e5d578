#pragma once

#include <string>

#include "debugtools/DebugTool.h"
#include "platform/engine/Ref.h"

namespace Ruvex {
class Car;
class CarDesc;
} // namespace Ruvex

// Mails the car's description as one line of values, each followed by "_", after setting its
// engine to 500 N m at 4000 rpm.
class EmailPreset : public DebugTool {
public:
    PLATFORM_CLONEABLE(EmailPreset)
    EmailPreset() = default;
    EmailPreset(const EmailPreset&) = default;

    Platform::Ref<Ruvex::Car> car;
    // Who gets the mail; a developer setting.
    std::string recipient;

    // The mail's body for a description.
    static std::string PresetText(const Ruvex::CarDesc& desc);
    // Opens the mail composer with the subject "Test"; false without a car.
    bool EmailCarPreset();

    void RemapReferences(const Platform::CloneMap& map) override;
};
