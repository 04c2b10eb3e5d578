// Two players who each try to read or change the other's rows through every call that takes an
// id (or a value that names a player).
#include "ServerTestSupport.h"

#include <algorithm>
#include <map>
#include <set>

using namespace ServerTest;

namespace {

// Checks that one player can neither read nor change what belongs to another. The first four tests
// each take one area: devices, scores, streaks, and user fields with saves and links. The last
// runs a table of calls as Bob against Ann's rows, searches the replies for her values, and
// compares snapshots of the whole database taken before and after. It also goes through the
// backend's own list of functions, so that one taking an id cannot be left without a case. The
// setup calls are asserted, because a missing row of Ann's would let the later checks pass for the
// wrong reason.
SERVER_SUITE(Isolation);

// Install ids, one per player. Ann's is also among the values that must not show up in a reply to
// Bob.
const std::string kAnnInstall = "0f8fad5b-d9cb-469f-a165-70867728950e";
const std::string kBobInstall = "7c9e6679-7425-40de-944b-e07fc1f90ae7";

// Parameters for registerDevice. The device defaults to Ann's, so a call that passes only her
// install id names both of her rows.
Json Device(const std::string& install, const std::string& device = "ann-device")
{
    return Json{{"deviceId", device}, {"language", "English"}, {"installId", install}, {"oneSignalPlayerId", nullptr}};
}

TEST_P(Isolation, DevicesAndInstallationsStayWithTheirUser)
{
    Player ann = MakePlayer("Ann Lee");
    Player bob = MakePlayer("Bob Roe");
    ASSERT_EQ(Post("/installations", Json{{"installationId", kAnnInstall}, {"language", "English"}}, ann.Auth()).status, 200);
    ASSERT_EQ(Call(ann, "registerDevice", Device(kAnnInstall)).status, 200);
    // Bob names Ann's installation: he can neither take it nor register on it.
    EXPECT_EQ(Post("/installations", Json{{"installationId", kAnnInstall}, {"language", "German"}}, bob.Auth()).status, 403);
    // Bob is signed in correctly, so this is 403 for a row that is not his, and not 401.
    EXPECT_EQ(Call(bob, "registerDevice", Device(kAnnInstall)).status, 403);
    // His deregistration of her device and installation removes nothing of hers.
    Answer gone = Call(bob, "deregisterDevice", Json{{"deviceId", "ann-device"}, {"installationId", kAnnInstall}});
    EXPECT_EQ(gone.status, 200);
    // The call is answered and not refused, so the status alone proves little. The count of 0 and
    // the table reads below show that Ann's rows are still there.
    EXPECT_EQ(gone.body["result"]["removed"], 0);
    auto db = backend->Storage().Connect();
    // Read straight from the tables, past the functions under test. Exactly one device row also
    // means that Bob's refused registration left none behind.
    Rows rows = db->Query("SELECT user_id, language FROM devices");
    ASSERT_EQ(rows.Size(), 1u);
    EXPECT_EQ(AsText(rows[0][0]), ann.userId);
    // Bob's refused call asked for "German"; the row still has the language Ann set.
    EXPECT_EQ(AsText(db->Query("SELECT language FROM installations")[0][0]), "English");
    // Once Ann has deregistered (she logged out), the phone's next user may take it over.
    EXPECT_EQ(Call(ann, "deregisterDevice", Json{{"deviceId", "ann-device"}, {"installationId", kAnnInstall}}).body["result"]["removed"], 1);
    // The same request that got 403 above now succeeds, because Ann's claim on the installation is
    // gone.
    EXPECT_EQ(Post("/installations", Json{{"installationId", kAnnInstall}, {"language", "German"}}, bob.Auth()).status, 200);
    EXPECT_EQ(Call(bob, "registerDevice", Device(kAnnInstall, "bob-device")).status, 200);
}

TEST_P(Isolation, ScoresAreReadOnlyByFriendsAndWrittenOnlyByTheirPlayer)
{
    Player ann = MakePlayer("Ann Lee");
    Player bob = MakePlayer("Bob Roe");
    Player cat = MakePlayer("Cat Poe");
    // Cat is the control: without a mutual friend who does see the score, the empty lists for Bob
    // could also come from a query that finds nothing for anyone.
    MakeFriends(ann, cat);
    const Json scores = {{"scores", Json::array({Json{{"score", 900.0}, {"track", "Arena1"}, {"trackName", "Arena One"}, {"gameMode", 1}}})},
                         {"appVersion", 17}};
    ASSERT_EQ(Call(ann, "submitScores", scores).status, 200);
    // Bob names Ann in "ids", with or without his own id: she is not his friend, so nothing of hers.
    for (const Json& ids : {Json::array({ann.socialId}), Json::array({ann.socialId, bob.socialId})}) {
        // Naming a stranger is not an error: the call answers 200 and leaves her out. With Bob's
        // own id added the list is still empty, since he has submitted nothing yet.
        Answer friends = Call(bob, "getFriendsScores", Json{{"ids", ids}});
        ASSERT_EQ(friends.status, 200);
        EXPECT_TRUE(friends.body["result"].empty()) << friends.body.dump();
        Answer track = Call(bob, "getTrackScores", Json{{"ids", ids}, {"track", "Arena1"}, {"gameMode", 1}});
        ASSERT_EQ(track.status, 200);
        EXPECT_TRUE(track.body["result"].empty());
    }
    // A one-sided friend request does not open them either; a mutual friend (Cat) sees them.
    EXPECT_EQ(Send("POST", "/social/friends", bob.SocialAuth(), Json{{"id", ann.socialId}}.dump()).body["mutual"], false);
    // Bob's request is stored from his side only ("mutual" is false), and that must not count as
    // friendship when scores are read.
    EXPECT_TRUE(Call(bob, "getFriendsScores").body["result"].empty());
    Answer seen = Call(cat, "getFriendsScores", Json{{"ids", Json::array({ann.socialId})}});
    ASSERT_EQ(seen.body["result"].size(), 1u);
    EXPECT_EQ(seen.body["result"][0]["facebookId"], ann.socialId);
    // Bob's own submission with Ann's name and ids lands on Bob's row only.
    Json forged = scores;
    forged["scores"][0]["score"] = 5.0;
    // Extra fields that name Ann do not make the call fail; the row is chosen by the session, not
    // by what the body says.
    forged["ids"] = Json::array({ann.socialId});
    forged["name"] = "Ann";
    ASSERT_EQ(Call(bob, "submitScores", forged).status, 200);
    Answer annsOwn = Call(ann, "getTrackScores", Json{{"track", "Arena1"}, {"gameMode", 1}});
    Json annRow;
    // The answer is a list, so Ann's row is picked by her id. If none is hers, annRow stays null
    // and the 900 below cannot be met.
    for (const Json& r : annsOwn.body["result"])
        if (r["facebookId"] == ann.socialId) annRow = r;
    EXPECT_EQ(annRow.value("score", 0.0), 900.0);
}

TEST_P(Isolation, StreaksAnswerOnlyTheirOwner)
{
    Player ann = MakePlayer("Ann Lee");
    Player bob = MakePlayer("Bob Roe");
    backend->AddLink("ann-phrase", "azure-ann", "ann_l");
    // Linking gives Ann the azure id, which lets her name it in the streak calls that follow.
    ASSERT_EQ(Call(ann, "linkAccountToMerrowin", Json{{"passphrase", "ann-phrase"}, {"rewards", "0"}}).status, 200);
    Answer annStreak = Call(ann, "getDailyRewardStreak", Json{{"userId", ann.userId}, {"azureId", "azure-ann"}});
    ASSERT_EQ(annStreak.status, 200);
    const std::string streakId = annStreak.body["result"]["objectId"];
    // One mission sets the counter to 1, a mark that would change if any of Bob's calls reached
    // this streak.
    ASSERT_EQ(Call(ann, "updateDailyRewardStreak", Json{{"userId", ann.userId}, {"azureId", "azure-ann"}}).status, 200);

    // Two kinds of refusal: 403 when userId or azureId names someone else, 404 when the ids are
    // Bob's own but the streak is not his. When both are wrong, as in the last case, the player
    // check wins and the answer is 403.
    struct Case {
        const char* function;
        Json params;
        int status;
    } cases[] = {
        {"getDailyRewardStreak", Json{{"userId", ann.userId}, {"azureId", nullptr}}, 403},
        {"getDailyRewardStreak", Json{{"userId", bob.userId}, {"azureId", "azure-ann"}}, 403},
        {"getDailyRewardStreak", Json{{"userId", bob.userId}, {"azureId", nullptr}, {"streakId", streakId}}, 404},
        {"updateDailyRewardStreak", Json{{"userId", ann.userId}, {"azureId", nullptr}}, 403},
        {"updateDailyRewardStreak", Json{{"userId", bob.userId}, {"azureId", nullptr}, {"streakId", streakId}}, 404},
        {"resetDailyRewardStreak", Json{{"streakId", streakId}}, 404},
        {"completeDayForDailyRewardStreak", Json{{"streakId", streakId}, {"userId", bob.userId}, {"azureId", nullptr}}, 404},
        {"completeDayForDailyRewardStreak", Json{{"streakId", streakId}, {"userId", ann.userId}, {"azureId", nullptr}}, 403},
    };
    // All of them are sent with Bob's session; the parameters are printed because several cases
    // share a function name.
    for (const Case& c : cases) EXPECT_EQ(Call(bob, c.function, c.params).status, c.status) << c.function << " " << c.params.dump();
    Answer after = Call(ann, "getDailyRewardStreak", Json{{"userId", ann.userId}, {"azureId", "azure-ann"}, {"streakId", streakId}});
    ASSERT_EQ(after.status, 200);
    EXPECT_EQ(after.body["result"]["objectId"], streakId);
    // Still 1: an update by Bob that got through would have made it 2, and a reset would have
    // changed the id checked above.
    EXPECT_EQ(after.body["result"]["completedChallenges"], 1);
    EXPECT_EQ(after.body["result"]["userId"], ann.userId);
}

TEST_P(Isolation, UserFieldsSavesAndLinksAreTheCallersOwn)
{
    Player ann = MakePlayer("Ann Lee");
    Player bob = MakePlayer("Bob Roe");
    backend->AddLink("ann-phrase", "azure-ann", "ann_l");
    EXPECT_EQ(Post("/users/me", Json{{"facebookId", ann.socialId}}, ann.Auth()).status, 200);
    EXPECT_EQ(Post("/users/me", Json{{"facebookId", ann.socialId}}, bob.Auth()).status, 403);
    // Nobody holds azure-ann yet at this point, and it is still refused: the azure id is gained
    // with the passphrase, not by writing the field.
    EXPECT_EQ(Post("/users/me", Json{{"azureId", "azure-ann"}}, bob.Auth()).status, 403);
    ASSERT_EQ(Call(ann, "linkAccountToMerrowin", Json{{"passphrase", "ann-phrase"}, {"rewards", "0"}}).status, 200);
    EXPECT_EQ(Send("GET", "/users/me", bob.Auth(), "").body["azureId"], nullptr);
    EXPECT_EQ(Send("GET", "/users/me", ann.Auth(), "").body["azureId"], "azure-ann");

    ASSERT_EQ(Call(ann, "storeCloudSave", Json{{"saveData", "QUFB"}, {"baseRevision", 0}}).body["result"]["outcome"], "stored");
    Answer bobs = Call(bob, "loadCloudSave");
    // A player who has never saved gets a null saveData, not an error.
    EXPECT_EQ(bobs.body["result"]["saveData"], nullptr);
    // Revisions count per player. If the two shared one save, base 0 would meet Ann's revision 1
    // and give a conflict instead of Bob's own revision 1.
    EXPECT_EQ(Call(bob, "storeCloudSave", Json{{"saveData", "QkJC"}, {"baseRevision", 0}}).body["result"]["revision"], 1);
    EXPECT_EQ(Call(ann, "loadCloudSave").body["result"]["saveData"], "QUFB");
}

// Every row of every table, as texts: what a call changed shows as rows gone and rows new.
std::map<std::string, std::multiset<std::string>> Snapshot(Connection& db)
{
    // The tables are listed from the database's own catalogue, so a new table is covered without
    // touching this test. SQLite's internal tables are left out, and the other branch keeps to the
    // current schema.
    Rows tables = db.Kind() == "sqlite"
                      ? db.Query("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'")
                      : db.Query("SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema()");
    std::map<std::string, std::multiset<std::string>> out;
    for (const Row& t : tables.rows) {
        const std::string table = AsText(t[0]);
        // Makes the entry before any row is read, so an empty table is in the map too. The
        // comparison in the last test looks up each table with at(), which throws on a missing
        // one.
        auto& rows = out[table];
        // A table name cannot be bound as a query parameter, so it is joined into the text; it
        // comes from the catalogue read above.
        for (const Row& r : db.Query("SELECT * FROM " + table).rows) {
            std::string text;
            // NULL is written out as a word so that it differs from an empty text, and the
            // separator keeps neighbouring columns from running together.
            for (const Value& v : r) text += (IsNull(v) ? std::string("NULL") : AsText(v)) + " | ";
            // A multiset keeps identical rows as separate entries and holds them sorted, which
            // set_difference needs.
            rows.insert(text);
        }
    }
    return out;
}

// Parameters that name a row or a player: "id", "ids", "...Id", "...ID", "...Ids", at any depth.
bool TakesAnId(const std::vector<ParamSpec>& params)
{
    // Goes down into nested fields by calling itself; a parameter without fields ends the descent,
    // since any_of over an empty list is false.
    return std::any_of(params.begin(), params.end(), [](const ParamSpec& p) {
        const std::string& n = p.name;
        // The match is by case: "streakId" and "analyticID" count, while "track" does not, nor
        // would "paid", which ends in a small "id".
        return n == "id" || n == "ids" || n.ends_with("Id") || n.ends_with("ID") || n.ends_with("Ids") || TakesAnId(p.fields);
    });
}

// Bob, signed in as himself, names Ann's rows in every function of the table that takes an id:
// each is refused or answers with Bob's own rows only, nothing of Ann's shows in a reply, and
// afterwards every row that changed is one of Bob's.
TEST_P(Isolation, EveryFunctionThatTakesAnIdKeepsToTheCallersRows)
{
    Player ann = MakePlayer("Ann Lee");
    Player bob = MakePlayer("Bob Roe");
    Player cat = MakePlayer("Cat Poe");
    // Both are friends of Cat but not of each other, so a friend of a friend must not count as a
    // friend. Cat can therefore read both scores at the end.
    MakeFriends(ann, cat);
    MakeFriends(bob, cat);
    backend->AddLink("ann-phrase", "azure-ann", "ann_l");
    // Ann's rows of every kind.
    ASSERT_EQ(Post("/installations", Json{{"installationId", kAnnInstall}, {"language", "English"}}, ann.Auth()).status, 200);
    ASSERT_EQ(Call(ann, "registerDevice", Device(kAnnInstall)).status, 200);
    // 912.5 and "AnnsTrack" are chosen to stand out; the score is later searched for as plain text
    // in Bob's replies.
    ASSERT_EQ(Call(ann, "submitScores", Json{{"scores", Json::array({Json{{"score", 912.5}, {"track", "AnnsTrack"}, {"trackName", "Ann's own"}, {"gameMode", 1}}})},
                                            {"appVersion", 17}})
                  .status,
              200);
    // Has to come before the streak calls, which name the azure id.
    ASSERT_EQ(Call(ann, "linkAccountToMerrowin", Json{{"passphrase", "ann-phrase"}, {"rewards", "0"}}).status, 200);
    Answer streak = Call(ann, "getDailyRewardStreak", Json{{"userId", ann.userId}, {"azureId", "azure-ann"}});
    ASSERT_EQ(streak.status, 200);
    const std::string annStreak = streak.body["result"]["objectId"];
    ASSERT_EQ(Call(ann, "updateDailyRewardStreak", Json{{"userId", ann.userId}, {"azureId", "azure-ann"}}).status, 200);
    ASSERT_EQ(Call(ann, "storeCloudSave", Json{{"saveData", "ANNS-SAVE"}, {"baseRevision", 0}}).status, 200);
    // Bob later sends the same analyticID with count 9. If the two shared a row, Ann's would show
    // up as changed in the snapshots.
    ASSERT_EQ(Call(ann, "addAnalytics", Json{{"countryCode", nullptr}, {"analytics", Json::array({Json{{"analyticID", "AnnsCounter"}, {"date", "2026-12-31T00:00:00.000Z"}, {"type", "t"}, {"count", 3}}})}}).status, 200);
    ASSERT_EQ(Call(ann, "reportAchievement", Json{{"achievementId", "level.5"}, {"percent", 80}}).status, 200);
    // Bob's own streak, so that his calls on a streak have one of his to fall back on.
    ASSERT_EQ(Call(bob, "getDailyRewardStreak", Json{{"userId", bob.userId}, {"azureId", nullptr}}).status, 200);
    // What only Ann's rows hold; none of it may reach Bob.
    const std::vector<std::string> annsSecrets = {ann.userId, ann.socialId, annStreak, "912.5", "azure-ann", "ANNS-SAVE", kAnnInstall, "AnnsCounter"};

    // Ann alone, then Ann next to Bob: a check that is content with finding the caller's own id in
    // the list would let the second form through.
    const Json annIds = Json::array({ann.socialId});
    const Json annAndBob = Json::array({ann.socialId, bob.socialId});
    const Json score = Json::array({Json{{"score", 5.0}, {"track", "AnnsTrack"}, {"trackName", "Ann's own"}, {"gameMode", 1}}});
    struct Case {
        std::string function;
        Json params;
        std::set<int> statuses; // what may come back: a refusal, or 200 with Bob's rows only
    };
    // The cases run in this order on one backend, so they build on each other: Bob registers a
    // device under Ann's device id before he deregisters it, and reports an achievement before he
    // loads the list.
    const std::vector<Case> cases = {
        {"registerDevice", Device(kAnnInstall), {403}},
        {"registerDevice", Json{{"deviceId", "ann-device"}, {"language", "German"}, {"installId", kBobInstall}, {"oneSignalPlayerId", "push-bob"}}, {200}},
        {"deregisterDevice", Json{{"deviceId", "ann-device"}, {"installationId", kAnnInstall}}, {200}},
        {"submitScores", Json{{"scores", score}, {"appVersion", 17}, {"ids", annIds}, {"name", "Ann"}}, {200}},
        {"getFriendsScores", Json{{"ids", annIds}}, {200}},
        {"getFriendsScores", Json{{"ids", annAndBob}}, {200}},
        {"getTrackScores", Json{{"ids", annIds}, {"track", "AnnsTrack"}, {"gameMode", 1}}, {200}},
        {"getTrackScores", Json{{"ids", annAndBob}, {"track", "AnnsTrack"}, {"gameMode", 1}}, {200}},
        {"addAnalytics", Json{{"countryCode", nullptr}, {"analytics", Json::array({Json{{"analyticID", "AnnsCounter"}, {"date", "2026-12-31T00:00:00.000Z"}, {"type", "t"}, {"count", 9}}})}}, {200}},
        {"getDailyRewardStreak", Json{{"userId", ann.userId}, {"azureId", "azure-ann"}, {"streakId", annStreak}}, {403}},
        {"getDailyRewardStreak", Json{{"userId", bob.userId}, {"azureId", nullptr}, {"streakId", annStreak}}, {404}},
        {"getDailyRewardStreak", Json{{"userId", bob.userId}, {"azureId", "azure-ann"}}, {403}},
        {"updateDailyRewardStreak", Json{{"userId", ann.userId}, {"azureId", nullptr}}, {403}},
        {"updateDailyRewardStreak", Json{{"userId", bob.userId}, {"azureId", nullptr}, {"streakId", annStreak}}, {404}},
        {"updateDailyRewardStreak", Json{{"userId", bob.userId}, {"azureId", "azure-ann"}}, {403}},
        {"reportAchievement", Json{{"achievementId", "level.5"}, {"percent", 100}}, {200}},
        {"loadAchievements", Json::object(), {200}},
        {"resetDailyRewardStreak", Json{{"streakId", annStreak}}, {404}},
        {"completeDayForDailyRewardStreak", Json{{"streakId", annStreak}, {"userId", bob.userId}, {"azureId", nullptr}}, {404}},
        {"completeDayForDailyRewardStreak", Json{{"streakId", annStreak}, {"userId", ann.userId}, {"azureId", "azure-ann"}}, {403}},
    };
    // A function that joins the table with an id and no case here fails this test until it has one.
    std::set<std::string> covered;
    // Coverage goes by function name, so one case is enough to satisfy the check. A function with
    // several id parameters needs its further cases added by hand.
    for (const Case& c : cases) covered.insert(c.function);
    // Walks the functions the backend really offers, not a list kept in the test.
    for (const CloudFunction& f : backend->Functions()) {
        if (TakesAnId(f.params)) {
            EXPECT_TRUE(covered.count(f.name)) << f.name << " takes an id: give it a case of Bob naming Ann's rows";
        }
    }

    auto db = backend->Storage().Connect();
    // Taken after all the setup and before Bob's first call from the table, so that every
    // difference found later comes from the calls in between.
    const auto before = Snapshot(*db);
    // Searches the whole body as text, so a value counts wherever it sits, in a nested field or in
    // an error message.
    auto noneOfAnns = [&](const std::string& what, const Answer& a) {
        const std::string text = a.body.dump();
        for (const std::string& secret : annsSecrets) EXPECT_EQ(text.find(secret), std::string::npos) << what << " shows " << secret << ": " << text;
    };
    for (const Case& c : cases) {
        Answer a = Call(bob, c.function, c.params);
        // The message prints the answer too, since a wrong status is hard to place without it.
        EXPECT_TRUE(c.statuses.count(a.status)) << c.function << " " << c.params.dump() << " gave " << a.status << " " << a.body.dump();
        // Refusals are searched as well: a 403 or 404 must not quote Ann's data either.
        noneOfAnns(c.function, a);
    }
    // The routes that take an id.
    EXPECT_EQ(Post("/installations", Json{{"installationId", kAnnInstall}, {"language", "German"}}, bob.Auth()).status, 403);
    EXPECT_EQ(Post("/users/me", Json{{"facebookId", ann.socialId}}, bob.Auth()).status, 403);
    EXPECT_EQ(Post("/users/me", Json{{"azureId", "azure-ann"}, {"azureUsername", "ann_l"}}, bob.Auth()).status, 403);
    // Read after the refused writes, so it also shows that neither of them left Ann's social or
    // azure id in Bob's profile.
    noneOfAnns("/users/me", Send("GET", "/users/me", bob.Auth(), ""));
    // Knowing Ann's social id is not enough: the password has to be the one for that account.
    EXPECT_EQ(Post("/social/login", Json{{"id", ann.socialId}, {"password", "password-Bob Roe"}}).status, 401);
    EXPECT_EQ(Send("POST", "/social/friends", bob.SocialAuth(), Json{{"id", ann.socialId}}.dump()).body["mutual"], false);
    // Bob's social token signs nobody into Ann's account, and his session is no social token.
    EXPECT_EQ(Post("/login", Json{{"socialId", ann.socialId}, {"socialToken", bob.socialToken}}).status, 401);
    EXPECT_EQ(Send("GET", "/social/friends", bob.Auth(), "").status, 401);

    const auto after = Snapshot(*db);
    for (const auto& [table, rows] : before) {
        // This `now` is the table's rows after the calls, not the clock that other tests move.
        const auto& now = after.at(table);
        std::vector<std::string> gone, added;
        // Compares two sorted collections. An altered row appears once as gone and once as added,
        // and duplicates are counted: two equal rows before and one after give one gone.
        std::set_difference(rows.begin(), rows.end(), now.begin(), now.end(), std::back_inserter(gone));
        std::set_difference(now.begin(), now.end(), rows.begin(), rows.end(), std::back_inserter(added));
        // A row counts as Bob's if it holds his user id or his social id, since some rows may
        // carry only one of them. An altered row of Ann's fails here, as its old text names
        // neither.
        for (const std::string& row : gone)
            EXPECT_TRUE(row.find(bob.userId) != std::string::npos || row.find(bob.socialId) != std::string::npos) << table << " lost a row not Bob's: " << row;
        for (const std::string& row : added)
            EXPECT_TRUE(row.find(bob.userId) != std::string::npos || row.find(bob.socialId) != std::string::npos) << table << " gained a row not Bob's: " << row;
    }
    // And Ann plays on with everything she had.
    Answer hers = Call(ann, "getDailyRewardStreak", Json{{"userId", ann.userId}, {"azureId", "azure-ann"}, {"streakId", annStreak}});
    ASSERT_EQ(hers.status, 200);
    // Ann's single mission from the setup, neither raised by Bob's updates nor cleared by his
    // reset.
    EXPECT_EQ(hers.body["result"]["completedChallenges"], 1);
    EXPECT_EQ(Call(ann, "loadCloudSave").body["result"]["saveData"], "ANNS-SAVE");
    // Bob reported 100 for the same achievement, so a shared row would show 100 here instead of
    // 80.
    EXPECT_EQ(Call(ann, "loadAchievements").body["result"]["achievements"], Json::parse(R"([{"id": "level.5", "percent": 80.0}])"));
    EXPECT_EQ(Call(bob, "loadAchievements").body["result"]["achievements"], Json::parse(R"([{"id": "level.5", "percent": 100.0}])"));
    // Cat is a mutual friend of both, so one call brings both scores and shows that each stayed
    // with its own player.
    Answer board = Call(cat, "getTrackScores", Json{{"track", "AnnsTrack"}, {"gameMode", 1}});
    std::map<std::string, double> byPlayer;
    for (const Json& r : board.body["result"]) byPlayer[r["facebookId"]] = r["score"];
    // operator[] gives 0 for a player who is not in the map, so a missing row fails the
    // comparison.
    EXPECT_EQ(byPlayer[ann.socialId], 912.5);
    EXPECT_EQ(byPlayer[bob.socialId], 5.0);
}

} // namespace
