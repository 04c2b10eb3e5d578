/*
 * Turns backend JSON into typed records and keeps the table that maps the game's class names to
 * the backend's. Each FromJson first swaps a value that is not an object for an empty one, reads
 * the common fields through ReadBase and then its own keys through the small typed readers. Those
 * readers answer a missing or mistyped key with an empty or zero value, so a damaged record comes
 * back with defaults instead of being refused. The name table is kept per engine; the registrar
 * fills it on creation and other code can add to it.
 */
#include "online/ParseRecords.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

using nlohmann::json;

namespace {

std::string Text(const json& j, const char* key)
{
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Accepts JSON integers only: 25 is read as 25, while 25.0 and "25" both give 0.
int Int(const json& j, const char* key)
{
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return 0;
    const std::int64_t v = it->get<std::int64_t>();
    // Clamped, because a plain cast would wrap to an unrelated number: 3000000000 becomes
    // 2147483647.
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int>(v);
}

// An absent key, a value that is not a string and a text ParseIso cannot read all come out as no
// date, so callers cannot tell these cases apart.
std::optional<DateTime> Date(const json& j, const char* key)
{
    auto it = j.find(key);
    if (it == j.end() || !it->is_string()) return std::nullopt;
    return DateTime::ParseIso(it->get<std::string>());
}

// Returns a reference, so the substitute must be a static object; a local one would be gone before
// the caller read from it.
const json& Object(const json& j)
{
    static const json empty = json::object();
    return j.is_object() ? j : empty;
}

std::vector<ParseObjectRegistrar::Entry>& Entries() { return Platform::PerEngineValue<ParseObjectRegistrar, std::vector<ParseObjectRegistrar::Entry>>(); }

} // namespace

void SerializableParseObject::ReadBase(const json& j)
{
    objectId = Text(j, "objectId");
    createdAt = Date(j, "createdAt");
    updatedAt = Date(j, "updatedAt");
}

FacebookUser FacebookUser::FromJson(const json& in)
{
    const json& j = Object(in);
    FacebookUser r;
    r.ReadBase(j);
    r.FacebookId = Text(j, "facebookId");
    r.ParseUser = Text(j, "parseUser");
    r.FirstName = Text(j, "firstName");
    r.SkillRating = Int(j, "skillRating");
    return r;
}

Discount Discount::FromJson(const json& in)
{
    const json& j = Object(in);
    Discount r;
    r.ReadBase(j);
    r.ItemId = Text(j, "itemId");
    r.DiscountPercentage = Int(j, "discountPercentage");
    return r;
}

SondriAnnouncementObject SondriAnnouncementObject::FromJson(const json& in)
{
    const json& j = Object(in);
    SondriAnnouncementObject r;
    r.ReadBase(j);
    r.itemType = Int(j, "itemType");
    r.description = Text(j, "description");
    r.cooldownDays = Int(j, "cooldownDays");
    r.dateStart = Date(j, "dateStart");
    r.dateEnd = Date(j, "dateEnd");
    return r;
}

MultiplayerEntryDiscount MultiplayerEntryDiscount::FromJson(const json& in)
{
    const json& j = Object(in);
    MultiplayerEntryDiscount r;
    r.ReadBase(j);
    r.discountValue = Int(j, "discountValue");
    r.dateStart = Date(j, "dateStart");
    r.dateEnd = Date(j, "dateEnd");
    return r;
}

TestDriveDealRecord TestDriveDealRecord::FromJson(const json& in)
{
    const json& j = Object(in);
    TestDriveDealRecord r;
    r.ReadBase(j);
    r.carName = Text(j, "carName");
    r.levelName = Text(j, "levelName");
    r.dateOfTestRun = Date(j, "dateOfTestRun");
    r.numberOfRetries = Int(j, "numberOfRetries");
    return r;
}

DailyReward DailyReward::FromJson(const json& in)
{
    const json& j = Object(in);
    DailyReward r;
    r.ReadBase(j);
    r.PrizeId = Text(j, "prizeId");
    r.AlternatePrizeId = Text(j, "alternatePrizeId");
    r.DayStreak = Int(j, "dayStreak");
    return r;
}

DailyUserReward DailyUserReward::FromJson(const json& in)
{
    const json& j = Object(in);
    DailyUserReward r;
    r.ReadBase(j);
    // The nested value goes through the same checks: a reward that is a string or null yields a
    // DailyReward with default fields.
    if (auto it = j.find("reward"); it != j.end()) r.Reward = DailyReward::FromJson(*it);
    const int status = Int(j, "status");
    // Mapped by hand instead of cast, so a status outside the enum, such as 7, becomes None and
    // not an unnamed enum value.
    r.Status = status == 1 ? DailyRewardStatus::Earned : status == 2 ? DailyRewardStatus::Claimed : DailyRewardStatus::None;
    return r;
}

DailyRewardStreak DailyRewardStreak::FromJson(const json& in)
{
    const json& j = Object(in);
    DailyRewardStreak r;
    r.ReadBase(j);
    r.UserId = Text(j, "userId");
    r.StartedAt = Date(j, "startedAt");
    r.LastCompletedAt = Date(j, "lastCompletedAt");
    r.FinishedAt = Date(j, "finishedAt");
    r.CompletedChallenges = Int(j, "completedChallenges");
    // Elements are not filtered: one of the wrong shape still adds a default entry, so Rewards has
    // as many elements as the array and keeps its order.
    if (auto it = j.find("rewards"); it != j.end() && it->is_array())
        for (const json& e : *it) r.Rewards.push_back(DailyUserReward::FromJson(e));
    return r;
}

Track Track::FromJson(const json& in)
{
    const json& j = Object(in);
    Track r;
    r.ReadBase(j);
    r.name = Text(j, "name");
    r.displayName = Text(j, "displayName");
    r.gameMode = Int(j, "gameMode");
    r.appVersion = Int(j, "appVersion");
    r.tournamentVersion = Int(j, "tournamentVersion");
    return r;
}

void ParseObjectRegistrar::OnCreate()
{
    Singleton<ParseObjectRegistrar>::OnCreate();
    // A second copy leaves the table as it is, so it cannot undo a name that was registered again
    // later.
    if (!IsInstance()) return;
    // The game's order; the tournament and head-to-head classes (TournamentScore, Match,
    // MatchReplay, Tournament, MultiplayerStatistics) join through Register from their own code.
    Register("FacebookUser", FacebookUser::kClassName);
    Register("Track", Track::kClassName);
    Register("Discount", Discount::kClassName);
    // The lookup name is the string given here, not the C++ type: ServerNameOf("TestDriveDeal")
    // finds this entry, ServerNameOf("TestDriveDealRecord") does not.
    Register("TestDriveDeal", TestDriveDealRecord::kClassName);
    Register("MultiplayerEntryDiscount", MultiplayerEntryDiscount::kClassName);
    // The two names differ here: the game's SondriAnnouncementObject is stored on the backend as
    // "Announcement".
    Register("SondriAnnouncementObject", SondriAnnouncementObject::kClassName);
    Register("DailyRewardStreak", DailyRewardStreak::kClassName);
    Register("DailyUserReward", DailyUserReward::kClassName);
    Register("DailyReward", DailyReward::kClassName);
}

// Registering a known type again changes its server name in place, so type names stay unique and
// the entry keeps its position. A new type goes to the end.
void ParseObjectRegistrar::Register(const std::string& typeName, const std::string& serverName)
{
    for (Entry& e : Entries())
        if (e.typeName == typeName) {
            e.serverName = serverName;
            return;
        }
    Entries().push_back({typeName, serverName});
}

// This is the live table, not a copy. A Register call that adds an entry may move the elements, so
// do not hold references or iterators into it across one.
const std::vector<ParseObjectRegistrar::Entry>& ParseObjectRegistrar::Registered() { return Entries(); }

std::string ParseObjectRegistrar::ServerNameOf(const std::string& typeName)
{
    for (const Entry& e : Entries())
        if (e.typeName == typeName) return e.serverName;
    return {};
}
