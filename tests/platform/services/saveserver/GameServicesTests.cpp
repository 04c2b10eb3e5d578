/*
 * Tests the sign-in state of the static GameServices by its two routes: SignIn, which answers its
 * callback when the next frame runs, and SetSignedIn, which takes effect at once. Both need an
 * account to be set first. PluginWorld resets this shared state around each test and supplies the
 * frames.
 */
#include <gtest/gtest.h>

#include <vector>

#include "SaveServerTestSupport.h"

using Platform::GameServices;
using SaveServerTest::PluginWorld;

TEST(GameServicesSignIn, AnswersAtTheNextFrameStart)
{
    PluginWorld world;
    GameServices::SetAccount("player-7", "Seven");
    std::vector<bool> answers;
    GameServices::SignIn([&](bool ok) { answers.push_back(ok); });
    GameServices::SignIn([&](bool ok) { answers.push_back(ok); });
    EXPECT_TRUE(GameServices::IsSignInPending());
    EXPECT_FALSE(GameServices::IsSignedIn());
    EXPECT_TRUE(answers.empty());

    world.Frame();
    // Two requests made before the same frame each get their own answer; the second is neither
    // dropped nor merged into the first.
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
    EXPECT_TRUE(GameServices::IsSignedIn());
    EXPECT_FALSE(GameServices::IsSignInPending());
    EXPECT_EQ(GameServices::UserId(), "player-7");
    EXPECT_EQ(GameServices::UserName(), "Seven");
}

TEST(GameServicesSignIn, FailsWithoutAnAccountOrWhenRefused)
{
    struct Case {
        const char* account;
        bool succeeds;
    };
    // The first case lacks an account although sign-in is allowed, and the second has an account
    // but is refused.
    for (const Case c : {Case{"", true}, Case{"player-7", false}}) {
        PluginWorld world;
        GameServices::SetAccount(c.account);
        GameServices::SetSignInSucceeds(c.succeeds);
        int answers = 0;
        // Starts as true so that only a real answer of false can pass the check below.
        bool result = true;
        GameServices::SignIn([&](bool ok) {
            ++answers;
            result = ok;
        });
        world.Frame();
        EXPECT_EQ(answers, 1) << c.account;
        EXPECT_FALSE(result) << c.account;
        EXPECT_FALSE(GameServices::IsSignedIn()) << c.account;
    }
}

TEST(GameServicesSignIn, RaisesEveryChangeAndKeepsTheIdWhenSignedOut)
{
    PluginWorld world;
    std::vector<std::pair<bool, std::string>> changes;
    int key = 0;
    GameServices::SignInChanged().Subscribe(&key, [&](bool signedIn) {
        // The id is read inside the handler, so the recorded pairs also show that it is already up
        // to date when the event is raised.
        changes.emplace_back(signedIn, GameServices::UserId());
    });

    GameServices::SetAccount("a");
    GameServices::SetSignedIn(true);
    GameServices::SetSignedIn(true); // no change, nothing raised
    GameServices::SetAccount("b");   // account switch while signed in
    GameServices::SignOut();
    GameServices::SetAccount("c"); // signed out: nothing to raise

    // Six calls give three events: signing in as "a", switching to "b" while signed in, and
    // signing out, which still reports "b".
    const std::vector<std::pair<bool, std::string>> expected{{true, "a"}, {true, "b"}, {false, "b"}};
    EXPECT_EQ(changes, expected);
    EXPECT_EQ(GameServices::UserId(), "c");
}

TEST(GameServicesSignIn, CannotBeSignedInWithoutAnAccount)
{
    PluginWorld world;
    GameServices::SetSignedIn(true);
    EXPECT_FALSE(GameServices::IsSignedIn());
    GameServices::SetAccount("a");
    GameServices::SetSignedIn(true);
    // Clearing the account while signed in also ends the sign-in.
    GameServices::SetAccount("");
    EXPECT_FALSE(GameServices::IsSignedIn());
}
