#pragma once

#include <string>

// Device classes by memory size, the names device profiles are matched against.
namespace VelkorQualityAndroidCompat {

enum class DeviceGeneration { Unknown = 0, LowEndAndroid = 1, MidRangeAndroid = 2, HighEndAndroid = 3 };

struct Device {
    // Worked out from the system memory at every read (and logged each time):
    // more than 1900 MB high end, at least 1100 MB mid range, else low end.
    static DeviceGeneration generation();
};

std::string ToString(DeviceGeneration generation);

} // namespace VelkorQualityAndroidCompat

namespace VelkorQualityDesktopCompat {

enum class DeviceGeneration { Unknown = 0, HighEndDesktop = 1 };

struct Device {
    static DeviceGeneration generation() { return DeviceGeneration::HighEndDesktop; }
};

std::string ToString(DeviceGeneration generation);

} // namespace VelkorQualityDesktopCompat
