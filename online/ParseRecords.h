#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/DateTime.h"
#include "core/Singleton.h"

// A backend record: its server class name and typed properties over server keys. Records are
// read only into the class the caller expects (FromJson of that class): a reply never chooses
// the type it is read as. A key that is missing or of another type keeps its default.
struct SerializableParseObject {
    std::string objectId;
    std::optional<DateTime> createdAt, updatedAt;

protected:
    void ReadBase(const nlohmann::json& j);
};

struct FacebookUser : SerializableParseObject {
    static constexpr const char* kClassName = "FacebookUser";
    std::string FacebookId; // "facebookId"
    std::string ParseUser;  // "parseUser": the backend user's object id
    std::string FirstName;  // "firstName"
    int SkillRating = 0;    // "skillRating"
    static FacebookUser FromJson(const nlohmann::json& j);
};

struct Discount : SerializableParseObject {
    static constexpr const char* kClassName = "Discount";
    std::string ItemId;         // "itemId": a catalogue unlock name
    int DiscountPercentage = 0; // "discountPercentage"
    static Discount FromJson(const nlohmann::json& j);
};

struct SondriAnnouncementObject : SerializableParseObject {
    static constexpr const char* kClassName = "Announcement";
    int itemType = 0;
    std::string description;
    int cooldownDays = 0;
    std::optional<DateTime> dateStart, dateEnd;
    static SondriAnnouncementObject FromJson(const nlohmann::json& j);
};

struct MultiplayerEntryDiscount : SerializableParseObject {
    static constexpr const char* kClassName = "MultiplayerEntryDiscount";
    int discountValue = 0;
    std::optional<DateTime> dateStart, dateEnd;
    static MultiplayerEntryDiscount FromJson(const nlohmann::json& j);
};

struct TestDriveDealRecord : SerializableParseObject {
    static constexpr const char* kClassName = "TestDriveDeal";
    std::string carName, levelName;
    std::optional<DateTime> dateOfTestRun;
    int numberOfRetries = 0;
    static TestDriveDealRecord FromJson(const nlohmann::json& j);
};

// Not registered; the head-to-head outcome travels as function parameters with these keys.
struct MultiplayerResult : SerializableParseObject {
    static constexpr const char* kClassName = "MultiplayerResult";
    std::string winnerfacebookid, loserfacebookid;
    bool isDraw = false;
};

struct DailyReward : SerializableParseObject {
    static constexpr const char* kClassName = "DailyReward";
    std::string PrizeId;          // "prizeId"
    std::string AlternatePrizeId; // "alternatePrizeId", "" for none
    int DayStreak = 0;            // "dayStreak"
    static DailyReward FromJson(const nlohmann::json& j);
};

enum class DailyRewardStatus { None = 0, Earned = 1, Claimed = 2 };

struct DailyUserReward : SerializableParseObject {
    static constexpr const char* kClassName = "DailyUserReward";
    DailyReward Reward;                               // "reward"
    DailyRewardStatus Status = DailyRewardStatus::None; // "status"
    static DailyUserReward FromJson(const nlohmann::json& j);
};

struct DailyRewardStreak : SerializableParseObject {
    static constexpr const char* kClassName = "DailyRewardStreak";
    std::string UserId;                          // "userId"
    std::optional<DateTime> StartedAt, LastCompletedAt, FinishedAt;
    std::vector<DailyUserReward> Rewards;        // "rewards"
    int CompletedChallenges = 0;                 // "completedChallenges"
    static DailyRewardStreak FromJson(const nlohmann::json& j);
};

struct Track : SerializableParseObject {
    static constexpr const char* kClassName = "Track";
    std::string name, displayName;
    int gameMode = 0, appVersion = 0, tournamentVersion = 0;
    static Track FromJson(const nlohmann::json& j);
};

// Registers the record classes with the backend client at creation, in the game's order. A class
// a later subsystem brings (tournaments, head-to-head) registers through Register.
class ParseObjectRegistrar : public Singleton<ParseObjectRegistrar> {
public:
    PLATFORM_CLONEABLE(ParseObjectRegistrar)
    ParseObjectRegistrar() = default;
    ParseObjectRegistrar(const ParseObjectRegistrar& other) : Singleton<ParseObjectRegistrar>(other) {}
    struct Entry {
        std::string typeName;   // the game's class
        std::string serverName; // the backend's class
    };
    void OnCreate() override;
    static void Register(const std::string& typeName, const std::string& serverName);
    // The registered classes in order; the server name of a game class ("" when unregistered).
    static const std::vector<Entry>& Registered();
    static std::string ServerNameOf(const std::string& typeName);
};
