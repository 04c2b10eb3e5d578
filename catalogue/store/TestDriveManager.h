#pragma once

#include <memory>
#include <string>
#include <vector>

#include "catalogue/store/TestDriveDealSource.h"
#include "core/DateTime.h"
#include "core/TavikSingleton.h"
#include "platform/engine/Routine.h"

class CarProfile;
namespace Platform {
class Texture;
}

// Today's free test drive: fetches the day's deal from the backend once per run, keeps the tries
// used on the device, says whether the offer is open, and builds the car to drive.
class TestDriveManager : public Tavik::Patterns::Singleton<TestDriveManager> {
public:
    PLATFORM_CLONEABLE(TestDriveManager)
    TestDriveManager() = default;
    TestDriveManager(const TestDriveManager&) = default;

    // Car, ISO day (yyyy-mm-dd) and tries used, joined by commas. The day is written the same
    // whatever the device's language, so a locale change does not reset the count.
    static constexpr const char* kStoredKey = "LastTestDriveCar";

    std::string carForTestDrive; // the deal car's given name; "" without a deal
    std::string levelToTestOn;
    int numberOfRetries = 0;
    DateTime dateOfTestRun;
    DateTime previousRun;
    std::string previousCar;
    bool cloudUpdated = false;
    int retriesUsed = 0;

    bool promoDriveAvaliable() const;
    void UseUpATestRun();
    // A copy of the deal car's set-up profile; none without a deal or its catalogue car.
    std::shared_ptr<CarProfile> GetTestDriveCar() const;
    Platform::Routine FetchCarForTestDrive();
    bool FetchDone() const { return m_fetchDone; }

    static std::string IsoDay(const DateTime& day);
    // Midnight of a yyyy-mm-dd day; none for anything else.
    static std::optional<DateTime> ParseIsoDay(std::string_view text);

protected:
    void Init() override;

private:
    void Store(int tries) const;
    bool m_fetchDone = false;
};

// The record of a driver car in the driver-car store's info panel.
struct DriverCarInfo {
    std::string DisplayName;
    std::string UnlockName;
    std::string Link;
    std::shared_ptr<Platform::Texture> Picture; // loaded on demand
    std::string GetPicturePath() const { return "UI/Driver/" + UnlockName; }
};
