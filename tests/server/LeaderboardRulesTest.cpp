// What a leaderboard accepts and shows: submissions are checked whole before anything is
// written, friends are the stand-in's mutual relations, and pictures belong to their account.
#include "ServerTestSupport.h"

#include <algorithm>
#include <cmath>

using namespace ServerTest;

namespace {

// The tests send scores, board requests and pictures through the backend and judge the statuses
// and rows that come back. Call sends a cloud function with a player's backend session, while Send
// goes to a path with whatever authorization text it is given. Entry and Submission build the
// request bodies, and ScoreOf picks one number out of a returned board. Order matters within a
// test: scores are stored and friendships made first, because the later expectations count on
// exactly those rows.
SERVER_SUITE(Leaderboard);

Json Entry(double score, const std::string& track, int mode)
{
    // The display name follows the track, so an odd track makes an odd name too: 65 letters of
    // track give a name of 70 characters.
    return Json{{"score", score}, {"track", track}, {"trackName", track + " name"}, {"gameMode", mode}};
}

Json Submission(std::initializer_list<Json> entries)
{
    // Starting from an explicit array keeps a submission without entries a list; a default Json
    // would be sent as null.
    Json scores = Json::array();
    for (const Json& e : entries) scores.push_back(e);
    return Json{{"scores", scores}, {"appVersion", 17}};
}

double ScoreOf(const Json& rows, const std::string& socialId, const std::string& track)
{
    for (const Json& r : rows)
        if (r["facebookId"] == socialId && r["track"] == track) return r["score"].get<double>();
    // No row matched. A stored score cannot be mistaken for this, since negative scores are
    // expected to be refused.
    return -1.0;
}

TEST_P(Leaderboard, ForgedOrOutOfRangeScoresAreRefusedWholeAndTheOwnRowsStay)
{
    Player ann = MakePlayer("Ann Lee");
    // These two rows are the baseline: every later submission must fail and leave 900 and 95 as
    // they are.
    ASSERT_EQ(Call(ann, "submitScores", Submission({Entry(900, "Yard_Freestyle_01", 3), Entry(95, "Yard_Challenge_01", 4)})).status, 200);
    struct Case {
        const char* what;
        Json entry;
    } cases[] = {
        {"a negative score", Entry(-1, "Yard_Freestyle_01", 3)},
        {"points past any race", Entry(2e7, "Yard_Freestyle_01", 3)},
        {"a challenge time of 0", Entry(0, "Yard_Challenge_01", 4)},
        {"a challenge time over an hour", Entry(3601, "Yard_Challenge_01", 4)},
        {"a track with a path", Entry(1000, "../Yard_Freestyle_01", 3)},
        {"a track with a quote", Entry(1000, "Yard' OR '1'='1", 3)},
        {"an empty track", Entry(1000, "", 3)},
        {"a track with a line break", Entry(1000, "Yard\nFreestyle", 3)},
        {"a track too long", Entry(1000, std::string(65, 'a'), 3)},
    };
    for (const Case& c : cases) {
        // A better genuine entry beside the bad one is not kept either: the call is refused whole.
        Answer a = Call(ann, "submitScores", Submission({Entry(5000, "Yard_Freestyle_01", 3), c.entry}));
        EXPECT_EQ(a.status, 400) << c.what;
        // The bad entry is second and the index counts from zero, so the reason must name
        // "scores"[1], not the good entry at 0.
        EXPECT_NE(a.body.value("error", "").find("\"scores\"[1]"), std::string::npos) << c.what << ": " << a.body.dump();
    }
    // A number JSON cannot hold as a finite value.
    Backend::Reply inf = backend->Handle("POST", "/functions/submitScores", ann.Auth(),
                                         R"({"scores":[{"score":1e999,"track":"Yard_Freestyle_01","trackName":"x","gameMode":3}],"appVersion":17})");
    // The body goes in as raw text because a Json double holding infinity would be dumped as null,
    // which is a different wrong input.
    EXPECT_EQ(inf.status, 400) << inf.body;
    EXPECT_EQ(Call(ann, "submitScores", Json{{"scores", Submission({Entry(5000, "Yard_Freestyle_01", 3)})["scores"]}, {"appVersion", 17},
                                             {"ids", Json::array({"12/picture"})}}).status, 400);
    // A player without friends still sees the own rows here, so a kept 5000 from any refused call
    // would show in place of 900.
    Answer own = Call(ann, "getFriendsScores");
    ASSERT_EQ(own.status, 200);
    EXPECT_EQ(ScoreOf(own.body["result"], ann.socialId, "Yard_Freestyle_01"), 900.0);
    EXPECT_EQ(ScoreOf(own.body["result"], ann.socialId, "Yard_Challenge_01"), 95.0);
    EXPECT_EQ(Call(ann, "getTrackScores", Json{{"track", "../x"}, {"gameMode", 3}}).status, 400);
}

TEST_P(Leaderboard, FriendsComeFromTheStandInAndIdsOnlyNarrowThem)
{
    Player ann = MakePlayer("Ann Lee");
    Player bob = MakePlayer("Bob Roe");
    Player cat = MakePlayer("Cat Poe");
    Player eve = MakePlayer("Eve Doe");
    MakeFriends(cat, ann);
    MakeFriends(cat, bob);
    // Everyone gets the same score on the same track, so the boards below can differ only in who
    // is on them.
    for (const Player* p : {&ann, &bob, &cat, &eve})
        ASSERT_EQ(Call(*p, "submitScores", Submission({Entry(100, "Yard_Freestyle_01", 3)})).status, 200);
    auto who = [](const Answer& a) {
        std::vector<std::string> ids;
        for (const Json& r : a.body["result"]) ids.push_back(r["facebookId"]);
        // Sorting makes the order of the rows irrelevant; duplicates stay, so a player listed
        // twice fails the comparison.
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    auto sorted = [](std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    EXPECT_EQ(who(Call(cat, "getFriendsScores")), sorted({ann.socialId, bob.socialId, cat.socialId}));
    // Eve is nobody's friend: naming her widens nothing; naming Ann narrows the board to her.
    EXPECT_EQ(who(Call(cat, "getFriendsScores", Json{{"ids", Json::array({ann.socialId, eve.socialId})}})), sorted({ann.socialId}));
    // A filter that matches no friend gives an empty board; it does not fall back to all friends
    // or to the caller's own row.
    EXPECT_EQ(who(Call(cat, "getTrackScores", Json{{"ids", Json::array({eve.socialId})}, {"track", "Yard_Freestyle_01"}, {"gameMode", 3}})),
              std::vector<std::string>{});
    EXPECT_EQ(Call(cat, "getFriendsScores", Json{{"ids", Json::array({"1 OR 1=1"})}}).status, 400);
    // Ann and Bob are not each other's friends through Cat.
    EXPECT_EQ(who(Call(ann, "getFriendsScores")), sorted({ann.socialId, cat.socialId}));
}

TEST_P(Leaderboard, APictureIsSetByItsAccountAndReadBySignedInPlayers)
{
    Player ann = MakePlayer("Ann Lee");
    Player bob = MakePlayer("Bob Roe");
    const std::string png = "iVBORw0KGgo="; // Base64 text; the game decodes and checks the image
    EXPECT_EQ(Send("GET", "/social/users/" + ann.socialId + "/picture", bob.SocialAuth(), "").status, 404);
    EXPECT_EQ(Send("POST", "/social/me/picture", ann.SocialAuth(), Json{{"png", png}}.dump()).status, 200);
    EXPECT_EQ(Send("POST", "/social/me/picture", ann.Auth(), Json{{"png", png}}.dump()).status, 401) << "a backend session is no social token";
    EXPECT_EQ(Send("POST", "/social/me/picture", ann.SocialAuth(), Json{{"png", "not base64!"}}.dump()).status, 400);
    // 200000 letters A are well-formed Base64 (a multiple of four characters, 150000 bytes
    // decoded), so it is the length that has to be refused.
    EXPECT_EQ(Send("POST", "/social/me/picture", ann.SocialAuth(), Json{{"png", std::string(200000, 'A')}}.dump()).status, 400);
    Answer read = Send("GET", "/social/users/" + ann.socialId + "/picture", bob.SocialAuth(), "");
    ASSERT_EQ(read.status, 200);
    EXPECT_EQ(read.body["png"], png);
    EXPECT_EQ(Send("GET", "/social/users/" + ann.socialId + "/picture", "", "").status, 401);
    // A malformed id is 400, unlike the 404 above for a proper id that has no picture yet.
    EXPECT_EQ(Send("GET", "/social/users/1x/picture", bob.SocialAuth(), "").status, 400);
}

} // namespace
