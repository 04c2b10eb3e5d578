#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/DateTime.h"

// The backend record "TestDriveDeal": one car to try for free on one level, on one day.
struct TestDriveDeal {
    std::string carName;   // "carName": the deal car's given name
    std::string levelName; // "levelName"
    DateTime dateOfTestRun; // "dateOfTestRun": the deal's day
    int numberOfRetries = 0; // "numberOfRetries": tries allowed that day
};

// A query in flight; polled once per frame until done.
struct TestDriveDealQuery {
    bool done = false;
    std::string error;                 // set when the query failed
    std::optional<TestDriveDeal> deal; // the first record of the day; none when there is none
};

// Where the deals come from. The online backend implements this; the game installs the one in
// use at start-up.
class TestDriveDealSource {
public:
    virtual ~TestDriveDealSource() = default;
    // The backend client has started (the manager waits until it has).
    virtual bool IsInitialized() const = 0;
    // Asks for the first "TestDriveDeal" whose "dateOfTestRun" is the day (local midnight); none,
    // with the reason in error, when the query cannot be made.
    virtual std::shared_ptr<TestDriveDealQuery> FindFirstOfDay(const DateTime& day, std::string& error) = 0;

    static TestDriveDealSource* Current();
    // Not owned; nullptr removes it.
    static void SetCurrent(TestDriveDealSource* source);
};

// Deals kept in memory: the listed deals by day, else a daily rotation of cars (deployment data)
// so that every day has its deal. Replies arrive at once.
class MemoryTestDriveDeals : public TestDriveDealSource {
public:
    std::vector<TestDriveDeal> deals;     // exact days first
    std::vector<TestDriveDeal> rotation;  // day number modulo the count; dates ignored
    bool initialized = true;
    bool failQueries = false; // every query fails (tests of a broken backend)

    bool IsInitialized() const override { return initialized; }
    std::shared_ptr<TestDriveDealQuery> FindFirstOfDay(const DateTime& day, std::string& error) override;

    // {"rotation": [{"carName", "levelName", "numberOfRetries"}, ...]}; none (logged) when the
    // asset is missing or malformed.
    static std::unique_ptr<MemoryTestDriveDeals> FromDataAsset(const std::string& path);
};
