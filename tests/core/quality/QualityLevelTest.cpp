/*
 * Tests how a quality level is chosen, kept and announced. On mobile platforms memory size gives a
 * device generation, whose name is looked up in a profile list that yields both the recommended
 * level and the lock-out; desktop skips that lookup. A level already stored takes precedence over
 * the device, and every set stores the level and raises the change event. The chosen level is
 * shared static state, so cases that need a first start must clear it themselves.
 */
#include "QualityTestSupport.h"

#include "core/quality/VelkorQualityCompat.h"

#include <nlohmann/json.hpp>

namespace QualityTest {
namespace {

using Platform::AppPlatform;
using Platform::Application;
using Platform::LogLevel;
using Platform::StoredSettings;
using Generation = VelkorQualityAndroidCompat::DeviceGeneration;

class QualityLevel : public Fresh {};

// Each row pairs a memory size with its expected generation. The rows sit on both sides of the
// limits: 1099 is still low end, 1100 to 1900 is mid range and 1901 is already high end.
struct MemoryCase {
    int megabytes;
    Generation generation;
};

TEST_F(QualityLevel, DeviceGenerationFollowsMemoryAtTheBoundaries)
{
    const MemoryCase cases[] = {
        {512, Generation::LowEndAndroid},   {1099, Generation::LowEndAndroid},
        {1100, Generation::MidRangeAndroid}, {1500, Generation::MidRangeAndroid},
        {1900, Generation::MidRangeAndroid}, {1901, Generation::HighEndAndroid},
        {6000, Generation::HighEndAndroid},
    };
    for (const auto& c : cases) {
        Application::SetSystemMemoryMB(c.megabytes);
        // Cleared for each row, so the message found below must come from this row's query.
        log.Clear();
        EXPECT_EQ(VelkorQualityAndroidCompat::Device::generation(), c.generation) << c.megabytes << " MB";
        EXPECT_TRUE(log.Contains("VelkorQualityAndroid: Device memsize is " + std::to_string(c.megabytes)));
    }
}

// One device and the level its first start should give. The row with 512 MB on another platform
// expects High, which shows that memory plays no part there.
struct FirstStartCase {
    AppPlatform platform;
    int megabytes;
    VelkorQualityLevel expected;
};

TEST_F(QualityLevel, FirstStartTakesTheDeviceProfileStoresItAndAnnouncesItOnce)
{
    const FirstStartCase cases[] = {
        {AppPlatform::Android, 1500, VelkorQualityLevel::Medium},
        {AppPlatform::Android, 1901, VelkorQualityLevel::High},
        {AppPlatform::Android, 900, VelkorQualityLevel::Low},
        {AppPlatform::IOS, 1100, VelkorQualityLevel::Medium},
        {AppPlatform::Other, 512, VelkorQualityLevel::High},
    };
    Listen();
    for (const auto& c : cases) {
        // Both copies have to go, the one in memory and the stored one. If either stayed, the next
        // row would get the previous row's level and never look at the device.
        VelkorQualitySettings::ForgetActiveQualityLevel();
        StoredSettings::DeleteAll();
        Application::SetPlatform(c.platform);
        Application::SetSystemMemoryMB(c.megabytes);
        changes = 0;

        EXPECT_FALSE(VelkorQualitySettings::IsActiveQualityLevelSet());
        // This first read does the work: it picks the level, stores it and raises the event. The
        // checks below depend on it having run.
        EXPECT_EQ(VelkorQualitySettings::GetQualityLevel(), c.expected) << c.megabytes << " MB";
        EXPECT_TRUE(VelkorQualitySettings::IsActiveQualityLevelSet());
        // The fallback of -1 makes the check fail if the key was never written, where a fallback
        // of 0 could pass for a real value.
        EXPECT_EQ(StoredSettings::GetInt(VelkorQualitySettings::ActiveQualityLevelKey, -1), static_cast<int>(c.expected));
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(lastLevel, c.expected);

        // Later reads take the level already set.
        EXPECT_EQ(VelkorQualitySettings::GetSlidingQualityLevel(),
                  VelkorQualitySettings::VelkorQualityLevelToSlidingQualityLevel(c.expected));
        EXPECT_EQ(changes, 1);
    }
}

TEST_F(QualityLevel, AStoredLevelWinsOverTheDevice)
{
    Application::SetPlatform(AppPlatform::Android);
    Application::SetSystemMemoryMB(700);
    // 100 is the stored number for High. A device with 700 MB would get Low, so the two sources
    // disagree and the result shows which one won.
    StoredSettings::SetInt(VelkorQualitySettings::ActiveQualityLevelKey, 100);
    Listen();

    VelkorQualitySettings::Initialize();

    EXPECT_EQ(VelkorQualitySettings::GetQualityLevel(), VelkorQualityLevel::High);
    EXPECT_FLOAT_EQ(VelkorQualitySettings::GetSlidingQualityLevel(), 1.0f);
    // Taking the level from storage also raises the event, once, so listeners need not care where
    // the level came from.
    EXPECT_EQ(changes, 1);
    // The device's memory is not even queried when a stored level exists.
    EXPECT_FALSE(log.Contains("Device memsize"));
}

TEST_F(QualityLevel, NoMatchingProfileMeansLowAndNoLockOutEachWithItsError)
{
    auto settings = std::make_shared<VelkorQualitySettings>();
    // 1000 MB is low end, so neither list has an entry for this device. The only entry is marked
    // as disabled, so being allowed to play comes from the missing match and not from the entry's
    // flag.
    settings->AndroidDevicePerformanceProfiles = {{"HighEndAndroid", VelkorQualityLevel::High, true}};
    settings->iOSDevicePerformanceProfiles = {{"HighEndAndroid", VelkorQualityLevel::High, true}};
    VelkorQualitySettings::SetInstance(settings);
    Application::SetSystemMemoryMB(1000);

    Application::SetPlatform(AppPlatform::Android);
    EXPECT_EQ(VelkorQualitySettings::GetRecommendedQualityLevelForDevice(), VelkorQualityLevel::Low);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "VelkorQualitySettings: Unsupported Android device, setting quality level to Low"));
    EXPECT_FALSE(VelkorQualitySettings::IsDeviceLockedOut());
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "VelkorQualitySettings: Unsupported Android device, allowing device to play anyway."));

    Application::SetPlatform(AppPlatform::IOS);
    EXPECT_EQ(VelkorQualitySettings::GetRecommendedQualityLevelForDevice(), VelkorQualityLevel::Low);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "VelkorQualitySettings: Unsupported iOS device, setting quality level to Low"));
    EXPECT_FALSE(VelkorQualitySettings::IsDeviceLockedOut());
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "VelkorQualitySettings: Unsupported iOS device, allowing device to play anyway."));
}

TEST_F(QualityLevel, TheFirstMatchingProfileDecidesLevelAndLockOut)
{
    auto settings = std::make_shared<VelkorQualitySettings>();
    // The second and third entries share a name but disagree on both values. At 1200 MB the
    // results High and not locked out must both come from the earlier one.
    settings->AndroidDevicePerformanceProfiles = {
        {"LowEndAndroid", VelkorQualityLevel::Low, true},
        {"MidRangeAndroid", VelkorQualityLevel::High, false},
        {"MidRangeAndroid", VelkorQualityLevel::Low, true},
    };
    VelkorQualitySettings::SetInstance(settings);
    Application::SetPlatform(AppPlatform::Android);

    Application::SetSystemMemoryMB(1200);
    EXPECT_EQ(VelkorQualitySettings::GetRecommendedQualityLevelForDevice(), VelkorQualityLevel::High);
    EXPECT_FALSE(VelkorQualitySettings::IsDeviceLockedOut());

    Application::SetSystemMemoryMB(600);
    EXPECT_TRUE(VelkorQualitySettings::IsDeviceLockedOut());
    // Every lookup so far found an entry, so the errors for unsupported devices must not appear.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    // Names are compared exactly.
    settings->AndroidDevicePerformanceProfiles = {{"lowendandroid", VelkorQualityLevel::High, true}};
    EXPECT_EQ(VelkorQualitySettings::GetRecommendedQualityLevelForDevice(), VelkorQualityLevel::Low);
}

TEST_F(QualityLevel, DesktopIsHighAndNeverLockedOut)
{
    Application::SetPlatform(AppPlatform::Other);
    EXPECT_EQ(VelkorQualitySettings::GetRecommendedQualityLevelForDevice(), VelkorQualityLevel::High);
    EXPECT_FALSE(VelkorQualitySettings::IsDeviceLockedOut());
    // Desktop needs no profile entry, so it must not report the missing match that the mobile
    // platforms log as an error.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(VelkorQualityDesktopCompat::Device::generation(),
              VelkorQualityDesktopCompat::DeviceGeneration::HighEndDesktop);
}

TEST_F(QualityLevel, EverySetIsStoredAndAnnouncedEvenWhenUnchanged)
{
    Listen();
    // Low comes twice in a row: the second set changes nothing, yet the count must still go from 1
    // to 2. The matching slider positions are 0, 0, 0.5 and 1.
    const VelkorQualityLevel sequence[] = {VelkorQualityLevel::Low, VelkorQualityLevel::Low,
                                           VelkorQualityLevel::Medium, VelkorQualityLevel::High};
    const float sliding[] = {0.0f, 0.0f, 0.5f, 1.0f};
    for (int i = 0; i < 4; ++i) {
        VelkorQualitySettings::SetQualityLevel(sequence[i]);
        EXPECT_EQ(changes, i + 1);
        EXPECT_EQ(lastLevel, sequence[i]);
        EXPECT_FLOAT_EQ(VelkorQualitySettings::GetSlidingQualityLevel(), sliding[i]);
        EXPECT_EQ(StoredSettings::GetInt(VelkorQualitySettings::ActiveQualityLevelKey, -1),
                  static_cast<int>(sequence[i]));
    }
    EXPECT_EQ(changes, 4);
}

TEST_F(QualityLevel, TheAssetSkipsBadProfiles)
{
    // Quality may be a number or a name, and DisableForDevice may be left out. The second entry
    // lacks a device, the third names an unknown quality and the iOS value is no list, which makes
    // the three errors expected below.
    auto settings = VelkorQualitySettings::FromJson(nlohmann::json::parse(R"({
        "AndroidDevicePerformanceProfiles": [
            {"Device": "LowEndAndroid", "Quality": 0, "DisableForDevice": true},
            {"Quality": "High"},
            {"Device": "MidRangeAndroid", "Quality": "Ultra"},
            {"Device": "HighEndAndroid", "Quality": "High"}
        ],
        "iOSDevicePerformanceProfiles": "not a list"
    })"));
    ASSERT_NE(settings, nullptr);
    ASSERT_EQ(settings->AndroidDevicePerformanceProfiles.size(), 2u);
    EXPECT_TRUE(settings->AndroidDevicePerformanceProfiles[0].DisableForDevice);
    // Rejected entries leave no hole: the fourth entry of the input ends up at index 1.
    EXPECT_EQ(settings->AndroidDevicePerformanceProfiles[1].Quality, VelkorQualityLevel::High);
    EXPECT_TRUE(settings->iOSDevicePerformanceProfiles.empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    // A root that is not an object gives no settings at all. This runs after the errors are
    // counted, so anything it logs cannot disturb that count.
    EXPECT_EQ(VelkorQualitySettings::FromJson(nlohmann::json::array()), nullptr);
}

} // namespace
} // namespace QualityTest
