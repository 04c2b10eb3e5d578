// Login through the social stand-in, sessions, the contract's function table and hostile requests.
#include "ServerTestSupport.h"

#include <algorithm>

using namespace ServerTest;

namespace {

// Runs accounts, logins, sessions and function calls against the fixture's backend, and reads its
// database directly to see what was really written. Signing in takes two steps: a social account
// or social login yields a social token, and /login trades it for the backend session that
// authorizes function calls. Time is the fixture's variable now, so steps that need a live token
// come before a test moves it. The database outlives a backend object, which the migration test
// uses to restart on kept rows. The date functions are checked without a backend.
SERVER_SUITE(Login);

TEST_P(Login, TheSocialTokenMustBeTheAccountsOwnAndUnexpired)
{
    Player ann = MakePlayer("Ann Lee");
    Player bob = MakePlayer("Bob Roe");
    ASSERT_FALSE(ann.session.empty());
    // A missing field is a bad request and gets 400; a token that is present but not accepted gets
    // 401, even when its form is wrong.
    struct Case {
        const char* what;
        Json body;
        int status;
    } cases[] = {
        {"the id alone", Json{{"socialId", ann.socialId}, {"socialToken", std::string(64, 'a')}}, 401},
        {"another account's token", Json{{"socialId", ann.socialId}, {"socialToken", bob.socialToken}}, 401},
        {"no token", Json{{"socialId", ann.socialId}}, 400},
        {"a token of the wrong form", Json{{"socialId", ann.socialId}, {"socialToken", "ann"}}, 401},
    };
    for (const Case& c : cases) EXPECT_EQ(Post("/login", c.body).status, c.status) << c.what;
    // The social token lives a day.
    now += 25LL * 3600 * 1000;
    Answer late = Post("/login", Json{{"socialId", ann.socialId}, {"socialToken", ann.socialToken}});
    EXPECT_EQ(late.status, 401);
    // Unknown and expired tokens both answer 401; only the text shows that this one was recognized
    // and found too old.
    EXPECT_EQ(late.body.value("error", ""), "social token expired");
    // A new social login gives a token that works, and the same backend user.
    Answer social = Post("/social/login", Json{{"id", ann.socialId}, {"password", "password-Ann Lee"}});
    ASSERT_EQ(social.status, 200);
    Answer again = Post("/login", Json{{"socialId", ann.socialId}, {"socialToken", social.body["token"]}});
    ASSERT_EQ(again.status, 200);
    // The same objectId shows that the second login found the existing user instead of creating
    // another.
    EXPECT_EQ(again.body["objectId"], ann.userId);
    EXPECT_EQ(Post("/social/login", Json{{"id", ann.socialId}, {"password", "wrong-password"}}).status, 401);
}

TEST_P(Login, SessionsAreKeptOnlyAsHashesAndEndAtLogoutOrExpiry)
{
    Player ann = MakePlayer("Ann Lee");
    auto db = backend->Storage().Connect();
    for (const char* table : {"sessions", "social_tokens"}) {
        Rows rows = db->Query(std::string("SELECT token_hash FROM ") + table);
        // An empty table would let the loop below pass without comparing anything.
        ASSERT_FALSE(rows.Empty());
        for (const Row& r : rows.rows) {
            // Both tables are checked against both tokens, so neither may hold either one in plain
            // text.
            EXPECT_NE(AsText(r[0]), ann.session);
            EXPECT_NE(AsText(r[0]), ann.socialToken);
        }
    }
    // The genuine session works first, so the 401 answers that follow come from the changed token
    // and not from the function.
    EXPECT_EQ(Call(ann, "loadCloudSave").status, 200);
    // A made-up token and one of the wrong shape.
    Player thief = ann;
    thief.session = RandomHex(32);
    EXPECT_EQ(Call(thief, "loadCloudSave").status, 401);
    thief.session = "' OR 1=1 --";
    EXPECT_EQ(Call(thief, "loadCloudSave").status, 401);

    // One social token may open several sessions. This second one must survive the logout of the
    // first and is then used to reach expiry.
    Player second = ann;
    second.session = Post("/login", Json{{"socialId", ann.socialId}, {"socialToken", ann.socialToken}}).body["sessionToken"];
    EXPECT_EQ(Post("/logout", Json::object(), ann.Auth()).status, 200);
    EXPECT_EQ(Call(ann, "loadCloudSave").status, 401);
    EXPECT_EQ(Call(second, "loadCloudSave").status, 200);
    // The clock answers anyone.
    EXPECT_EQ(Call(ann, "getServerTime").status, 200);
    // The LL matters: 31 * 86400 * 1000 is 2678400000, more than a 32-bit int can hold.
    now += 31LL * 86400 * 1000;
    Answer expired = Call(second, "loadCloudSave");
    EXPECT_EQ(expired.status, 401);
    EXPECT_EQ(expired.body.value("error", ""), "session expired");
}

TEST_P(Login, TokensServeUpToTheEndTheirReplyNamedAndNotAtIt)
{
    Answer account = Post("/social/accounts", Json{{"displayName", "Ann Lee"}, {"password", "password-Ann Lee"}});
    ASSERT_EQ(account.status, 200);
    // The replies are read here directly because the test needs the expiresAt that came with each
    // token.
    Answer login = Post("/login", Json{{"socialId", account.body["id"]}, {"socialToken", account.body["token"]}});
    ASSERT_EQ(login.status, 200);
    const struct {
        const char* what;
        std::string method, path, auth, body, expiresAt;
    } tokens[] = {
        {"the social token", "GET", "/social/me", "Bearer " + account.body.value("token", ""), "", account.body.value("expiresAt", "")},
        {"the session", "POST", "/functions/loadCloudSave", "Bearer " + login.body.value("sessionToken", ""), "{}", login.body.value("expiresAt", "")},
    };
    for (const auto& t : tokens) {
        const auto end = ParseIsoDate(t.expiresAt);
        ASSERT_TRUE(end) << t.what << ": " << t.expiresAt;
        // The lifetime excludes its end: with an end of 1000, the token serves at 999 and is
        // refused at 1000. This also requires the reply to name the end to the exact millisecond.
        now = *end - 1;
        EXPECT_EQ(Send(t.method, t.path, t.auth, t.body).status, 200) << t.what << " a millisecond before its end";
        now = *end;
        EXPECT_EQ(Send(t.method, t.path, t.auth, t.body).status, 401) << t.what << " at its end";
    }
}

// Parameter names are compared as ordered lists, so swapping two of them fails as surely as
// renaming one. Functions that the backend has beyond this list are not looked at.
TEST_P(Login, TheTableHoldsTheGamesFunctionsWithTheirParametersInOrder)
{
    const std::vector<std::pair<std::string, std::vector<std::string>>> contract = {
        {"registerDevice", {"deviceId", "language", "installId", "oneSignalPlayerId"}},
        {"deregisterDevice", {"deviceId", "installationId"}},
        {"submitScores", {"scores", "appVersion", "ids", "name"}},
        {"getFriendsScores", {"ids"}},
        {"getTrackScores", {"ids", "track", "gameMode"}},
        {"getServerTime", {}},
        {"getVelkorYoutubeVideos", {}},
        {"addAnalytics", {"countryCode", "analytics"}},
        {"linkAccountToMerrowin", {"passphrase", "rewards"}},
        {"getDailyRewardStreak", {"userId", "azureId", "streakId"}},
        {"updateDailyRewardStreak", {"userId", "azureId", "streakId"}},
        {"resetDailyRewardStreak", {"streakId"}},
        {"completeDayForDailyRewardStreak", {"streakId", "userId", "azureId"}},
    };
    for (const auto& [name, params] : contract) {
        auto fn = std::find_if(backend->Functions().begin(), backend->Functions().end(), [&](const CloudFunction& f) { return f.name == name; });
        // This stops the test before the code below would dereference the end iterator.
        ASSERT_NE(fn, backend->Functions().end()) << name;
        std::vector<std::string> have;
        for (const ParamSpec& p : fn->params) have.push_back(p.name);
        EXPECT_EQ(have, params) << name;
        // An entry with the right name and parameters but no callable behind it would otherwise
        // pass.
        EXPECT_TRUE(fn->run) << name;
    }
}

TEST_P(Login, HostileRequestsGetAClear4xxAndChangeNothing)
{
    Player ann = MakePlayer("Ann Lee");
    const std::string guid = "0f8fad5b-d9cb-469f-a165-70867728950e";
    // The cases all go out with a valid session, so the status comes from the path or the body and
    // not from authorization. The oversized body is kMaxBodyBytes letters plus 9 characters of
    // JSON around them, which puts it just over the limit. In the case with a bad second score the
    // first one is valid, which gives the empty-table check below something to catch.
    struct Case {
        const char* what;
        std::string path, body;
        int status;
    } cases[] = {
        {"unknown function", "/functions/dropAllTables", "{}", 404},
        {"cut JSON", "/functions/registerDevice", R"({"deviceId": "ab", "lang)", 400},
        {"a list for a body", "/functions/getServerTime", "[1, 2]", 400},
        {"nested too deep", "/functions/getServerTime", std::string(40, '[') + std::string(40, ']'), 400},
        {"nested too deep in a value", "/functions/submitScores", R"({"scores": )" + std::string(20, '[') + std::string(20, ']') + "}", 400},
        {"over 1 MB", "/functions/getServerTime", "{\"x\": \"" + std::string(kMaxBodyBytes, 'x') + "\"}", 413},
        {"invalid UTF-8", "/functions/registerDevice", "{\"deviceId\": \"\xff\xfe\"}", 400},
        {"unknown parameter", "/functions/getServerTime", R"({"admin": true})", 400},
        {"missing parameter", "/functions/deregisterDevice", R"({"deviceId": "ab"})", 400},
        {"text for a GUID", "/functions/deregisterDevice", R"({"deviceId": "ab", "installationId": "x'; DROP TABLE users; --"})", 400},
        {"number for a text", "/functions/registerDevice",
         R"({"deviceId": 5, "language": "en", "installId": ")" + guid + R"(", "oneSignalPlayerId": null})", 400},
        {"fraction for a whole number", "/functions/getTrackScores", R"({"track": "a", "gameMode": 1.5})", 400},
        {"whole number out of range", "/functions/getTrackScores", R"({"track": "a", "gameMode": 99999999999999999999})", 400},
        {"negative score", "/functions/submitScores", R"({"scores": [{"score": -1, "track": "a", "trackName": "A", "gameMode": 1}], "appVersion": 1})", 400},
        {"huge score", "/functions/submitScores", R"({"scores": [{"score": 1e300, "track": "a", "trackName": "A", "gameMode": 1}], "appVersion": 1})", 400},
        {"second score bad", "/functions/submitScores",
         R"({"scores": [{"score": 5, "track": "a", "trackName": "A", "gameMode": 1}, {"score": "5", "track": "a", "trackName": "A", "gameMode": 1}], "appVersion": 1})", 400},
        {"text too long", "/functions/linkAccountToMerrowin", "{\"passphrase\": \"" + std::string(300, 'p') + "\", \"rewards\": \"0\"}", 400},
        {"date of the wrong form", "/functions/addAnalytics", R"({"countryCode": null, "analytics": [{"analyticID": "a", "date": "yesterday", "type": "t", "count": 1}]})", 400},
    };
    for (const Case& c : cases) {
        Answer a = Send("POST", c.path, ann.Auth(), c.body);
        EXPECT_EQ(a.status, c.status) << c.what;
        // A refusal must also carry a reason, not just a status.
        EXPECT_FALSE(a.body.value("error", "").empty()) << c.what;
    }
    // A known path with the wrong method is 405, while an unknown path is 404.
    EXPECT_EQ(Send("GET", "/functions/getServerTime", ann.Auth(), "").status, 405);
    EXPECT_EQ(Send("POST", "/nowhere", ann.Auth(), "{}").status, 404);
    auto db = backend->Storage().Connect();
    // The tables are read directly, so a row left by a refused call shows even if no function
    // would return it.
    EXPECT_TRUE(db->Query("SELECT 1 FROM scores").Empty());
    EXPECT_TRUE(db->Query("SELECT 1 FROM devices").Empty());
    EXPECT_EQ(Call(ann, "getServerTime").status, 200);
}

TEST_P(Login, AFailedCallWritesNothing)
{
    Player ann = MakePlayer("Ann Lee");
    // Both functions take no parameters, so Call needs no body. The 409 expected below also proves
    // that the insert went through, because a failing statement would have left the function
    // before the CallError.
    backend->AddFunction({"writeThenRefuse", {}, [](Vevozer::Server::Call& c) -> Json {
                              c.db.Execute("INSERT INTO links (passphrase_hash, azure_id, username) VALUES ('h', 'a', 'u')");
                              throw CallError{409, "refused after writing"};
                          }});
    // Here the database itself fails: the second statement names a table that does not exist,
    // after the first has already written its row. The caller gets 500 instead of a status chosen
    // by the function.
    backend->AddFunction({"writeThenFail", {}, [](Vevozer::Server::Call& c) -> Json {
                              c.db.Execute("INSERT INTO links (passphrase_hash, azure_id, username) VALUES ('h', 'a', 'u')");
                              c.db.Execute("INSERT INTO no_such_table VALUES (1)");
                              return nullptr;
                          }});
    Answer refused = Call(ann, "writeThenRefuse");
    EXPECT_EQ(refused.status, 409);
    EXPECT_EQ(refused.body.value("error", ""), "refused after writing");
    EXPECT_EQ(Call(ann, "writeThenFail").status, 500);
    // Both functions inserted into links, so one missing rollback is enough to leave a row here.
    EXPECT_TRUE(backend->Storage().Connect()->Query("SELECT 1 FROM links").Empty());
    // The connection the failure ran on is not handed out half-way through a transaction.
    EXPECT_EQ(Call(ann, "getServerTime").status, 200);
}

TEST_P(Login, TheSchemaMigratesOnceAndANewerOneIsRefused)
{
    Player ann = MakePlayer("Ann Lee");
    // The old backend goes first; a plain assignment would build the new one while the old still
    // had the database open.
    backend.reset();
    backend = MakeBackend(); // the same database again: nothing redone, nothing lost
    // The social token from before the restart still logs in to the same user, so both lived in
    // the database and not in the backend object.
    EXPECT_EQ(Post("/login", Json{{"socialId", ann.socialId}, {"socialToken", ann.socialToken}}).body.value("objectId", ""), ann.userId);
    auto db = backend->Storage().Connect();
    Rows version = db->Query("SELECT version FROM schema_version");
    // One row exactly: a restart must not add a second version row.
    ASSERT_EQ(version.Size(), 1u);
    EXPECT_EQ(AsInt(version[0][0]), Backend::SchemaVersion());
    // A database of the first version moves forward at start, keeping its rows.
    ASSERT_GE(Backend::SchemaVersion(), 2);
    // The index is dropped along with the version number, so its presence after the restart can
    // only come from the migration.
    db->Execute("DROP INDEX records_class_created");
    db->Execute("UPDATE schema_version SET version = 1");
    // The test's own connection is released before the backend whose storage it came from.
    db.reset();
    backend.reset();
    backend = MakeBackend();
    db = backend->Storage().Connect();
    EXPECT_EQ(AsInt(db->Query("SELECT version FROM schema_version")[0][0]), Backend::SchemaVersion());
    EXPECT_EQ(Post("/login", Json{{"socialId", ann.socialId}, {"socialToken", ann.socialToken}}).body.value("objectId", ""), ann.userId);
    // Creating the index fails because its name is taken again, which shows that the migration put
    // it back.
    EXPECT_THROW(db->Execute("CREATE INDEX records_class_created ON records (class_name, created_at)"), DatabaseError) << "made again";
    // One above the current version stands for a database written by a newer server.
    db->Execute("UPDATE schema_version SET version = ?", {std::int64_t{Backend::SchemaVersion() + 1}});
    backend.reset();
    std::string error;
    // The refusal must come from constructing the Backend, before it can serve a single request.
    EXPECT_THROW(Backend(Database::Open(address, error)), DatabaseError);
}

TEST(Dates, IsoTextRoundTripsAndRejectsImpossibleDates)
{
    EXPECT_EQ(FormatIsoDate(0), "1970-01-01T00:00:00.000Z");
    // 951782400000 is midnight of 29 February 2000, so one millisecond less must be the last of
    // the 28th and not of some other day.
    EXPECT_EQ(FormatIsoDate(951782400000 - 1), "2000-02-28T23:59:59.999Z");
    // The negative value needs rounding down: -86400001 divided by the 86400000 milliseconds of a
    // day truncates to -1, but the moment is 1969-12-30T23:59:59.999Z, day -2. The value ending in
    // 123 checks that milliseconds survive.
    for (std::int64_t ms : {std::int64_t{0}, std::int64_t{951868800000}, std::int64_t{1798718400123}, std::int64_t{-86400001}})
        EXPECT_EQ(ParseIsoDate(FormatIsoDate(ms)), ms);
    // The fraction may be left out and then counts as zero milliseconds.
    EXPECT_EQ(ParseIsoDate("2026-12-31T12:00:00Z"), 1798718400000);
    // In order: 29 February outside a leap year, month 13, hour 24, no zone, a dot without digits,
    // a space for the T, and an offset instead of Z.
    for (const char* bad : {"2026-02-29T00:00:00Z", "2026-13-01T00:00:00Z", "2026-12-31T24:00:00Z", "2026-12-31T12:00:00", "2026-12-31T12:00:00.Z",
                            "2026-12-31 12:00:00Z", "2026-12-31T12:00:00+01:00"})
        EXPECT_FALSE(ParseIsoDate(bad)) << bad;
    EXPECT_TRUE(ParseIsoDate("2024-02-29T00:00:00Z"));
}

} // namespace
