/*
 * Sorts Android devices into classes by memory size and turns the classes of both platforms into
 * names. VelkorQualitySettings compares the Android names with the device names in its profiles,
 * so changing a text here stops existing profiles from matching.
 */
#include "core/quality/VelkorQualityCompat.h"

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"

namespace VelkorQualityAndroidCompat {

DeviceGeneration Device::generation()
{
    const int memory = Platform::Application::SystemMemoryMB();
    Platform::Log::Info("VelkorQualityAndroid: Device memsize is " + std::to_string(memory));
    // The upper bound is exclusive and the lower one inclusive: 1901 is high end, 1900 and 1100
    // are mid range, 1099 is low end.
    if (memory > 1900)
        return DeviceGeneration::HighEndAndroid;
    if (memory >= 1100)
        return DeviceGeneration::MidRangeAndroid;
    return DeviceGeneration::LowEndAndroid;
}

std::string ToString(DeviceGeneration generation)
{
    switch (generation) {
    case DeviceGeneration::Unknown: return "Unknown";
    case DeviceGeneration::LowEndAndroid: return "LowEndAndroid";
    case DeviceGeneration::MidRangeAndroid: return "MidRangeAndroid";
    case DeviceGeneration::HighEndAndroid: return "HighEndAndroid";
    }
    // Reached just by numbers outside the enum, which are written as digits.
    return std::to_string(static_cast<int>(generation));
}

} // namespace VelkorQualityAndroidCompat

namespace VelkorQualityDesktopCompat {

std::string ToString(DeviceGeneration generation)
{
    switch (generation) {
    case DeviceGeneration::Unknown: return "Unknown";
    case DeviceGeneration::HighEndDesktop: return "HighEndDesktop";
    }
    return std::to_string(static_cast<int>(generation));
}

} // namespace VelkorQualityDesktopCompat
