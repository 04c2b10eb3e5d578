// What the cloud functions and queries answer.
#include "ServerTestSupport.h"

using namespace ServerTest;

namespace {

// Drives the cloud functions, the public query route and the social routes, and checks the status
// and JSON body of the answers. The tests make their players with MakePlayer, send requests
// through Call, Post or Send, and read "result" for a function or "results" for a query. Rows that
// no tested call creates are put straight into the backend with PutRecord or AddLink. Later days
// are reached by moving the clock `now`, counted in milliseconds. Within a test the calls build on
// the rows left by earlier ones, so their order matters.
SERVER_SUITE(Functions);

// One entry for the "scores" list of submitScores. The display name is derived from the track, so
// "Arena1" is sent with "Arena1 name".
Json Score(double score, const char* track, int mode)
{
    return Json{{"score", score}, {"track", track}, {"trackName", std::string(track) + " name"}, {"gameMode", mode}};
}

TEST_P(Functions, TheBestScoreIsKeptHigherForFreestyleLowerForChallenges)
{
    // Mode 1 gets 500, 900, 700 and mode 4 gets a tenth of each: 50, 90, 70. The best freestyle
    // score comes second and the best challenge score first, so keeping just the latest submission
    // would fail both checks.
    Player ann = MakePlayer("Ann Lee");
    for (double s : {500.0, 900.0, 700.0})
        ASSERT_EQ(Call(ann, "submitScores", Json{{"scores", Json::array({Score(s, "Arena1", 1), Score(s / 10, "Chal1", 4)})}, {"appVersion", 17}}).status, 200);
    // No "ids" are sent and Ann has no friends, yet her own rows come back.
    Answer all = Call(ann, "getFriendsScores");
    ASSERT_EQ(all.status, 200);
    // Six scores went in, but one row per track and mode remains. The size is asserted first
    // because the loop below would check nothing on an empty list.
    ASSERT_EQ(all.body["result"].size(), 2u) << all.body.dump();
    for (const Json& r : all.body["result"]) {
        EXPECT_EQ(r["facebookId"], ann.socialId);
        // The else pairs with this if because the GoogleTest macros close off their own inner if
        // and else.
        if (r["gameMode"] == 4) EXPECT_EQ(r["score"], 50.0);
        else EXPECT_EQ(r["score"], 900.0);
    }
    Answer track = Call(ann, "getTrackScores", Json{{"track", "Chal1"}, {"gameMode", 4}});
    ASSERT_EQ(track.body["result"].size(), 1u);
    EXPECT_EQ(track.body["result"][0]["track"], "Chal1");
}

TEST_P(Functions, TheStreakEarnsADayAfterThreeMissionsAndFailsAfterAMissedDay)
{
    Player ann = MakePlayer("Ann Lee");
    // Ann has no linked account, so azureId is sent as an explicit null.
    const Json who = {{"userId", ann.userId}, {"azureId", nullptr}};
    Answer fresh = Call(ann, "getDailyRewardStreak", who);
    ASSERT_EQ(fresh.status, 200);
    // A reference into fresh, which is not assigned again, so s["objectId"] stays the first
    // streak's id for the comparisons further down.
    const Json& s = fresh.body["result"];
    EXPECT_EQ(s["className"], "DailyRewardStreak");
    ASSERT_EQ(s["rewards"].size(), 7u);
    // The list is zero based: index 6 is day 7.
    EXPECT_EQ(s["rewards"][6]["reward"]["dayStreak"], 7);
    EXPECT_EQ(s["rewards"][0]["status"], 0);
    // A running streak has no finishedAt key; its presence is what marks the failed one later.
    EXPECT_FALSE(s.contains("finishedAt"));
    Json last;
    for (int mission = 1; mission <= 3; ++mission) {
        last = Call(ann, "updateDailyRewardStreak", who).body["result"];
        // The third mission completes the day and puts the counter back to 0, so the checks for a
        // half-done day no longer hold and the loop leaves before them.
        if (mission == 3) break;
        EXPECT_EQ(last["completedChallenges"], mission);
        EXPECT_EQ(last["rewards"][0]["status"], 0) << "the day is not done after " << mission << " missions";
    }
    EXPECT_EQ(last["rewards"][0]["status"], 1);
    EXPECT_EQ(last["rewards"][1]["status"], 0);
    EXPECT_EQ(last["completedChallenges"], 0);
    // More missions the same day earn nothing more.
    for (int i = 0; i < 3; ++i) last = Call(ann, "updateDailyRewardStreak", who).body["result"];
    // Three extra missions would be enough for a second day if they counted, so status 0 here
    // shows that one calendar day earns one reward day at most.
    EXPECT_EQ(last["rewards"][1]["status"], 0);
    // The next day is done by its own button; the day after is missed.
    now += 86400000;
    // One call completes the day at index 1, with no missions counted towards it.
    last = Call(ann, "completeDayForDailyRewardStreak", Json{{"streakId", s["objectId"]}, {"userId", ann.userId}, {"azureId", nullptr}}).body["result"];
    EXPECT_EQ(last["rewards"][1]["status"], 1);
    // Counting the first day as 1, the last completed day is 2 and the clock now stands on day 4,
    // so day 3 went by with nothing done.
    now += 2 * 86400000LL;
    // A plain read is enough to show the failure: the same streak comes back, now with finishedAt.
    Answer failed = Call(ann, "getDailyRewardStreak", who);
    EXPECT_TRUE(failed.body["result"].contains("finishedAt"));
    EXPECT_EQ(failed.body["result"]["objectId"], s["objectId"]);
    // Past its wrap-up day a new streak starts.
    now += 86400000;
    Answer next = Call(ann, "getDailyRewardStreak", who);
    EXPECT_NE(next.body["result"]["objectId"], s["objectId"]);
    EXPECT_FALSE(next.body["result"].contains("finishedAt"));
    // Reset replaces the current streak with a fresh one.
    Answer reset = Call(ann, "resetDailyRewardStreak", Json{{"streakId", next.body["result"]["objectId"]}});
    ASSERT_EQ(reset.status, 200);
    EXPECT_NE(reset.body["result"]["objectId"], next.body["result"]["objectId"]);
    // The id was replaced by the reset just above, so a second reset with it finds no streak.
    EXPECT_EQ(Call(ann, "resetDailyRewardStreak", Json{{"streakId", next.body["result"]["objectId"]}}).status, 404);
}

TEST_P(Functions, DiscountQueriesArePublicAndFilteredInCreationOrder)
{
    backend->PutRecord("Discount", Json{{"itemId", "Car_A"}, {"discountPercentage", 20}});
    // One millisecond between the records gives each discount its own creation time, so the order
    // expected below is well defined.
    now += 1;
    backend->PutRecord("Discount", Json{{"itemId", "Car_B"}, {"discountPercentage", 0}});
    now += 1;
    backend->PutRecord("Discount", Json{{"itemId", "Car_A"}, {"discountPercentage", 50}});
    backend->PutRecord("DailyRewardStreak", Json{{"userId", "x"}});
    // Sent without any authorization, since this class is open to everyone. Of the percentages 20,
    // 0 and 50, "$gt" 0 drops the middle one.
    Answer a = Post("/query", Json{{"className", "Discount"}, {"where", Json{{"discountPercentage", Json{{"$gt", 0}}}}}});
    ASSERT_EQ(a.status, 200) << a.body.dump();
    ASSERT_EQ(a.body["results"].size(), 2u);
    EXPECT_EQ(a.body["results"][0]["discountPercentage"], 20);
    EXPECT_EQ(a.body["results"][1]["discountPercentage"], 50);
    EXPECT_EQ(a.body["results"][0]["className"], "Discount");
    EXPECT_EQ(Post("/query", Json{{"className", "Discount"}, {"limit", 1}}).body["results"].size(), 1u);
    // The status tells the reasons apart: 403 for a class that exists but is closed to queries,
    // 404 for a class name that is not known, 400 for a bad filter or limit on an open class.
    struct Case {
        const char* what;
        Json body;
        int status;
    } cases[] = {
        {"a class only functions reach", Json{{"className", "DailyRewardStreak"}}, 403},
        {"an unknown class", Json{{"className", "users"}}, 404},
        {"an unknown key", Json{{"className", "Discount"}, {"where", Json{{"owner_id", "x"}}}}, 400},
        {"an unknown operator", Json{{"className", "Discount"}, {"where", Json{{"itemId", Json{{"$where", "1"}}}}}}, 400},
        {"a value of the wrong type", Json{{"className", "Discount"}, {"where", Json{{"discountPercentage", "20"}}}}, 400},
        {"a limit out of range", Json{{"className", "Discount"}, {"limit", 100000}}, 400},
    };
    for (const Case& c : cases) EXPECT_EQ(Post("/query", c.body).status, c.status) << c.what;
    backend->PutRecord("TestDriveDeal", Json{{"carName", "15_Taxi"}, {"levelName", "Level1"}, {"dateOfTestRun", "2026-12-31T00:00:00.000Z"}, {"numberOfRetries", 3}});
    // A bare value in "where" means equality, while an object such as the "$gt" one above names an
    // operator.
    Answer deal = Post("/query", Json{{"className", "TestDriveDeal"}, {"where", Json{{"dateOfTestRun", "2026-12-31T00:00:00.000Z"}}}, {"limit", 1}});
    ASSERT_EQ(deal.body["results"].size(), 1u);
    EXPECT_EQ(deal.body["results"][0]["carName"], "15_Taxi");
}

TEST_P(Functions, TimeVideosAnalyticsAndLinking)
{
    Player ann = MakePlayer("Ann Lee");
    // This test has not moved the clock, so the answer is the suite's starting time.
    EXPECT_EQ(Call(ann, "getServerTime").body["result"], "2026-12-31T12:00:00.000Z");
    Answer none = Call(ann, "getVelkorYoutubeVideos");
    // The result is a string that itself holds JSON, so it has to be parsed a second time before
    // "values" can be read.
    EXPECT_EQ(Json::parse(none.body["result"].get<std::string>())["values"].size(), 0u);
    backend->PutRecord("YoutubeVideo", Json{{"title", "Jump"}, {"publishedTime", "1 day ago"}, {"imageURL", "https://img/1.png"}, {"actionURL", "https://v/1"}});
    Json videos = Json::parse(Call(ann, "getVelkorYoutubeVideos").body["result"].get<std::string>());
    ASSERT_EQ(videos["values"].size(), 1u);
    EXPECT_EQ(videos["values"][0]["imageURL"], "https://img/1.png");

    EXPECT_EQ(Call(ann, "addAnalytics", Json{{"countryCode", nullptr}, {"analytics", Json::array({Json{{"analyticID", "StoreView"}, {"date", "2026-12-31T00:00:00Z"}, {"type", "Car"}, {"count", 3}}})}}).body["result"], "ok");

    // The link is stored as passphrase, azure id and username; the function takes the phrase and
    // answers with the other two.
    backend->AddLink("secret words", "azure-1", "ann_l");
    Answer wrong = Call(ann, "linkAccountToMerrowin", Json{{"passphrase", "other words"}, {"rewards", "0"}});
    EXPECT_EQ(wrong.status, 404);
    Answer linked = Call(ann, "linkAccountToMerrowin", Json{{"passphrase", "secret words"}, {"rewards", "0"}});
    ASSERT_EQ(linked.status, 200);
    EXPECT_EQ(linked.body["result"], (Json{{"azureId", "azure-1"}, {"username", "ann_l"}}));
    // A wrong phrase later leaves the link as it is; the game may drop it.
    EXPECT_EQ(Call(ann, "linkAccountToMerrowin", Json{{"passphrase", "other words"}, {"rewards", "0"}}).status, 404);
    EXPECT_EQ(Send("GET", "/users/me", ann.Auth(), "").body["azureUsername"], "ann_l");
    // An explicit null clears the field, and the answer already shows the user after the change.
    EXPECT_EQ(Post("/users/me", Json{{"azureId", nullptr}, {"azureUsername", nullptr}}, ann.Auth()).body["azureId"], nullptr);
}

TEST_P(Functions, TheCloudSaveDetectsWritesOnTopOfAnUnseenRevision)
{
    Player ann = MakePlayer("Ann Lee");
    // `base` is the revision the device last saw. The "resolve" key is added only when asked for,
    // so the ordinary calls go out without it.
    auto store = [&](const char* data, int base, bool resolve = false) {
        Json p{{"saveData", data}, {"baseRevision", base}};
        if (resolve) p["resolve"] = true;
        return Call(ann, "storeCloudSave", p).body["result"];
    };
    // Base 0 stands for a device that has seen no save yet; the first one stored becomes revision
    // 1.
    EXPECT_EQ(store("AAAA", 0)["revision"], 1);
    EXPECT_EQ(store("BBBB", 1)["revision"], 2);
    Json conflict = store("CCCC", 1); // a second device that saw revision 1 only
    EXPECT_EQ(conflict["outcome"], "conflict");
    // The conflict hands back the server's data, so the device can compare before it decides.
    EXPECT_EQ(conflict["serverData"], "BBBB");
    // Resolving overwrites although the base is still 1. The revision goes from 2 to 3, which
    // shows that the refused write used up no number.
    EXPECT_EQ(store("CCCC", 1, true)["revision"], 3);
    EXPECT_EQ(Call(ann, "loadCloudSave").body["result"], (Json{{"revision", 3}, {"saveData", "CCCC"}}));
}

TEST_P(Functions, AchievementProgressIsTheCallersOwnAndOnlyRises)
{
    Player ann = MakePlayer("Ann Lee");
    Player bob = MakePlayer("Bob Ray");
    auto report = [&](const Player& p, const char* id, double percent) { return Call(p, "reportAchievement", Json{{"achievementId", id}, {"percent", percent}}); };
    EXPECT_EQ(report(ann, "level5", 40).body["result"]["percent"], 40);
    EXPECT_EQ(report(ann, "level5", 25).body["result"]["percent"], 40) << "a lower report keeps the higher progress";
    EXPECT_EQ(report(ann, "level5", 100).body["result"]["percent"], 100);
    // Percentages may be fractions; 33.5 must come back unrounded in the listing below.
    EXPECT_EQ(report(ann, "cars3", 33.5).status, 200);
    EXPECT_EQ(report(bob, "level5", 10).status, 200);
    // 101 and -1 lie just outside the range at either end, while 100 itself was accepted above.
    // The listing afterwards also shows that no refused call left a row or changed one.
    const struct {
        const char* what;
        Json params;
    } refused[] = {
        {"over 100", Json{{"achievementId", "level5"}, {"percent", 101}}},
        {"below 0", Json{{"achievementId", "level5"}, {"percent", -1}}},
        {"no id", Json{{"percent", 5}}},
        {"empty id", Json{{"achievementId", ""}, {"percent", 5}}},
        {"a text percent", Json{{"achievementId", "level5"}, {"percent", "50"}}},
    };
    for (const auto& c : refused) EXPECT_EQ(Call(ann, "reportAchievement", c.params).status, 400) << c.what;
    // The array comparison depends on order: level5 was reported first and comes first, though
    // cars3 sorts before it by name.
    EXPECT_EQ(Call(ann, "loadAchievements").body["result"]["achievements"],
              Json::parse(R"([{"id": "level5", "percent": 100.0}, {"id": "cars3", "percent": 33.5}])"));
    EXPECT_EQ(Call(bob, "loadAchievements").body["result"]["achievements"], Json::parse(R"([{"id": "level5", "percent": 10.0}])"));
    // A Player not made through MakePlayer has no session, hence 401.
    Player nobody;
    EXPECT_EQ(Call(nobody, "loadAchievements").status, 401);
}

TEST_P(Functions, TheSocialStandInKeepsProfilesAndMutualFriends)
{
    Player ann = MakePlayer("Ann Lee");
    Player bob = MakePlayer("Bob Roe");
    Answer me = Send("GET", "/social/me", ann.SocialAuth(), "");
    // The first name is cut from the display name: "Ann Lee" gives "Ann".
    EXPECT_EQ(me.body["first_name"], "Ann");
    EXPECT_EQ(Send("GET", "/social/users/" + bob.socialId, ann.SocialAuth(), "").body["first_name"], "Bob");
    // An id with slashes and dots is refused as malformed with 400, neither looked up as a user
    // nor followed to the login route.
    EXPECT_EQ(Send("GET", "/social/users/1/../../login", ann.SocialAuth(), "").status, 400);
    EXPECT_EQ(Send("GET", "/social/users/" + bob.socialId, "", "").status, 401);
    EXPECT_EQ(Send("GET", "/social/users/" + bob.socialId, ann.Auth(), "").status, 401); // a backend session is no social token
    // Befriending oneself is a bad request, while a well-formed id that belongs to nobody is 404.
    EXPECT_EQ(Send("POST", "/social/friends", ann.SocialAuth(), Json{{"id", ann.socialId}}.dump()).status, 400);
    EXPECT_EQ(Send("POST", "/social/friends", ann.SocialAuth(), Json{{"id", "123"}}.dump()).status, 404);
    EXPECT_TRUE(Send("GET", "/social/friends", ann.SocialAuth(), "").body["data"].empty());
    MakeFriends(ann, bob);
    // The comparison is exact, so a friend entry carries the id and nothing else.
    EXPECT_EQ(Send("GET", "/social/friends", ann.SocialAuth(), "").body["data"], Json::array({Json{{"id", bob.socialId}}}));
    // Each body has a single flaw: a name of only a space, a password of five letters, a picture
    // address that is not https.
    for (const Json& bad : {Json{{"displayName", " "}, {"password", "12345678"}}, Json{{"displayName", "Eve"}, {"password", "short"}},
                            Json{{"displayName", "Eve"}, {"password", "12345678"}, {"picture", "http://plain/pic.png"}}})
        EXPECT_EQ(Post("/social/accounts", bad).status, 400) << bad.dump();
}

} // namespace
