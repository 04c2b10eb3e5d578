/*
 * Answers the game's calls: Handle decodes a body and picks the route, the route checks its
 * parameters, and the work runs inside Transaction, which commits on success, rolls back on a
 * refusal and tries again while the database is busy. Game functions sit in a table that
 * BuildFunctions fills, and run once the session has been turned into a user. Lasting state is in
 * the database; the backend object holds the connection pool, the class list and the function
 * table. The constructor brings the schema up to date before any call can be handled.
 */
#include "server/Backend.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "server/Crypto.h"

namespace Vevozer::Server {
namespace {

// One day in milliseconds (24 * 60 * 60 * 1000), the unit of the timestamps in the tables. It
// divides time into streak days and is also how long a finished streak stays current.
constexpr std::int64_t kDayMs = 86400000;

// Forward-only schema: entry i moves a database from version i to i + 1. Never edit a shipped
// entry; add one.
const std::vector<std::vector<const char*>>& Migrations()
{
    // The position in the outer list is the version, and the statements of one entry run in order,
    // so an index must come after its table. The primary and unique keys do more than speed up
    // lookups: the ON CONFLICT clauses of Login, Installation, registerDevice, submitScores,
    // AddLink and the social routes name exactly these columns and would be rejected without them.
    // Tokens, passwords and pass phrases have only a hash column, so their plain text cannot be
    // read back.
    static const std::vector<std::vector<const char*>> migrations = {{
        "CREATE TABLE users (object_id TEXT PRIMARY KEY, social_id TEXT NOT NULL UNIQUE, created_at BIGINT NOT NULL,"
        " last_seen BIGINT NOT NULL, azure_id TEXT, azure_username TEXT)",
        "CREATE TABLE sessions (token_hash TEXT PRIMARY KEY, user_id TEXT NOT NULL, expires_at BIGINT NOT NULL)",
        "CREATE INDEX sessions_user ON sessions (user_id)",
        "CREATE TABLE installations (installation_id TEXT PRIMARY KEY, user_id TEXT NOT NULL, language TEXT NOT NULL,"
        " updated_at BIGINT NOT NULL)",
        "CREATE TABLE devices (user_id TEXT NOT NULL, device_id TEXT NOT NULL, installation_id TEXT NOT NULL,"
        " language TEXT NOT NULL, push_id TEXT, updated_at BIGINT NOT NULL, PRIMARY KEY (user_id, device_id, installation_id))",
        "CREATE TABLE records (object_id TEXT PRIMARY KEY, class_name TEXT NOT NULL, owner_id TEXT, created_at BIGINT NOT NULL,"
        " updated_at BIGINT NOT NULL, data TEXT NOT NULL)",
        "CREATE INDEX records_class ON records (class_name, owner_id, created_at)",
        "CREATE TABLE scores (user_id TEXT NOT NULL, track TEXT NOT NULL, game_mode BIGINT NOT NULL, score DOUBLE PRECISION NOT NULL,"
        " track_name TEXT NOT NULL, updated_at BIGINT NOT NULL, PRIMARY KEY (user_id, track, game_mode))",
        "CREATE TABLE links (passphrase_hash TEXT PRIMARY KEY, azure_id TEXT NOT NULL, username TEXT NOT NULL)",
        "CREATE TABLE saves (user_id TEXT PRIMARY KEY, revision BIGINT NOT NULL, data TEXT NOT NULL, updated_at BIGINT NOT NULL)",
        "CREATE TABLE social_accounts (social_id TEXT PRIMARY KEY, display_name TEXT NOT NULL, picture TEXT NOT NULL,"
        " secret_hash TEXT NOT NULL, created_at BIGINT NOT NULL)",
        "CREATE TABLE social_tokens (token_hash TEXT PRIMARY KEY, social_id TEXT NOT NULL, expires_at BIGINT NOT NULL)",
        "CREATE TABLE social_friends (social_id TEXT NOT NULL, friend_id TEXT NOT NULL, PRIMARY KEY (social_id, friend_id))",
    }, {
        // A class's newest record, looked up at every insert.
        "CREATE INDEX records_class_created ON records (class_name, created_at)",
    }, {
        // The stand-in's profile pictures: a small PNG as Base64, served from the graph.
        "CREATE TABLE IF NOT EXISTS social_pictures (social_id TEXT PRIMARY KEY, png TEXT NOT NULL, updated_at BIGINT NOT NULL)",
    }};
    return migrations;
}

// A function's value goes under "result" while Error uses "error", so a caller can tell the two
// apart even when the function returns null, as registerDevice does.
Json Ok(Json result) { return Json{{"result", std::move(result)}}; }

// Writes compact JSON. The replace handler turns bytes that are not valid UTF-8 into the
// replacement character; with the library's default handler dump would throw here.
Backend::Reply Answer(int status, const Json& body) { return {status, body.dump(-1, ' ', false, Json::error_handler_t::replace)}; }
Backend::Reply Error(int status, std::string reason) { return Answer(status, Json{{"error", std::move(reason)}}); }

// Takes the token out of an Authorization value, or gives an empty string for anything that does
// not have the exact form. Callers treat empty as "not signed in". The scheme name is matched with
// its case and the hexadecimal digits must be lower case, because the hash of an upper-case
// spelling would be a different one.
std::string Bearer(std::string_view authorization)
{
    constexpr std::string_view prefix = "Bearer ";
    if (!authorization.starts_with(prefix)) return {};
    std::string token(authorization.substr(prefix.size()));
    // Our tokens are 64 hexadecimal digits; anything else cannot match and is not looked up.
    if (token.size() != 64 || token.find_first_not_of("0123456789abcdef") != std::string::npos) return {};
    return token;
}

// The empty check is needed because find_first_not_of also reports npos for an empty text, which
// would otherwise pass as digits.
bool IsDigits(std::string_view s, std::size_t maxLength = 32)
{
    return !s.empty() && s.size() <= maxLength && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// RandomHex counts bytes, as its 32 gives the 64-digit tokens that Bearer expects, so an object id
// has ten hexadecimal digits. Nothing looks for a clash first; the primary key refuses a
// duplicate.
std::string NewObjectId() { return RandomHex(5); }

// Level names as the game's catalogue writes them: letters, digits, '_', '-', '.' and spaces.
bool IsTrackName(std::string_view s)
{
    // The empty check has to come before front(), which is undefined on an empty view. A space is
    // accepted inside a name but not as its first character: "City 2" passes, " City" does not.
    return !s.empty() && s.size() <= 64 && s.front() != ' ' &&
           s.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-. ") == std::string_view::npos;
}

// What a best result can be: a challenge's time in seconds (the race clock stops at an hour),
// points otherwise. Anything else is a forged or broken submission.
constexpr std::int64_t kChallengeMode = 4;
constexpr double kMaxChallengeSeconds = 3600.0;
constexpr double kMaxPoints = 10000000.0;
bool ScoreFits(std::int64_t mode, double score)
{
    // The two ranges differ at zero. Points may be 0, but a challenge time must be above it, since
    // the lowest time wins and a stored 0 could never be beaten. In mode 4 a score of 3600 passes
    // and 3600.5 does not; in the other modes the ceiling is ten million, well below the 1e9 that
    // the parameter list of submitScores lets through.
    if (!std::isfinite(score)) return false;
    return mode == kChallengeMode ? score > 0.0 && score <= kMaxChallengeSeconds : score >= 0.0 && score <= kMaxPoints;
}

// Social ids in "ids" only narrow a leaderboard; they have the stand-in's form or are refused.
void CheckSocialIds(const Json& params)
{
    // A missing or empty list passes and means no narrowing. An empty string in the list is
    // refused by its own test, because the digit search finds nothing wrong in it. The leaderboard
    // code relies on this check having run: it reads each id as a string without testing the type
    // again.
    auto ids = params.find("ids");
    if (ids == params.end()) return;
    for (const Json& id : *ids)
        if (!id.is_string() || id.get_ref<const std::string&>().empty() ||
            id.get_ref<const std::string&>().find_first_not_of("0123456789") != std::string::npos)
            throw CallError{400, "\"ids\": a social id is digits"};
}

const std::string& TextParam(const Json& params, const char* key)
{
    // The reference returned points either into params or at this static string, so a miss does
    // not leave it dangling. The result is valid as long as params lives, so do not pass a
    // temporary. Missing, null and non-string values all read as empty; code that must tell them
    // apart looks at params itself.
    static const std::string empty;
    auto it = params.find(key);
    return it != params.end() && it->is_string() ? it->get_ref<const std::string&>() : empty;
}

// Leaves the current work by throwing. Transaction catches the CallError, rolls back what the call
// has written so far and answers with this status and reason, so call it only from code that runs
// inside Transaction.
[[noreturn]] void Refuse(int status, std::string reason) { throw CallError{status, std::move(reason)}; }

// Records ------------------------------------------------------------------------------------

struct Record {
    // An empty ownerId stands for a record without an owner, stored as NULL. The data object holds
    // the keys of the record's class, and the other fields are columns of their own.
    std::string objectId, className, ownerId;
    std::int64_t createdAt = 0, updatedAt = 0;
    Json data;
};

Json ToJson(const Record& r)
{
    // The four fixed fields are written after the copy of the data, so a key of the same name
    // inside the data cannot replace the real id, class or dates in a reply.
    Json out = r.data.is_object() ? r.data : Json::object();
    out["className"] = r.className;
    out["objectId"] = r.objectId;
    out["createdAt"] = FormatIsoDate(r.createdAt);
    out["updatedAt"] = FormatIsoDate(r.updatedAt);
    return out;
}

Record FromRow(const Row& row)
{
    // The indices follow the order of kRecordColumns, so a change to one needs the same change in
    // the other. The last argument of parse switches exceptions off: damaged text comes back as a
    // discarded value and becomes an empty object, and one bad row does not fail the whole list.
    Record r;
    r.objectId = AsText(row[0]);
    r.className = AsText(row[1]);
    r.ownerId = AsText(row[2]);
    r.createdAt = AsInt(row[3]);
    r.updatedAt = AsInt(row[4]);
    r.data = Json::parse(AsText(row[5]), nullptr, false);
    if (r.data.is_discarded()) r.data = Json::object();
    return r;
}

// The column order that FromRow reads by position.
constexpr const char* kRecordColumns = "object_id, class_name, owner_id, created_at, updated_at, data";

// Gives the records oldest first, with object_id settling equal times so that the order is the
// same on every call. A null owner means records of all owners, including those with none. The
// limit keeps the oldest rows, and without one given it is 1000.
std::vector<Record> RecordsOf(Connection& db, const std::string& className, const std::string* owner, std::int64_t limit = 1000)
{
    Rows rows = owner ? db.Query(std::string("SELECT ") + kRecordColumns +
                                     " FROM records WHERE class_name = ? AND owner_id = ? ORDER BY created_at, object_id LIMIT ?",
                                 {className, *owner, limit})
                      : db.Query(std::string("SELECT ") + kRecordColumns +
                                     " FROM records WHERE class_name = ? ORDER BY created_at, object_id LIMIT ?",
                                 {className, limit});
    std::vector<Record> out;
    for (const Row& row : rows.rows) out.push_back(FromRow(row));
    return out;
}

std::string InsertRecord(Connection& db, const std::string& className, const std::string& owner, const Json& data, std::int64_t now)
{
    const std::string id = NewObjectId();
    // Records of a class keep the order they were made in (replies list them so), also when two
    // come within one millisecond: a new one is never older than the newest.
    Rows newest = db.Query("SELECT MAX(created_at) FROM records WHERE class_name = ?", {className});
    // MAX over no rows still returns one row holding NULL, so the null test is what recognises the
    // first record of a class. For example, with the newest at 5000 and the clock at 5000 or 4990,
    // the new record gets 5001; with the clock at 7000 it gets 7000. The comparison is over the
    // whole class, not just this owner's records.
    const std::int64_t created = newest.Empty() || IsNull(newest[0][0]) ? now : std::max(now, AsInt(newest[0][0]) + 1);
    // An empty owner is stored as NULL, so the record does not turn up in any owner's list.
    db.Execute("INSERT INTO records (object_id, class_name, owner_id, created_at, updated_at, data) VALUES (?, ?, ?, ?, ?, ?)",
               {id, className, owner.empty() ? Value{} : Value{owner}, created, created, data.dump()});
    return id;
}

void UpdateRecord(Connection& db, Record& r, std::int64_t now)
{
    // The record in memory gets the new time too, so a reply built from it by ToJson agrees with
    // the row. Only data and updated_at are written; class, owner and creation time stay as they
    // were inserted.
    r.updatedAt = now;
    db.Execute("UPDATE records SET data = ?, updated_at = ? WHERE object_id = ?", {r.data.dump(), now, r.objectId});
}

// Query constraints on one key: a value (equality) or {"$gt"|"$gte"|"$lt"|"$lte"|"$ne": value}.
bool Compare(const Json& have, const std::string& op, const Json& want)
{
    // A key the record lacks arrives here as null. It differs from every real value, so "$ne"
    // matches it, while "$eq" with a real value and all the ordering operators do not. A Discount
    // without an itemId is therefore found by {"itemId": {"$ne": "x"}} but not by {"itemId": "x"}.
    if (have.is_null()) return op == "$ne" ? !want.is_null() : want.is_null() && op == "$eq";
    auto order = [&]() -> int {
        if (have.is_number() && want.is_number()) {
            const double a = have.get<double>(), b = want.get<double>();
            return a < b ? -1 : a > b ? 1 : 0;
        }
        if (have.is_string() && want.is_string()) {
            // Dates are ISO texts in one format, so they order as texts do.
            const int c = have.get_ref<const std::string&>().compare(want.get_ref<const std::string&>());
            return c < 0 ? -1 : c > 0 ? 1 : 0;
        }
        // Unequal booleans give 2, not -1 or 1, so true and false are different but neither is
        // greater.
        if (have.is_boolean() && want.is_boolean()) return have.get<bool>() == want.get<bool>() ? 0 : 2;
        return 2; // not comparable
    };
    const int c = order();
    // Equality and inequality are decided before the test for 2, so values of different types
    // count as unequal: "$ne" holds for them and "$eq" does not. The ordering operators then
    // answer false for anything that cannot be ordered.
    if (op == "$eq") return c == 0;
    if (op == "$ne") return c != 0;
    if (c == 2) return false;
    if (op == "$gt") return c > 0;
    if (op == "$gte") return c >= 0;
    if (op == "$lt") return c < 0;
    if (op == "$lte") return c <= 0;
    return false;
}

// The types are strict: 3.0 is no Integer, a Date must be text that ParseIsoDate can read, and
// null fits none of them. The check is shared by Query, for the values it compares with, and by
// Seed, for the values it stores. Types without a case of their own are treated as text.
bool ValueFits(ParamType type, const Json& v)
{
    switch (type) {
    case ParamType::Integer: return v.is_number_integer();
    case ParamType::Number: return v.is_number() && std::isfinite(v.get<double>());
    case ParamType::Bool: return v.is_boolean();
    case ParamType::Date: return v.is_string() && ParseIsoDate(v.get_ref<const std::string&>()).has_value();
    default: return v.is_string();
    }
}

// Users and sessions -------------------------------------------------------------------------

struct Caller {
    std::string userId, socialId;
};

// Turns an Authorization value into the signed-in user, or gives nothing and puts the cause in
// reason for a 401 reply. It looks up the hash of the token, as the table has no plain tokens. It
// also writes to the users row, so it belongs in a transaction that may write, before the work
// that relies on the row lock.
std::optional<Caller> SessionCaller(Connection& db, std::string_view authorization, std::int64_t now, std::string& reason)
{
    const std::string token = Bearer(authorization);
    if (token.empty()) {
        reason = "not signed in";
        return std::nullopt;
    }
    Rows rows = db.Query("SELECT s.user_id, s.expires_at, u.social_id FROM sessions s JOIN users u ON u.object_id = s.user_id"
                         " WHERE s.token_hash = ?",
                         {Sha256Hex(token)});
    if (rows.Empty()) {
        reason = "unknown session";
        return std::nullopt;
    }
    // A session is already over at the exact millisecond of expires_at. The expired row is left in
    // place here; the user's next login deletes it.
    if (AsInt(rows[0][1]) <= now) {
        reason = "session expired";
        return std::nullopt;
    }
    // Takes the user's row lock for the transaction: one player's calls run one after another
    // (two processes on one PostgreSQL included), and the time is the player's last online time.
    db.Execute("UPDATE users SET last_seen = ? WHERE object_id = ?", {now, rows[0][0]});
    return Caller{AsText(rows[0][0]), AsText(rows[0][2])};
}

std::optional<std::string> SocialCaller(Connection& db, std::string_view authorization, std::int64_t now, std::string& reason)
{
    const std::string token = Bearer(authorization);
    if (token.empty()) {
        reason = "no social token";
        return std::nullopt;
    }
    Rows rows = db.Query("SELECT social_id, expires_at FROM social_tokens WHERE token_hash = ?", {Sha256Hex(token)});
    if (rows.Empty()) {
        reason = "unknown social token";
        return std::nullopt;
    }
    if (AsInt(rows[0][1]) <= now) {
        reason = "social token expired";
        return std::nullopt;
    }
    return AsText(rows[0][0]);
}

// Issues a new token and clears this account's expired ones on the way; tokens that are still
// valid stay, so several devices can be signed in at once. Only the hash is stored, which makes
// this reply the one chance to hand out the token. The account must already exist, which the
// callers ensure by inserting it or by checking its password.
Json SocialToken(Connection& db, const std::string& socialId, std::int64_t now, std::int64_t lifetime)
{
    const std::string token = RandomHex(32);
    db.Execute("DELETE FROM social_tokens WHERE social_id = ? AND expires_at <= ?", {socialId, now});
    db.Execute("INSERT INTO social_tokens (token_hash, social_id, expires_at) VALUES (?, ?, ?)", {Sha256Hex(token), socialId, now + lifetime});
    return Json{{"id", socialId}, {"token", token}, {"expiresAt", FormatIsoDate(now + lifetime)}};
}

// The caller's friends: mutual relations of the social stand-in, as backend users.
std::vector<std::pair<std::string, std::string>> FriendUsers(Connection& db, const std::string& socialId)
{
    // The self-join keeps a friend only when the relation is stored in both directions. The join
    // with users then drops friends who have never logged in to the game, so this list can be
    // shorter than the one "/social/friends" returns.
    Rows rows = db.Query("SELECT u.object_id, u.social_id FROM social_friends a"
                         " JOIN social_friends b ON b.social_id = a.friend_id AND b.friend_id = a.social_id"
                         " JOIN users u ON u.social_id = a.friend_id WHERE a.social_id = ? ORDER BY u.social_id",
                         {socialId});
    std::vector<std::pair<std::string, std::string>> out;
    for (const Row& r : rows.rows) out.emplace_back(AsText(r[0]), AsText(r[1]));
    return out;
}

std::string FirstName(Connection& db, const std::string& socialId)
{
    Rows rows = db.Query("SELECT display_name FROM social_accounts WHERE social_id = ?", {socialId});
    if (rows.Empty()) return {};
    const std::string name = AsText(rows[0][0]);
    // The name up to its first space. Without a space, find gives npos and substr keeps the whole
    // name.
    return name.substr(0, name.find(' '));
}

// Daily reward streak ------------------------------------------------------------------------

constexpr int kDailyChallenges = 3;
constexpr int kStreakDays = 7;

// Rounds down to midnight UTC, as times count from the Unix epoch. For example, 90000000 has a
// remainder of 3600000 and becomes 86400000. Adding a day before the second remainder keeps the
// rounding downward for times before 1970 as well: -1 becomes -86400000, not 0.
std::int64_t DayStart(std::int64_t ms) { return ms - ((ms % kDayMs) + kDayMs) % kDayMs; }

// Builds a running streak with all seven rewards at status 0; CompleteDay sets them to 1 day by
// day. There is deliberately no "finishedAt": its absence is what marks a streak as running, so
// adding the key with any value would end it at once.
Json NewStreakData(const std::string& userId, std::int64_t now)
{
    Json rewards = Json::array();
    for (int day = 1; day <= kStreakDays; ++day)
        rewards.push_back(Json{{"reward", Json{{"prizeId", "DailyMoney_" + std::to_string(day)},
                                              {"alternatePrizeId", day == kStreakDays ? "DailyVoucher" : ""},
                                              {"dayStreak", day}}},
                               {"status", 0}});
    return Json{{"userId", userId}, {"startedAt", FormatIsoDate(now)}, {"lastCompletedAt", FormatIsoDate(now)},
                {"rewards", rewards}, {"completedChallenges", 0}, {"daysCompleted", 0}};
}

std::int64_t DateField(const Json& data, const char* key)
{
    // A missing or unreadable date reads as 0, the start of 1970. Where that matters, as with
    // "finishedAt", callers use contains() to tell an absent date from an old one.
    auto it = data.find(key);
    if (it == data.end() || !it->is_string()) return 0;
    return ParseIsoDate(it->get_ref<const std::string&>()).value_or(0);
}

// A streak that missed a whole day ends failed.
void SettleStreak(Record& streak, std::int64_t now)
{
    Json& d = streak.data;
    // A finished streak keeps its first finishing time, from which CurrentStreak measures the
    // wrap-up day.
    if (d.contains("finishedAt")) return;
    // Counts midnights passed since the start, not spans of 24 hours: a streak begun at 23:00 is
    // on day 1 two hours later. On day n the days 0 to n-1 must be complete, so daysCompleted has
    // to be at least n. With one day completed the streak still runs on day 1, since that day is
    // not over, and ends on day 2.
    const std::int64_t today = (DayStart(now) - DayStart(DateField(d, "startedAt"))) / kDayMs;
    if (d.value("daysCompleted", 0) < today) d["finishedAt"] = FormatIsoDate(now);
}

// The caller's streak: the current one, or a new one when there is none or the last one's
// wrap-up day is over. `streakId`, when given, must name the caller's current streak.
Record CurrentStreak(Call& call, bool create = true)
{
    // Both ids are optional here, because the functions that call this declare different
    // parameters; an id that was not sent reads as empty and skips its check.
    const std::string& streakId = TextParam(call.params, "streakId");
    const std::string& userId = TextParam(call.params, "userId");
    if (!userId.empty() && userId != call.userId) Refuse(403, "the streak of another user");
    std::vector<Record> streaks = RecordsOf(call.db, "DailyRewardStreak", &call.userId);
    if (!streakId.empty()) {
        auto it = std::find_if(streaks.begin(), streaks.end(), [&](const Record& r) { return r.objectId == streakId; });
        if (it == streaks.end()) Refuse(404, "no such streak of this user");
    }
    // Records come oldest first, so the last one is the current streak. An id that belongs to an
    // older streak of the same user gives 409, which tells the client to load the current one,
    // while an id not found among the user's streaks has already given 404.
    if (!streaks.empty()) {
        Record& last = streaks.back();
        if (!streakId.empty() && last.objectId != streakId) Refuse(409, "that streak is no longer current");
        // Has to come before the test below, so that a streak that lapsed since the last call is
        // returned as failed for its wrap-up day and is not simply continued.
        SettleStreak(last, call.now);
        // With `create` false the last streak is returned however long ago it ended, which lets a
        // reset find and delete it. Otherwise a streak that ended at 10:00 is still handed out
        // until 10:00 the next day, and the first call after that starts a new one.
        const std::int64_t finished = DateField(last.data, "finishedAt");
        if (!last.data.contains("finishedAt") || call.now - finished < kDayMs || !create) {
            UpdateRecord(call.db, last, call.now);
            return last;
        }
    }
    // Reached with no streak at all, or with one whose wrap-up day is over and `create` set.
    if (!create) Refuse(404, "no streak");
    Record r;
    r.className = "DailyRewardStreak";
    r.ownerId = call.userId;
    r.data = NewStreakData(call.userId, call.now);
    r.objectId = InsertRecord(call.db, r.className, r.ownerId, r.data, call.now);
    r.createdAt = r.updatedAt = call.now;
    return r;
}

// Marks the current day as done: counts it, clears the challenge counter, unlocks that day's
// reward and ends the streak after the seventh. It changes the record in memory only, so the
// caller must follow with UpdateRecord. It expects a settled streak, as CurrentStreak returns, in
// which no earlier day is missing.
void CompleteDay(Record& streak, std::int64_t now)
{
    Json& d = streak.data;
    if (d.contains("finishedAt")) return;
    const std::int64_t today = (DayStart(now) - DayStart(DateField(d, "startedAt"))) / kDayMs;
    const int done = d.value("daysCompleted", 0);
    // On day 2 with two days completed the day is still open; with three it is done. This makes a
    // second completion on the same day a call without effect.
    if (done > today) return; // today is already complete
    // With two days done this stores 3, and the loop below moves the reward whose dayStreak is 3
    // from status 0 to 1. A reward with another status is left alone.
    d["daysCompleted"] = done + 1;
    d["completedChallenges"] = 0;
    d["lastCompletedAt"] = FormatIsoDate(now);
    for (Json& reward : d["rewards"])
        if (reward["reward"].value("dayStreak", 0) == done + 1 && reward.value("status", 0) == 0) reward["status"] = 1;
    // A completed streak and a missed one both end through "finishedAt"; daysCompleted, 7 or less,
    // tells them apart.
    if (done + 1 >= kStreakDays) d["finishedAt"] = FormatIsoDate(now);
}

void CheckAzureId(Call& call)
{
    // An absent, null or empty azureId is accepted, as a player need not have a linked account.
    // Any other value must equal the one stored on the user's row.
    auto it = call.params.find("azureId");
    if (it == call.params.end() || it->is_null()) return;
    Rows rows = call.db.Query("SELECT azure_id FROM users WHERE object_id = ?", {call.userId});
    const std::string mine = rows.Empty() ? std::string() : AsText(rows[0][0]);
    if (!it->get_ref<const std::string&>().empty() && it->get_ref<const std::string&>() != mine)
        Refuse(403, "the streak of another account");
}

} // namespace

// Route handlers with access to the backend's insides.
struct BackendRoutes {
    static Backend::Reply Function(Backend& b, std::string_view name, std::string_view authorization, const Json& params);
    static Backend::Reply Login(Backend& b, const Json& body);
    static Backend::Reply Logout(Backend& b, std::string_view authorization);
    // A null body means a read, and any other body an update that is followed by the same read.
    static Backend::Reply User(Backend& b, std::string_view authorization, const Json* body);
    static Backend::Reply Installation(Backend& b, std::string_view authorization, const Json& body);
    static Backend::Reply Query(Backend& b, const Json& body);
    static Backend::Reply Social(Backend& b, std::string_view method, std::string_view path, std::string_view authorization, const Json& body);
};

// Once the constructor returns, the schema is current and the tables of classes and functions are
// filled. If the migration fails, its DatabaseError leaves the constructor and no backend exists.
Backend::Backend(std::unique_ptr<Database> database, BackendOptions options) : m_database(std::move(database)), m_options(std::move(options))
{
    // The log function is called elsewhere without a test for empty, so one has to be set here.
    if (!m_options.log) m_options.log = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    // The last value of each entry says whether clients may read the class through "/query";
    // classes with player data have it false. The key lists limit what a query may filter on and
    // what Seed accepts. InsertRecord does not look at them, so a streak can hold keys that are
    // not listed here.
    m_classes = {
        {"FacebookUser", {{"facebookId", ParamType::Text}, {"parseUser", ParamType::Text}, {"firstName", ParamType::Text}, {"skillRating", ParamType::Integer}}, false},
        {"Discount", {{"itemId", ParamType::Text}, {"discountPercentage", ParamType::Integer}}, true},
        {"TestDriveDeal", {{"carName", ParamType::Text}, {"levelName", ParamType::Text}, {"dateOfTestRun", ParamType::Date}, {"numberOfRetries", ParamType::Integer}}, true},
        {"MultiplayerEntryDiscount", {{"discountValue", ParamType::Integer}, {"dateStart", ParamType::Date}, {"dateEnd", ParamType::Date}}, true},
        {"Announcement", {{"itemType", ParamType::Integer}, {"description", ParamType::Text}, {"cooldownDays", ParamType::Integer}, {"dateStart", ParamType::Date}, {"dateEnd", ParamType::Date}}, true},
        {"DailyRewardStreak", {{"userId", ParamType::Text}, {"startedAt", ParamType::Date}, {"lastCompletedAt", ParamType::Date}, {"finishedAt", ParamType::Date}, {"completedChallenges", ParamType::Integer}}, false},
        {"DailyReward", {{"prizeId", ParamType::Text}, {"alternatePrizeId", ParamType::Text}, {"dayStreak", ParamType::Integer}}, false},
        {"DailyUserReward", {{"status", ParamType::Integer}}, false},
        // The video feed's entries (deployment data), served through "getVelkorYoutubeVideos".
        {"YoutubeVideo", {{"title", ParamType::Text}, {"publishedTime", ParamType::Text}, {"imageURL", ParamType::Text}, {"actionURL", ParamType::Text}}, false},
        {"AnalyticsEntry", {{"analyticID", ParamType::Text}, {"date", ParamType::Date}, {"type", ParamType::Text}, {"count", ParamType::Integer}}, false},
        // The player's achievement progress (the game's own calls, beside the contract's).
        {"Achievement", {{"achievementId", ParamType::Text}, {"percent", ParamType::Number}}, false},
    };
    Migrate();
    BuildFunctions();
}

Backend::~Backend() = default;

int Backend::SchemaVersion() { return static_cast<int>(Migrations().size()); }

std::int64_t Backend::Now() const
{
    // Milliseconds since the Unix epoch. A clock given in the options replaces the system's, so
    // expiry and streak days can be run at a chosen time.
    if (m_options.clock) return m_options.clock();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The pointer leads into m_classes, which is filled once in the constructor, and Query keeps using
// it while its transaction runs. Null means an unknown class.
const RecordClass* Backend::FindClass(std::string_view name) const
{
    for (const RecordClass& c : m_classes)
        if (c.name == name) return &c;
    return nullptr;
}

// Takes a pooled connection or opens a new one. The inner braces release the lock before Connect,
// so a slow connection does not hold up threads that only want to use the pool. Connect may throw;
// Transaction turns that into a 503.
std::unique_ptr<Connection> Backend::Acquire()
{
    {
        std::lock_guard lock(m_poolMutex);
        if (!m_pool.empty()) {
            auto c = std::move(m_pool.back());
            m_pool.pop_back();
            return c;
        }
    }
    return m_database->Connect();
}

// Keeps at most 32 idle connections. One that finds the pool full is destroyed with the parameter.
// Give back only connections whose transaction has ended, because the next user begins a new one
// on it straight away.
void Backend::Release(std::unique_ptr<Connection> connection)
{
    std::lock_guard lock(m_poolMutex);
    if (m_pool.size() < 32) m_pool.push_back(std::move(connection));
}

// Runs `work` in one transaction and turns every outcome into a reply. While the database is busy,
// `work` may run up to nine times, so it must set its results afresh on each run and have no
// effect outside the database. Whatever it captures by reference and fills in counts only when the
// reply reports success.
Backend::Reply Backend::Transaction(const std::function<Reply(Connection&)>& work, bool write)
{
    for (int attempt = 0;; ++attempt) {
        std::unique_ptr<Connection> db;
        try {
            db = Acquire();
        } catch (const DatabaseError& e) {
            m_options.log(std::string("[Backend] storage unavailable: ") + e.what());
            return Error(503, "storage unavailable");
        }
        try {
            db->Begin(write);
            Reply reply = work(*db);
            // A returned error undoes the writes just as a thrown CallError does. This covers the
            // last_seen update of SessionCaller too: a refused call does not count as the player
            // being online.
            if (reply.status >= 400) db->Rollback();
            else db->Commit();
            Release(std::move(db));
            return reply;
        } catch (const CallError& e) {
            db->Rollback();
            Release(std::move(db));
            return Error(e.status, e.reason);
        } catch (const DatabaseError& e) {
            db->Rollback();
            if (e.Busy() && attempt < 8) {
                Release(std::move(db));
                // Waits 2, 4, 8 and so on up to 256 ms, about half a second over the eight
                // retries. The connection went back to the pool first, so another thread can use
                // it during the wait.
                std::this_thread::sleep_for(std::chrono::milliseconds(2 << attempt));
                continue;
            }
            // The connection may be broken; it is dropped, not pooled.
            m_options.log(std::string("[Backend] storage failure: ") + e.what());
            return Error(e.Busy() ? 503 : 500, e.Busy() ? "storage busy" : "storage failure");
        } catch (const std::exception& e) {
            db->Rollback();
            m_options.log(std::string("[Backend] fault: ") + e.what());
            return Error(500, "server fault");
        }
    }
}

void Backend::Migrate()
{
    // Brings the database from its stored version to the number of entries in Migrations. The
    // statements and the new version number are in one transaction, so a failure on the way leaves
    // neither behind. The connection comes straight from the database and joins the pool at the
    // end.
    auto db = m_database->Connect();
    for (int attempt = 0;; ++attempt) {
        try {
            db->Begin();
            // Two servers that start together on one database take turns here. The version is read
            // after the lock, so the second one sees the work of the first and has nothing left to
            // do.
            db->LockSchema();
            db->Execute("CREATE TABLE IF NOT EXISTS schema_version (version BIGINT NOT NULL)");
            Rows rows = db->Query("SELECT version FROM schema_version");
            // A new database has no row yet. It counts as version 0, and the row is inserted so
            // that the UPDATE below has something to change.
            std::int64_t version = rows.Empty() ? 0 : AsInt(rows[0][0]);
            if (rows.Empty()) db->Execute("INSERT INTO schema_version (version) VALUES (0)");
            const auto& steps = Migrations();
            // Refuses to run on a database that a later server has already changed, as there are
            // no steps back.
            if (version > static_cast<std::int64_t>(steps.size()))
                throw DatabaseError("the database's schema (version " + std::to_string(version) + ") is newer than this server's (" +
                                    std::to_string(steps.size()) + ")");
            // With a stored version of 1 and three entries, entries 1 and 2 run and 3 is stored.
            for (; version < static_cast<std::int64_t>(steps.size()); ++version)
                for (const char* sql : steps[static_cast<std::size_t>(version)]) db->Execute(sql);
            db->Execute("UPDATE schema_version SET version = ?", {version});
            db->Commit();
            break;
        } catch (const DatabaseError& e) {
            // Only a busy database is tried again, up to ten attempts in all. Other errors, among
            // them the newer schema above, go on to whoever constructs the backend.
            db->Rollback();
            if (!e.Busy() || attempt > 8) throw;
        }
    }
    Release(std::move(db));
}

Backend::Reply Backend::Handle(std::string_view method, std::string_view path, std::string_view authorization, std::string_view body)
{
    Refusal refusal;
    // A GET is decoded as if it had no body, so whatever it carries cannot cause a refusal. The
    // decoded value lives until Handle returns, which the routes rely on: they keep references
    // into it while their transactions run.
    std::optional<Json> decoded = DecodeBody(method == "GET" ? std::string_view() : body, refusal);
    if (!decoded) return Error(refusal.status, refusal.reason);
    const Json& json = *decoded;
    auto need = [&](std::string_view m) { return method == m; };
    if (path.starts_with("/functions/")) {
        if (!need("POST")) return Error(405, "use POST");
        // 11 is the length of "/functions/"; the rest of the path is the function's name.
        return BackendRoutes::Function(*this, path.substr(11), authorization, json);
    }
    if (path == "/login") return need("POST") ? BackendRoutes::Login(*this, json) : Error(405, "use POST");
    if (path == "/logout") return need("POST") ? BackendRoutes::Logout(*this, authorization) : Error(405, "use POST");
    if (path == "/users/me") {
        if (need("GET")) return BackendRoutes::User(*this, authorization, nullptr);
        if (need("POST")) return BackendRoutes::User(*this, authorization, &json);
        return Error(405, "use GET or POST");
    }
    if (path == "/installations") return need("POST") ? BackendRoutes::Installation(*this, authorization, json) : Error(405, "use POST");
    if (path == "/query") return need("POST") ? BackendRoutes::Query(*this, json) : Error(405, "use POST");
    if (path.starts_with("/social/")) return BackendRoutes::Social(*this, method, path, authorization, json);
    // Reports the version this server was built with, without asking the database, so it answers
    // even when the storage is down.
    if (path == "/health") return Answer(200, Json{{"ok", true}, {"schema", SchemaVersion()}});
    return Error(404, "no such route");
}

Backend::Reply BackendRoutes::Function(Backend& b, std::string_view name, std::string_view authorization, const Json& params)
{
    // An unknown name is cut to 64 characters in the reply, so a long path is not echoed in full.
    auto fn = std::find_if(b.m_functions.begin(), b.m_functions.end(), [&](const CloudFunction& f) { return f.name == name; });
    if (fn == b.m_functions.end()) return Error(404, "unknown function \"" + std::string(name.substr(0, 64)) + "\"");
    Refusal refusal;
    // This check runs before any function does, which is why the functions read their required
    // parameters with params["..."] and get<> without testing them again.
    if (!CheckParams(fn->params, params, refusal)) return Error(refusal.status, std::string(name) + ": " + refusal.reason);
    const std::int64_t now = b.Now();
    // A function without a session gets empty user and social ids and a transaction opened as
    // read-only. It must neither use the ids nor write; getServerTime is the one registered here.
    if (!fn->needsSession)
        return b.Transaction([&](Connection& db) {
            Call call{db, "", "", params, now};
            return Answer(200, Ok(fn->run(call)));
        }, false);
    // The session is resolved in the same transaction as the work, so the lock on the user's row
    // holds until commit. Functions that read and then write, such as storeCloudSave and the
    // streak calls, depend on this.
    return b.Transaction([&](Connection& db) {
        std::string reason;
        auto caller = SessionCaller(db, authorization, now, reason);
        if (!caller) return Error(401, reason);
        Call call{db, caller->userId, caller->socialId, params, now};
        return Answer(200, Ok(fn->run(call)));
    });
}

Backend::Reply BackendRoutes::Login(Backend& b, const Json& body)
{
    // Logs a player in by social account: checks the social token, creates the user and profile on
    // the first visit, and issues a game session.
    Refusal refusal;
    if (!CheckParams({Text("socialId", 32), Text("socialToken", 64), Date("expiresAt", false)}, body, refusal))
        return Error(refusal.status, refusal.reason);
    const std::string& socialId = TextParam(body, "socialId");
    const std::int64_t now = b.Now();
    return b.Transaction([&](Connection& db) {
        // The social token must be one the stand-in issued to this very account (never the id alone).
        std::string reason;
        // SocialCaller expects a whole Authorization value, so the scheme is put in front of the
        // token from the body.
        auto owner = SocialCaller(db, "Bearer " + TextParam(body, "socialToken"), now, reason);
        if (!owner) return Error(401, reason);
        if (*owner != socialId) return Error(401, "social token of another account");
        // For a known player the insert does nothing and the fresh id is discarded. The SELECT
        // after it reads the id that is really stored, which also covers two first logins at the
        // same moment: one inserts, and both read the same user.
        db.Execute("INSERT INTO users (object_id, social_id, created_at, last_seen) VALUES (?, ?, ?, ?) ON CONFLICT (social_id) DO NOTHING",
                   {NewObjectId(), socialId, now, now});
        Rows user = db.Query("SELECT object_id FROM users WHERE social_id = ?", {socialId});
        const std::string userId = AsText(user[0][0]);
        const std::string firstName = FirstName(db, socialId);
        // A user has one profile record. It is made at the first login, and later logins only
        // bring the first name up to date; the skill rating is left as it is.
        std::vector<Record> profiles = RecordsOf(db, "FacebookUser", &userId, 1);
        if (profiles.empty()) {
            InsertRecord(db, "FacebookUser", userId, Json{{"facebookId", socialId}, {"parseUser", userId}, {"firstName", firstName}, {"skillRating", 0}}, now);
        } else if (profiles[0].data.value("firstName", "") != firstName) {
            profiles[0].data["firstName"] = firstName;
            UpdateRecord(db, profiles[0], now);
        }
        // Each login adds a session of its own and removes just the expired ones, so signing in on
        // a second device does not sign out the first. The plain token leaves the server in this
        // reply only, as the table gets its hash.
        const std::string token = RandomHex(32);
        db.Execute("DELETE FROM sessions WHERE user_id = ? AND expires_at <= ?", {userId, now});
        db.Execute("INSERT INTO sessions (token_hash, user_id, expires_at) VALUES (?, ?, ?)",
                   {Sha256Hex(token), userId, now + b.m_options.sessionLifetimeMs});
        return Answer(200, Json{{"sessionToken", token}, {"objectId", userId}, {"facebookId", socialId},
                                {"expiresAt", FormatIsoDate(now + b.m_options.sessionLifetimeMs)}});
    });
}

Backend::Reply BackendRoutes::Logout(Backend& b, std::string_view authorization)
{
    const std::string token = Bearer(authorization);
    if (token.empty()) return Error(401, "not signed in");
    return b.Transaction([&](Connection& db) {
        // The count of deleted rows shows whether the session existed, so a second logout with the
        // same token gets 401. Expiry is not looked at: an expired session can still be removed.
        const std::int64_t n = db.Execute("DELETE FROM sessions WHERE token_hash = ?", {Sha256Hex(token)});
        return n > 0 ? Answer(200, Json{{"ok", true}}) : Error(401, "unknown session");
    });
}

Backend::Reply BackendRoutes::User(Backend& b, std::string_view authorization, const Json* body)
{
    if (body) {
        Refusal refusal;
        if (!CheckParams({Text("facebookId", 32, false), Nullable(Text("azureId", 128, false)), Nullable(Text("azureUsername", 128, false))}, *body, refusal))
            return Error(refusal.status, refusal.reason);
    }
    const std::int64_t now = b.Now();
    return b.Transaction([&](Connection& db) {
        std::string reason;
        auto caller = SessionCaller(db, authorization, now, reason);
        if (!caller) return Error(401, reason);
        if (body) {
            // The client may send the social id it already has, but a different one is refused.
            if (body->contains("facebookId") && TextParam(*body, "facebookId") != caller->socialId)
                return Error(403, "facebookId is the linked social account's");
            // The link is made by "linkAccountToMerrowin"; the game may only drop it.
            for (const char* key : {"azureId", "azureUsername"})
                if (body->contains(key) && !(*body)[key].is_null()) return Error(403, std::string(key) + " is set by linking only");
            // Here the keys that were sent can only be null. Either of them clears both columns,
            // so an id is not left without its name. A body without these keys leaves the link
            // untouched.
            if (body->contains("azureId") || body->contains("azureUsername"))
                db.Execute("UPDATE users SET azure_id = NULL, azure_username = NULL WHERE object_id = ?", {caller->userId});
        }
        Rows rows = db.Query("SELECT azure_id, azure_username FROM users WHERE object_id = ?", {caller->userId});
        Json user{{"objectId", caller->userId}, {"facebookId", caller->socialId}};
        // An account without a link gets explicit nulls, so both keys are present in the reply.
        user["azureId"] = IsNull(rows[0][0]) ? Json() : Json(AsText(rows[0][0]));
        user["azureUsername"] = IsNull(rows[0][1]) ? Json() : Json(AsText(rows[0][1]));
        return Answer(200, user);
    });
}

Backend::Reply BackendRoutes::Installation(Backend& b, std::string_view authorization, const Json& body)
{
    Refusal refusal;
    if (!CheckParams({Guid("installationId"), Text("language", 64)}, body, refusal)) return Error(refusal.status, refusal.reason);
    const std::int64_t now = b.Now();
    return b.Transaction([&](Connection& db) {
        std::string reason;
        auto caller = SessionCaller(db, authorization, now, reason);
        if (!caller) return Error(401, reason);
        const std::string& id = TextParam(body, "installationId");
        // An installation moves to whoever signs in on it once its last user has deregistered
        // from it (logging out does); while that user's device rows remain it stays theirs.
        Rows owner = db.Query("SELECT user_id FROM installations WHERE installation_id = ?", {id});
        // The second query runs only for an installation of another user. If player A registered a
        // device on it and has not deregistered, player B gets 403; once A's device rows for it
        // are gone, the upsert below gives it to B. An unknown installation goes straight to the
        // insert.
        if (!owner.Empty() && AsText(owner[0][0]) != caller->userId &&
            !db.Query("SELECT 1 FROM devices WHERE user_id = ? AND installation_id = ?", {owner[0][0], id}).Empty())
            return Error(403, "the installation of another user");
        db.Execute("INSERT INTO installations (installation_id, user_id, language, updated_at) VALUES (?, ?, ?, ?)"
                   " ON CONFLICT (installation_id) DO UPDATE SET user_id = excluded.user_id, language = excluded.language,"
                   " updated_at = excluded.updated_at",
                   {id, caller->userId, TextParam(body, "language"), now});
        return Answer(200, Json{{"installationId", id}, {"language", TextParam(body, "language")}});
    });
}

Backend::Reply BackendRoutes::Query(Backend& b, const Json& body)
{
    // Reads records of a public class without a session. The class, the fields, each key, operator
    // and value type are checked before the transaction opens, and the filter then runs in memory,
    // so nothing from the query text gets into the SQL.
    auto className = body.find("className");
    if (className == body.end() || !className->is_string()) return Error(400, "className must be a text");
    const RecordClass* cls = b.FindClass(className->get_ref<const std::string&>());
    if (!cls) return Error(404, "unknown class");
    if (!cls->publicQuery) return Error(403, "class " + cls->name + " is not public");
    for (auto it = body.begin(); it != body.end(); ++it)
        if (it.key() != "className" && it.key() != "where" && it.key() != "limit") return Error(400, "unknown query field \"" + it.key().substr(0, 64) + "\"");
    std::int64_t limit = 100;
    if (auto l = body.find("limit"); l != body.end()) {
        if (!l->is_number_integer() || l->get<std::int64_t>() < 1 || l->get<std::int64_t>() > 1000) return Error(400, "limit must be 1..1000");
        limit = l->get<std::int64_t>();
    }
    struct Constraint {
        std::string key, op;
        Json value;
    };
    // All constraints must hold together. {"discountPercentage": {"$gte": 10, "$lt": 50}} becomes
    // two entries, and a record with 50 passes the first and fails the second.
    std::vector<Constraint> constraints;
    if (auto w = body.find("where"); w != body.end()) {
        if (!w->is_object()) return Error(400, "where must be an object");
        for (auto it = w->begin(); it != w->end(); ++it) {
            auto key = std::find_if(cls->keys.begin(), cls->keys.end(), [&](const RecordKey& k) { return k.name == it.key(); });
            if (key == cls->keys.end()) return Error(400, "unknown key \"" + it.key().substr(0, 64) + "\" of " + cls->name);
            // An object holds operators, and any other value means equality. An empty object adds
            // no constraint at all.
            if (it->is_object()) {
                for (auto op = it->begin(); op != it->end(); ++op) {
                    static const char* const ops[] = {"$gt", "$gte", "$lt", "$lte", "$ne", "$eq"};
                    if (std::none_of(std::begin(ops), std::end(ops), [&](const char* o) { return op.key() == o; }))
                        return Error(400, "unknown operator \"" + op.key().substr(0, 16) + "\"");
                    if (!ValueFits(key->type, *op)) return Error(400, "wrong type for " + it.key());
                    constraints.push_back({it.key(), op.key(), *op});
                }
            } else {
                if (!ValueFits(key->type, *it)) return Error(400, "wrong type for " + it.key());
                constraints.push_back({it.key(), "$eq", *it});
            }
        }
    }
    return b.Transaction([&](Connection& db) {
        Json results = Json::array();
        // Records come in creation order, so the limit keeps the oldest matches. It counts matches
        // and not the rows looked at.
        for (const Record& r : RecordsOf(db, cls->name, nullptr)) {
            bool match = true;
            for (const Constraint& c : constraints) {
                // A key missing from the record is compared as null, see Compare.
                auto have = r.data.find(c.key);
                match = match && Compare(have == r.data.end() ? Json() : *have, c.op, c.value);
            }
            if (!match) continue;
            results.push_back(ToJson(r));
            if (static_cast<std::int64_t>(results.size()) >= limit) break;
        }
        return Answer(200, Json{{"results", results}});
    }, false);
}

Backend::Reply BackendRoutes::Social(Backend& b, std::string_view method, std::string_view path, std::string_view authorization, const Json& body)
{
    const std::int64_t now = b.Now();
    const std::int64_t lifetime = b.m_options.socialTokenLifetimeMs;
    if (path == "/social/accounts" && method == "POST") {
        Refusal refusal;
        if (!CheckParams({Text("displayName", 64), Text("picture", 2048, false), Text("password", 256)}, body, refusal))
            return Error(refusal.status, refusal.reason);
        const std::string& name = TextParam(body, "displayName");
        const std::string& picture = TextParam(body, "picture");
        // Catches an empty name and one made of spaces alone, as the search finds nothing in
        // either.
        if (name.find_first_not_of(' ') == std::string::npos) return Error(400, "displayName is empty");
        if (TextParam(body, "password").size() < 8) return Error(400, "password shorter than 8");
        if (!picture.empty() && !picture.starts_with("https://")) return Error(400, "picture must be an https address");
        // Hashed before the transaction opens, so a retry on a busy database does not repeat the
        // work and no transaction is held open meanwhile.
        const std::string secret = HashPassword(TextParam(body, "password"));
        return b.Transaction([&](Connection& db) {
            std::string id;
            // Draws a 15-digit number until one is unused, eight times at most. The id stays empty
            // if all were taken, which gives the 503 below.
            for (int i = 0; i < 8 && id.empty(); ++i) {
                std::string candidate = RandomDigits(15);
                if (db.Query("SELECT 1 FROM social_accounts WHERE social_id = ?", {candidate}).Empty()) id = candidate;
            }
            if (id.empty()) return Error(503, "no free account id");
            db.Execute("INSERT INTO social_accounts (social_id, display_name, picture, secret_hash, created_at) VALUES (?, ?, ?, ?, ?)",
                       {id, name, picture, secret, now});
            return Answer(200, SocialToken(db, id, now, lifetime));
        });
    }
    if (path == "/social/login" && method == "POST") {
        Refusal refusal;
        if (!CheckParams({Text("id", 32), Text("password", 256)}, body, refusal)) return Error(refusal.status, refusal.reason);
        const std::string& id = TextParam(body, "id");
        return b.Transaction([&](Connection& db) {
            Rows rows = db.Query("SELECT secret_hash FROM social_accounts WHERE social_id = ?", {id});
            // The first test guards rows[0] when the id is unknown. Both cases give the same
            // answer, so the reply does not show whether the account exists.
            if (rows.Empty() || !CheckPassword(TextParam(body, "password"), AsText(rows[0][0]))) return Error(401, "wrong id or password");
            return Answer(200, SocialToken(db, id, now, lifetime));
        });
    }
    const bool get = method == "GET";
    // Pictures: the account's own is set with its social token; anyone signed in to the stand-in
    // reads one by id.
    constexpr std::size_t kMaxPictureBase64 = 96 * 1024;
    if (path == "/social/me/picture" && method == "POST") {
        Refusal refusal;
        if (!CheckParams({Text("png", kMaxPictureBase64)}, body, refusal)) return Error(refusal.status, refusal.reason);
        const std::string& png = TextParam(body, "png");
        // Base64 writes three bytes as four characters and pads the end, hence the multiple of
        // four. The limit of 98304 characters holds a picture of up to 73728 bytes.
        if (png.empty() || png.size() % 4 != 0 ||
            png.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=") != std::string::npos)
            return Error(400, "png must be Base64");
        return b.Transaction([&](Connection& db) {
            std::string reason;
            auto me = SocialCaller(db, authorization, now, reason);
            if (!me) return Error(401, reason);
            db.Execute("INSERT INTO social_pictures (social_id, png, updated_at) VALUES (?, ?, ?) ON CONFLICT (social_id) DO UPDATE"
                       " SET png = excluded.png, updated_at = excluded.updated_at",
                       {*me, png, now});
            return Answer(200, Json{{"ok", true}});
        });
    }
    // Must stay ahead of the general "/social/users/" branch, which would take "123/picture" as
    // the account id and refuse it.
    if (path.starts_with("/social/users/") && path.ends_with("/picture") && get) {
        // 14 is the length of "/social/users/" and 8 that of "/picture". For
        // "/social/users/picture" the two overlap and the length wraps around, so substr gives
        // "picture", which the digit check refuses.
        const std::string id(path.substr(14, path.size() - 14 - 8));
        if (!IsDigits(id)) return Error(400, "account ids are digits");
        return b.Transaction([&](Connection& db) {
            std::string reason;
            if (!SocialCaller(db, authorization, now, reason)) return Error(401, reason);
            Rows rows = db.Query("SELECT png FROM social_pictures WHERE social_id = ?", {id});
            return rows.Empty() ? Error(404, "no picture") : Answer(200, Json{{"id", id}, {"png", AsText(rows[0][0])}});
        }, false);
    }
    if ((path == "/social/me" && get) || (path == "/social/friends" && (get || method == "POST")) || (path.starts_with("/social/users/") && get)) {
        if (path == "/social/friends" && !get) {
            Refusal refusal;
            if (!CheckParams({Text("id", 32)}, body, refusal)) return Error(refusal.status, refusal.reason);
        }
        // One transaction serves four requests that all start with the caller's token: the own
        // profile, another's profile, the friend list and adding a friend.
        return b.Transaction([&](Connection& db) {
            std::string reason;
            auto me = SocialCaller(db, authorization, now, reason);
            if (!me) return Error(401, reason);
            auto profile = [&](const std::string& id) -> std::optional<Json> {
                Rows rows = db.Query("SELECT display_name, picture FROM social_accounts WHERE social_id = ?", {id});
                if (rows.Empty()) return std::nullopt;
                const std::string name = AsText(rows[0][0]);
                return Json{{"id", id}, {"name", name}, {"first_name", name.substr(0, name.find(' '))}, {"picture", AsText(rows[0][1])}};
            };
            // The optional is read without a test. That holds because a token is issued only to an
            // account that has its row, and no route deletes accounts.
            if (path == "/social/me") return Answer(200, *profile(*me));
            if (path.starts_with("/social/users/")) {
                const std::string id(path.substr(14));
                if (!IsDigits(id)) return Error(400, "account ids are digits");
                auto p = profile(id);
                return p ? Answer(200, *p) : Error(404, "no such account");
            }
            if (get) {
                // Lists mutual friends only. Unlike FriendUsers it does not join users, so friends
                // who have not yet played the game are included.
                Rows rows = db.Query("SELECT a.friend_id FROM social_friends a JOIN social_friends b ON b.social_id = a.friend_id"
                                     " AND b.friend_id = a.social_id WHERE a.social_id = ? ORDER BY a.friend_id",
                                     {*me});
                Json data = Json::array();
                for (const Row& r : rows.rows) data.push_back(Json{{"id", AsText(r[0])}});
                return Answer(200, Json{{"data", data}});
            }
            const std::string& id = TextParam(body, "id");
            if (!IsDigits(id) || id == *me) return Error(400, "a friend is another account's id");
            if (db.Query("SELECT 1 FROM social_accounts WHERE social_id = ?", {id}).Empty()) return Error(404, "no such account");
            db.Execute("INSERT INTO social_friends (social_id, friend_id) VALUES (?, ?) ON CONFLICT (social_id, friend_id) DO NOTHING", {*me, id});
            // A request stores one direction. When A adds B the answer is false; when B later adds
            // A it is true, and from then on each is in the other's list. Adding the same friend
            // again changes nothing and reports the current state.
            const bool mutual = !db.Query("SELECT 1 FROM social_friends WHERE social_id = ? AND friend_id = ?", {id, *me}).Empty();
            return Answer(200, Json{{"mutual", mutual}});
        });
    }
    // Reached when no branch above matched. The four fixed paths exist, so there the method was
    // wrong and the answer is 405; every other path gets 404.
    return Error(path == "/social/me" || path == "/social/friends" || path == "/social/accounts" || path == "/social/login" ? 405 : 404,
                 "no such social route");
}

void Backend::AddFunction(CloudFunction function)
{
    // A function with a known name is replaced in place, so a built-in one can be overridden.
    // Function keeps an iterator into m_functions while a call runs, and push_back can invalidate
    // it, so add functions before calls are handled.
    for (CloudFunction& f : m_functions)
        if (f.name == function.name) {
            f = std::move(function);
            return;
        }
    m_functions.push_back(std::move(function));
}

// Stores a record without checking its class or keys; Seed does that before it calls this. An
// empty owner makes a record that belongs to nobody.
std::string Backend::PutRecord(const std::string& className, const Json& data, const std::string& owner)
{
    std::string id;
    Reply r = Transaction([&](Connection& db) {
        id = InsertRecord(db, className, owner, data, Now());
        return Reply{200, {}};
    });
    // The id is set inside the work, before the commit, so the status decides whether it names a
    // stored record. An empty result means that nothing was stored.
    return r.status == 200 ? id : std::string();
}

// Deletes the records of every owner in the class. A failure is only logged, as the reply is not
// passed on.
void Backend::ClearRecords(const std::string& className)
{
    Transaction([&](Connection& db) {
        db.Execute("DELETE FROM records WHERE class_name = ?", {className});
        return Reply{200, {}};
    });
}

// Adds a pass phrase that linkAccountToMerrowin accepts. Adding a phrase again replaces its
// account and name, since the hash is the primary key.
void Backend::AddLink(const std::string& passphrase, const std::string& azureId, const std::string& username)
{
    Transaction([&](Connection& db) {
        db.Execute("INSERT INTO links (passphrase_hash, azure_id, username) VALUES (?, ?, ?) ON CONFLICT (passphrase_hash) DO UPDATE"
                   " SET azure_id = excluded.azure_id, username = excluded.username",
                   {Sha256Hex(passphrase), azureId, username});
        return Reply{200, {}};
    });
}

bool Backend::Seed(const Json& seed, std::string& error)
{
    // Loads deployment data. Records are inserted anew on each run, so seeding the same file twice
    // doubles them, while links are replaced by their pass phrase.
    if (!seed.is_object()) {
        error = "the seed must be a JSON object";
        return false;
    }
    if (auto records = seed.find("records"); records != seed.end()) {
        if (!records->is_object()) {
            error = "\"records\" must be an object of class names";
            return false;
        }
        // All records are checked before the first is stored, so a bad key in the last class
        // leaves the database as it was. A key has to be listed for its class and its value must
        // fit the type; a key that is left out is accepted.
        for (auto it = records->begin(); it != records->end(); ++it) {
            const RecordClass* cls = FindClass(it.key());
            if (!cls || !it->is_array()) {
                error = "unknown class or not a list: " + it.key();
                return false;
            }
            for (const Json& r : *it) {
                if (!r.is_object()) {
                    error = "a record of " + it.key() + " is not an object";
                    return false;
                }
                for (auto k = r.begin(); k != r.end(); ++k) {
                    auto key = std::find_if(cls->keys.begin(), cls->keys.end(), [&](const RecordKey& rk) { return rk.name == k.key(); });
                    if (key == cls->keys.end() || !ValueFits(key->type, *k)) {
                        error = "bad key " + k.key() + " of " + it.key();
                        return false;
                    }
                }
            }
        }
        // Each record is stored in a transaction of its own, in file order within a class, and
        // InsertRecord keeps that order for later lists.
        for (auto it = records->begin(); it != records->end(); ++it)
            for (const Json& r : *it) PutRecord(it.key(), r);
    }
    if (auto links = seed.find("links"); links != seed.end() && links->is_array())
        for (const Json& l : *links)
            if (l.is_object() && l.value("passphrase", "") != "")
                AddLink(l.value("passphrase", ""), l.value("azureId", ""), l.value("username", ""));
    return true;
}

void Backend::BuildFunctions()
{
    const Backend* self = this;
    (void)self;
    // Each entry gives a name, the parameters that CheckParams enforces, the code to run and, if
    // false, that no session is needed. The two leaderboard functions have no code yet at this
    // point; the loop at the end of this method supplies it.
    m_functions = {
        {"registerDevice",
         {Text("deviceId", 128), Text("language", 64), Guid("installId"), Nullable(Text("oneSignalPlayerId", 128))},
         [](Call& c) {
             const std::string& installId = TextParam(c.params, "installId");
             // An installation that is not known yet may be registered; only one held by another
             // user is refused.
             Rows owner = c.db.Query("SELECT user_id FROM installations WHERE installation_id = ?", {installId});
             if (!owner.Empty() && AsText(owner[0][0]) != c.userId) Refuse(403, "the installation of another user");
             auto push = c.params.find("oneSignalPlayerId");
             // The key is user, device and installation, so registering again updates the language
             // and push id. A null player id is stored as NULL and clears an earlier one.
             c.db.Execute("INSERT INTO devices (user_id, device_id, installation_id, language, push_id, updated_at) VALUES (?, ?, ?, ?, ?, ?)"
                          " ON CONFLICT (user_id, device_id, installation_id) DO UPDATE SET language = excluded.language,"
                          " push_id = excluded.push_id, updated_at = excluded.updated_at",
                          {c.userId, TextParam(c.params, "deviceId"), installId, TextParam(c.params, "language"),
                           push->is_null() ? Value{} : Value{push->get<std::string>()}, c.now});
             return Json(nullptr);
         }},
        {"deregisterDevice",
         {Text("deviceId", 128), Guid("installationId")},
         [](Call& c) {
             // Only the caller's own rows: another user's registration of the same device stays.
             const std::int64_t n = c.db.Execute("DELETE FROM devices WHERE user_id = ? AND device_id = ? AND installation_id = ?",
                                                 {c.userId, TextParam(c.params, "deviceId"), TextParam(c.params, "installationId")});
             // Zero means there was no such registration, which is not treated as an error, so the
             // call can be repeated.
             return Json{{"removed", n}};
         }},
        {"submitScores",
         {ObjectList("scores", 500, {Number("score", 0, 1e9), Text("track", 64), Text("trackName", 128), Integer("gameMode", 0, 31)}),
          Integer("appVersion", 0, 1e9), TextList("ids", 5000, 32, false), Text("name", 128, false)},
         [](Call& c) {
             // Friends and name come from the server's own records; "ids" and "name" are not trusted.
             // One bad entry refuses the whole call, so the player's rows stay as they were.
             CheckSocialIds(c.params);
             std::size_t index = 0;
             // All entries are checked before any is written. The message names the entry counted
             // from zero, so the first bad one might read "scores"[0].
             for (const Json& s : c.params["scores"]) {
                 const std::string at = "submitScores: \"scores\"[" + std::to_string(index++) + "]: ";
                 if (!IsTrackName(s["track"].get_ref<const std::string&>())) Refuse(400, at + "\"track\" is not a level name");
                 if (!ScoreFits(s["gameMode"].get<std::int64_t>(), s["score"].get<double>()))
                     Refuse(400, at + "\"score\" is out of range for its game mode");
             }
             for (const Json& s : c.params["scores"]) {
                 const std::int64_t mode = s["gameMode"].get<std::int64_t>();
                 // Challenges are timed: the lower time is the better one.
                 const char* better = mode == 4 ? "excluded.score < scores.score" : "excluded.score > scores.score";
                 // Keeps one row per user, track and mode, and the WHERE lets an update through
                 // only when the new score is better. In mode 4 a stored 61.2 is replaced by 59.8
                 // but not by 63; in other modes the higher number wins. An equal score changes
                 // nothing, so updated_at keeps the time the best was first reached. The text
                 // joined to the SQL is one of two constants and no client input.
                 c.db.Execute(std::string("INSERT INTO scores (user_id, track, game_mode, score, track_name, updated_at) VALUES (?, ?, ?, ?, ?, ?)"
                                          " ON CONFLICT (user_id, track, game_mode) DO UPDATE SET score = excluded.score,"
                                          " track_name = excluded.track_name, updated_at = excluded.updated_at WHERE ") + better,
                              {c.userId, s["track"].get<std::string>(), mode, s["score"].get<double>(), s["trackName"].get<std::string>(), c.now});
             }
             return Json(true);
         }},
        {"getFriendsScores", {TextList("ids", 5000, 32, false)}, nullptr},
        {"getTrackScores", {TextList("ids", 5000, 32, false), Text("track", 64), Integer("gameMode", 0, 31)}, nullptr},
        {"getServerTime", {}, [](Call& c) { return Json(FormatIsoDate(c.now)); }, false},
        {"getVelkorYoutubeVideos", {},
         [](Call& c) {
             Json values = Json::array();
             for (const Record& r : RecordsOf(c.db, "YoutubeVideo", nullptr, 50))
                 values.push_back(Json{{"title", r.data.value("title", "")}, {"publishedTime", r.data.value("publishedTime", "")},
                                       {"imageURL", r.data.value("imageURL", "")}, {"actionURL", r.data.value("actionURL", "")}});
             // The feed is returned as JSON text inside the JSON reply, so the client has to parse
             // "result" a second time.
             return Json(Json{{"values", values}}.dump());
         }},
        {"addAnalytics",
         {Nullable(Text("countryCode", 8)), ObjectList("analytics", 1000, {Text("analyticID", 128), Date("date"), Text("type", 64), Integer("count", 0, 1e9)})},
         [](Call& c) {
             // InsertRecord spaces the entries by at least a millisecond, so three entries sent at
             // time t are stored at t, t+1 and t+2, or later if the class already has newer ones.
             // Their order in the request is thus kept.
             for (const Json& a : c.params["analytics"]) InsertRecord(c.db, "AnalyticsEntry", c.userId, a, c.now);
             return Json("ok");
         }},
        {"linkAccountToMerrowin",
         {Text("passphrase", 256), Text("rewards", 16)},
         [](Call& c) {
             const std::string& phrase = TextParam(c.params, "passphrase");
             if (phrase.empty()) Refuse(400, "empty pass phrase");
             // The phrase is looked up by its hash, the form in which AddLink stored it, so case
             // and spaces have to match exactly.
             Rows rows = c.db.Query("SELECT azure_id, username FROM links WHERE passphrase_hash = ?", {Sha256Hex(phrase)});
             if (rows.Empty()) Refuse(404, "unknown pass phrase");
             c.db.Execute("UPDATE users SET azure_id = ?, azure_username = ? WHERE object_id = ?", {rows[0][0], rows[0][1], c.userId});
             return Json{{"azureId", AsText(rows[0][0])}, {"username", AsText(rows[0][1])}};
         }},
        {"getDailyRewardStreak",
         {Text("userId", 32), Nullable(Text("azureId", 128)), Text("streakId", 32, false)},
         [](Call& c) {
             CheckAzureId(c);
             return ToJson(CurrentStreak(c));
         }},
        {"updateDailyRewardStreak",
         {Text("userId", 32), Nullable(Text("azureId", 128)), Text("streakId", 32, false)},
         [](Call& c) {
             CheckAzureId(c);
             // The streak returned is already settled and saved. If it has failed or today is
             // complete, the call just returns it and the mission is not counted.
             Record s = CurrentStreak(c);
             const std::int64_t today = (DayStart(c.now) - DayStart(DateField(s.data, "startedAt"))) / kDayMs;
             // Missions after the day's third count for nothing: the day is already complete.
             if (!s.data.contains("finishedAt") && s.data.value("daysCompleted", 0) <= today) {
                 // The third challenge of a day sets the counter to 3, and CompleteDay puts it
                 // back to 0 and raises daysCompleted. That in turn closes the condition above
                 // until the next day. The update has to come last, as both steps change only the
                 // copy in memory.
                 const int done = s.data.value("completedChallenges", 0) + 1;
                 s.data["completedChallenges"] = done;
                 if (done >= kDailyChallenges) CompleteDay(s, c.now);
                 UpdateRecord(c.db, s, c.now);
             }
             return ToJson(s);
         }},
        {"resetDailyRewardStreak",
         {Text("streakId", 32)},
         [](Call& c) {
             // With `create` false a missing streak gives 404, where the default would make a new
             // one just to delete it. The id must name the current streak, so repeating a reset
             // with the old id is refused and does not throw away the new streak.
             Record s = CurrentStreak(c, false);
             c.db.Execute("DELETE FROM records WHERE object_id = ? AND owner_id = ?", {s.objectId, c.userId});
             Record fresh;
             fresh.className = "DailyRewardStreak";
             fresh.ownerId = c.userId;
             fresh.data = NewStreakData(c.userId, c.now);
             fresh.objectId = InsertRecord(c.db, fresh.className, c.userId, fresh.data, c.now);
             fresh.createdAt = fresh.updatedAt = c.now;
             return ToJson(fresh);
         }},
        {"completeDayForDailyRewardStreak",
         {Text("streakId", 32), Text("userId", 32), Nullable(Text("azureId", 128))},
         [](Call& c) {
             CheckAzureId(c);
             // Works on an existing streak only. On a finished streak, or one whose current day is
             // complete, CompleteDay does nothing and the state is returned unchanged.
             Record s = CurrentStreak(c, false);
             CompleteDay(s, c.now);
             UpdateRecord(c.db, s, c.now);
             return ToJson(s);
         }},
        // The profile's cloud copy, one per account: a write on top of a revision the device has
        // not seen is a conflict, answered with the server's copy.
        {"storeCloudSave",
         {Text("saveData", 900000), Integer("baseRevision", 0, 9e15), Bool("resolve", false)},
         [](Call& c) {
             const std::string& data = TextParam(c.params, "saveData");
             Rows rows = c.db.Query("SELECT revision, data FROM saves WHERE user_id = ?", {c.userId});
             const std::int64_t base = c.params["baseRevision"].get<std::int64_t>();
             const bool resolve = c.params.value("resolve", false);
             if (!rows.Empty()) {
                 const std::int64_t revision = AsInt(rows[0][0]);
                 // A conflict needs three things: the client did not ask to overwrite, its
                 // revision is not the server's, and the data differs. With the server at 5, a
                 // device that last saw 4 gets revision 5 and its data back, and can then send its
                 // choice with "resolve" to store revision 6. Identical data is accepted on an old
                 // revision, so a device that missed the reply can send the same save again.
                 if (!resolve && revision != base && AsText(rows[0][1]) != data)
                     return Json{{"outcome", "conflict"}, {"revision", revision}, {"serverData", AsText(rows[0][1])}};
                 c.db.Execute("UPDATE saves SET revision = ?, data = ?, updated_at = ? WHERE user_id = ?", {revision + 1, data, c.now, c.userId});
                 return Json{{"outcome", "stored"}, {"revision", revision + 1}};
             }
             // The first save starts at revision 1 whatever base was sent. Until then
             // loadCloudSave reports revision 0 with null data, so 0 stands for "nothing stored".
             c.db.Execute("INSERT INTO saves (user_id, revision, data, updated_at) VALUES (?, 1, ?, ?)", {c.userId, data, c.now});
             return Json{{"outcome", "stored"}, {"revision", 1}};
         }},
        // Achievements of the caller's account: progress only ever rises, as on the platforms.
        {"loadAchievements", {},
         [](Call& c) {
             Json out = Json::array();
             for (const Record& r : RecordsOf(c.db, "Achievement", &c.userId, 1000))
                 out.push_back(Json{{"id", r.data.value("achievementId", "")}, {"percent", r.data.value("percent", 0.0)}});
             return Json{{"achievements", out}};
         }},
        {"reportAchievement",
         {Text("achievementId", 128), Number("percent", 0, 100)},
         [](Call& c) {
             const std::string& id = TextParam(c.params, "achievementId");
             if (id.empty()) Refuse(400, "empty achievement id");
             const double percent = c.params["percent"].get<double>();
             // Reads as many records as one account may have. This number and the limit below must
             // stay equal: with more records than are read, an existing achievement could be
             // missed and inserted twice.
             std::vector<Record> mine = RecordsOf(c.db, "Achievement", &c.userId, 1000);
             for (Record& r : mine) {
                 if (r.data.value("achievementId", "") != id) continue;
                 // With 60 stored, a report of 40 answers 60 and writes nothing; a report of 80
                 // stores and answers 80.
                 const double kept = std::max(r.data.value("percent", 0.0), percent);
                 if (kept != r.data.value("percent", 0.0)) {
                     r.data["percent"] = kept;
                     UpdateRecord(c.db, r, c.now);
                 }
                 return Json{{"percent", kept}};
             }
             if (mine.size() >= 1000) Refuse(400, "too many achievements");
             InsertRecord(c.db, "Achievement", c.userId, Json{{"achievementId", id}, {"percent", percent}}, c.now);
             return Json{{"percent", percent}};
         }},
        {"loadCloudSave", {},
         [](Call& c) {
             Rows rows = c.db.Query("SELECT revision, data FROM saves WHERE user_id = ?", {c.userId});
             if (rows.Empty()) return Json{{"revision", 0}, {"saveData", nullptr}};
             return Json{{"revision", AsInt(rows[0][0])}, {"saveData", AsText(rows[0][1])}};
         }},
    };
    // The two leaderboards: the caller's and their friends' best scores (friends from the
    // social stand-in; "ids" can only narrow the set, never widen it).
    auto scores = [](Call& c, const std::string* track, const std::int64_t* mode) {
        // Friends come in order of social id and the caller last; the list is not sorted by score.
        // The caller is added separately because FriendUsers gives only the others.
        std::vector<std::pair<std::string, std::string>> people = FriendUsers(c.db, c.socialId);
        people.emplace_back(c.userId, c.socialId);
        auto ids = c.params.find("ids");
        Json out = Json::array();
        // A list of ids applies to the caller as well: if their own social id is not in it, their
        // scores are left out. Ids that are not friends match nobody here and have no effect.
        for (const auto& [userId, socialId] : people) {
            if (ids != c.params.end() && !ids->empty() &&
                std::none_of(ids->begin(), ids->end(), [&, &sid = socialId](const Json& id) { return id.get_ref<const std::string&>() == sid; }))
                continue;
            // `track` and `mode` are given together or not at all, so testing the first is enough
            // to read both.
            Rows rows = track ? c.db.Query("SELECT track, score, game_mode FROM scores WHERE user_id = ? AND track = ? AND game_mode = ?",
                                           {userId, *track, *mode})
                              : c.db.Query("SELECT track, score, game_mode FROM scores WHERE user_id = ? ORDER BY track, game_mode", {userId});
            for (const Row& r : rows.rows)
                out.push_back(Json{{"facebookId", socialId}, {"track", AsText(r[0])}, {"score", AsReal(r[1])}, {"gameMode", AsInt(r[2])}});
        }
        return out;
    };
    // Each function gets its own copy of the shared code, because the local `scores` is gone when
    // this method returns while the functions are called much later. They are found by name, so
    // renaming an entry in the table needs the same change here.
    for (CloudFunction& f : m_functions) {
        if (f.name == "getFriendsScores")
            f.run = [scores](Call& c) {
                CheckSocialIds(c.params);
                return scores(c, nullptr, nullptr);
            };
        if (f.name == "getTrackScores")
            f.run = [scores](Call& c) {
                CheckSocialIds(c.params);
                // A copy with a local lifetime, whose address is passed on; it lives until the
                // query is done. The name is checked so that a malformed one is refused and does
                // not look like an empty leaderboard.
                const std::string track = TextParam(c.params, "track");
                if (!IsTrackName(track)) Refuse(400, "getTrackScores: \"track\" is not a level name");
                const std::int64_t mode = c.params["gameMode"].get<std::int64_t>();
                return scores(c, &track, &mode);
            };
    }
}

} // namespace Vevozer::Server
