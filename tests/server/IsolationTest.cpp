// Two players who each try to read or change the other's rows through every call that takes an
// id (or a value that names a player).
#include "ServerTestSupport.h"

using namespace ServerTest;

namespace {

SERVER_SUITE(Isolation);

const std::string kAnnInstall = "0f8fad5b-d9cb-469f-a165-70867728950e";
const std::string kBobInstall = "7c9e6679-7425-40de-944b-e07fc1f90ae7";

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
    EXPECT_EQ(Call(bob, "registerDevice", Device(kAnnInstall)).status, 403);
    // His deregistration of her device and installation removes nothing of hers.
    Answer gone = Call(bob, "deregisterDevice", Json{{"deviceId", "ann-device"}, {"installationId", kAnnInstall}});
    EXPECT_EQ(gone.status, 200);
    EXPECT_EQ(gone.body["result"]["removed"], 0);
    auto db = backend->Storage().Connect();
    Rows rows = db->Query("SELECT user_id, language FROM devices");
    ASSERT_EQ(rows.Size(), 1u);
    EXPECT_EQ(AsText(rows[0][0]), ann.userId);
    EXPECT_EQ(AsText(db->Query("SELECT language FROM installations")[0][0]), "English");
    // Once Ann has deregistered (she logged out), the phone's next user may take it over.
    EXPECT_EQ(Call(ann, "deregisterDevice", Json{{"deviceId", "ann-device"}, {"installationId", kAnnInstall}}).body["result"]["removed"], 1);
    EXPECT_EQ(Post("/installations", Json{{"installationId", kAnnInstall}, {"language", "German"}}, bob.Auth()).status, 200);
    EXPECT_EQ(Call(bob, "registerDevice", Device(kAnnInstall, "bob-device")).status, 200);
}

TEST_P(Isolation, ScoresAreReadOnlyByFriendsAndWrittenOnlyByTheirPlayer)
{
    Player ann = MakePlayer("Ann Lee");
    Player bob = MakePlayer("Bob Roe");
    Player cat = MakePlayer("Cat Poe");
    MakeFriends(ann, cat);
    const Json scores = {{"scores", Json::array({Json{{"score", 900.0}, {"track", "Arena1"}, {"trackName", "Arena One"}, {"gameMode", 1}}})},
                         {"appVersion", 17}};
    ASSERT_EQ(Call(ann, "submitScores", scores).status, 200);
    // Bob names Ann in "ids", with or without his own id: she is not his friend, so nothing of hers.
    for (const Json& ids : {Json::array({ann.socialId}), Json::array({ann.socialId, bob.socialId})}) {
        Answer friends = Call(bob, "getFriendsScores", Json{{"ids", ids}});
        ASSERT_EQ(friends.status, 200);
        EXPECT_TRUE(friends.body["result"].empty()) << friends.body.dump();
        Answer track = Call(bob, "getTrackScores", Json{{"ids", ids}, {"track", "Arena1"}, {"gameMode", 1}});
        ASSERT_EQ(track.status, 200);
        EXPECT_TRUE(track.body["result"].empty());
    }
    // A one-sided friend request does not open them either; a mutual friend (Cat) sees them.
    EXPECT_EQ(Send("POST", "/social/friends", bob.SocialAuth(), Json{{"id", ann.socialId}}.dump()).body["mutual"], false);
    EXPECT_TRUE(Call(bob, "getFriendsScores").body["result"].empty());
    Answer seen = Call(cat, "getFriendsScores", Json{{"ids", Json::array({ann.socialId})}});
    ASSERT_EQ(seen.body["result"].size(), 1u);
    EXPECT_EQ(seen.body["result"][0]["facebookId"], ann.socialId);
    // Bob's own submission with Ann's name and ids lands on Bob's row only.
    Json forged = scores;
    forged["scores"][0]["score"] = 5.0;
    forged["ids"] = Json::array({ann.socialId});
    forged["name"] = "Ann";
    ASSERT_EQ(Call(bob, "submitScores", forged).status, 200);
    Answer annsOwn = Call(ann, "getTrackScores", Json{{"track", "Arena1"}, {"gameMode", 1}});
    Json annRow;
    for (const Json& r : annsOwn.body["result"])
        if (r["facebookId"] == ann.socialId) annRow = r;
    EXPECT_EQ(annRow.value("score", 0.0), 900.0);
}

TEST_P(Isolation, StreaksAnswerOnlyTheirOwner)
{
    Player ann = MakePlayer("Ann Lee");
    Player bob = MakePlayer("Bob Roe");
    backend->AddLink("ann-phrase", "azure-ann", "ann_l");
    ASSERT_EQ(Call(ann, "linkAccountToMerrowin", Json{{"passphrase", "ann-phrase"}, {"rewards", "0"}}).status, 200);
    Answer annStreak = Call(ann, "getDailyRewardStreak", Json{{"userId", ann.userId}, {"azureId", "azure-ann"}});
    ASSERT_EQ(annStreak.status, 200);
    const std::string streakId = annStreak.body["result"]["objectId"];
    ASSERT_EQ(Call(ann, "updateDailyRewardStreak", Json{{"userId", ann.userId}, {"azureId", "azure-ann"}}).status, 200);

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
    for (const Case& c : cases) EXPECT_EQ(Call(bob, c.function, c.params).status, c.status) << c.function << " " << c.params.dump();
    Answer after = Call(ann, "getDailyRewardStreak", Json{{"userId", ann.userId}, {"azureId", "azure-ann"}, {"streakId", streakId}});
    ASSERT_EQ(after.status, 200);
    EXPECT_EQ(after.body["result"]["objectId"], streakId);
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
    EXPECT_EQ(Post("/users/me", Json{{"azureId", "azure-ann"}}, bob.Auth()).status, 403);
    ASSERT_EQ(Call(ann, "linkAccountToMerrowin", Json{{"passphrase", "ann-phrase"}, {"rewards", "0"}}).status, 200);
    EXPECT_EQ(Send("GET", "/users/me", bob.Auth(), "").body["azureId"], nullptr);
    EXPECT_EQ(Send("GET", "/users/me", ann.Auth(), "").body["azureId"], "azure-ann");

    ASSERT_EQ(Call(ann, "storeCloudSave", Json{{"saveData", "QUFB"}, {"baseRevision", 0}}).body["result"]["outcome"], "stored");
    Answer bobs = Call(bob, "loadCloudSave");
    EXPECT_EQ(bobs.body["result"]["saveData"], nullptr);
    EXPECT_EQ(Call(bob, "storeCloudSave", Json{{"saveData", "QkJC"}, {"baseRevision", 0}}).body["result"]["revision"], 1);
    EXPECT_EQ(Call(ann, "loadCloudSave").body["result"]["saveData"], "QUFB");
}

} // namespace
