/*
 * Drives the static BackgroundSavePlugin through saves, loads and conflicts and checks the replies
 * that a receiver object collects. PluginWorld resets the plugin, and Configure then names the
 * server, the user and the receiving object. Replies are not sent inside the call: they arrive
 * while a frame runs, in the order of the requests, so tests make their calls, run a frame and
 * then read the messages by index. Some tests also look at the server's copy through Server(),
 * which separates what was stored from what was answered.
 */
#include <gtest/gtest.h>

#include "SaveServerTestSupport.h"

#include <optional>

using Platform::BackgroundSavePlugin;
using SaveServerTest::PluginWorld;

namespace {

// Call this after PluginWorld is built, because its constructor resets the plugin. "Receiver" must
// match the name of the object created there.
void ConfigureFor(const std::string& user) { BackgroundSavePlugin::Configure("local", user, "Receiver"); }

} // namespace

TEST(BackgroundSavePluginReplies, OneStoreResultPerSaveAtTheNextFrame)
{
    PluginWorld world;
    ConfigureFor("GPG_1");
    BackgroundSavePlugin::SaveFile("QUJD", "7");
    EXPECT_TRUE(world.recorder->messages.empty());
    world.Frame();
    ASSERT_EQ(world.recorder->messages.size(), 1u);
    const auto& reply = world.recorder->messages[0];
    EXPECT_EQ(reply.method, "StoreResult");
    const auto body = reply.Json();
    EXPECT_EQ(body["status"], "ok");
    EXPECT_EQ(body["requestId"], "7");
    EXPECT_TRUE(BackgroundSavePlugin::WasLastSaveSuccessful());
    EXPECT_EQ(BackgroundSavePlugin::Server().Load("GPG_1")->saveData, "QUJD");

    // A second frame shows that a delivered reply is not sent again.
    world.Frame();
    EXPECT_EQ(world.recorder->messages.size(), 1u);
}

TEST(BackgroundSavePluginReplies, LoadGivesTheServerCopyOrAnErrorWhenThereIsNone)
{
    PluginWorld world;
    ConfigureFor("GPG_1");
    // Nothing is stored yet, so this first load must be answered with an error, although a save
    // follows before the frame runs. Each request is judged by the state at its own turn.
    BackgroundSavePlugin::LoadSave();
    BackgroundSavePlugin::SaveFile("QUJD");
    BackgroundSavePlugin::LoadSave("x");
    world.Frame();
    ASSERT_EQ(world.recorder->messages.size(), 3u);
    EXPECT_EQ(world.recorder->messages[0].method, "RetreiveResult");
    EXPECT_EQ(world.recorder->messages[0].Json()["status"], "error");
    // Without a request id the field is left out of the reply altogether, not sent empty.
    EXPECT_FALSE(world.recorder->messages[0].Json().contains("requestId"));
    EXPECT_EQ(world.recorder->messages[1].method, "StoreResult");
    const auto loaded = world.recorder->messages[2].Json();
    EXPECT_EQ(loaded["status"], "ok");
    EXPECT_EQ(loaded["saveData"], "QUJD");
    EXPECT_EQ(loaded["requestId"], "x");
}

// Each race makes its engine in the same place; a save made while the last one still waited
// for its reply is answered in the new engine all the same.
TEST(BackgroundSavePluginReplies, ANewEngineAtAnEndedOnesAddressGetsItsReplies)
{
    PluginWorld world;
    ConfigureFor("GPG_1");
    // The optional reuses its own storage, so the second engine is built at the address of the
    // first and cannot be told from it by pointer.
    std::optional<Platform::Engine> race;
    std::vector<size_t> received;
    for (int i = 0; i < 2; ++i) {
        race.emplace();
        auto recorder = Platform::SceneObject::Create("Receiver")->AddComponent<SaveServerTest::ReplyRecorder>();
        // With a 10 s delay the first reply is still waiting when its engine ends after one 0.02 s
        // frame. The second save has no delay and must be answered within its single frame, which
        // gives the counts {0, 1}.
        BackgroundSavePlugin::SetReplyDelay(i == 0 ? 10.0 : 0.0);
        BackgroundSavePlugin::SaveFile(i == 0 ? "QUJD" : "RUZH");
        race->RunFrame(0.02f);
        received.push_back(recorder->messages.size());
        race.reset();
    }
    EXPECT_EQ(received, (std::vector<size_t>{0, 1}));
    EXPECT_EQ(BackgroundSavePlugin::Server().Load("GPG_1")->saveData, "RUZH");
}

TEST(BackgroundSavePluginReplies, ComeNoEarlierThanTheDelay)
{
    PluginWorld world;
    ConfigureFor("GPG_1");
    BackgroundSavePlugin::SetReplyDelay(0.5);
    BackgroundSavePlugin::SaveFile("QUJD");
    for (int frame = 0; frame < 5; ++frame)
        world.Frame(0.1f); // 0.5 s of real time at the end of the fifth frame
    // The fifth frame starts with only 0.4 s passed, so the reply is still held back; the sixth
    // starts at 0.5 s and delivers it.
    EXPECT_TRUE(world.recorder->messages.empty());
    EXPECT_EQ(BackgroundSavePlugin::PendingReplies(), 1);
    world.Frame(0.1f);
    EXPECT_EQ(world.recorder->messages.size(), 1u);
    EXPECT_EQ(BackgroundSavePlugin::PendingReplies(), 0);
}

TEST(BackgroundSavePluginFaults, ALostReplyStillStoresARefusalStoresNothing)
{
    PluginWorld world;
    ConfigureFor("GPG_1");
    // Dropping loses only the answer: the save itself still reaches the server, as the check on
    // its copy shows.
    BackgroundSavePlugin::DropNextReplies(1);
    BackgroundSavePlugin::SaveFile("QUJD");
    world.Frame();
    EXPECT_TRUE(world.recorder->messages.empty());
    EXPECT_EQ(BackgroundSavePlugin::Server().Load("GPG_1")->saveData, "QUJD");

    // Only one failure is armed for two saves, so the first is refused and the second is stored
    // and answered normally.
    BackgroundSavePlugin::FailNextReplies(1);
    BackgroundSavePlugin::SaveFile("RUZH");
    BackgroundSavePlugin::SaveFile("SElK");
    world.Frame();
    ASSERT_EQ(world.recorder->messages.size(), 2u);
    EXPECT_EQ(world.recorder->messages[0].Json()["status"], "error");
    EXPECT_EQ(world.recorder->messages[1].Json()["status"], "ok");
    EXPECT_EQ(BackgroundSavePlugin::Server().Load("GPG_1")->saveData, "SElK");
}

TEST(BackgroundSavePluginFaults, RefusesWhatItCannotServe)
{
    struct Case {
        const char* url;
        const char* user;
        const char* save;
    };
    // Each case breaks one thing and keeps the rest valid: text that is not Base64, an empty save,
    // a server address that is not supported, and a missing user.
    for (const Case c : {Case{"local", "GPG_1", "not base64!"}, Case{"local", "GPG_1", ""},
                         Case{"https://elsewhere", "GPG_1", "QUJD"}, Case{"local", "", "QUJD"}}) {
        PluginWorld world;
        BackgroundSavePlugin::Configure(c.url, c.user, "Receiver");
        BackgroundSavePlugin::SaveFile(c.save);
        world.Frame();
        // A refused save is still answered, exactly once, so the caller is not left waiting.
        ASSERT_EQ(world.recorder->messages.size(), 1u) << c.url << " " << c.user << " " << c.save;
        EXPECT_EQ(world.recorder->messages[0].Json()["status"], "error") << c.url << " " << c.user << " " << c.save;
        EXPECT_FALSE(BackgroundSavePlugin::WasLastSaveSuccessful());
    }
}

TEST(BackgroundSavePluginConflicts, TwoDevicesOnOneServer)
{
    PluginWorld world;
    const std::string url = "file:" + world.Root() + "/server";
    const std::string deviceA = world.Root() + "/deviceA";
    const std::string deviceB = world.Root() + "/deviceB";

    // The data folder stands for the device, since that is where the plugin remembers which server
    // copy it last saw. Switching folders therefore switches devices, while both keep using the
    // one server folder named in the address.
    Platform::DataDirectory::Set(deviceA);
    BackgroundSavePlugin::Configure(url, "GPG_1", "Receiver");
    BackgroundSavePlugin::SaveFile("QUFB");
    Platform::DataDirectory::Set(deviceB);
    BackgroundSavePlugin::SaveFile("QkJC"); // B never saw A's copy
    world.Frame();
    ASSERT_EQ(world.recorder->messages.size(), 2u);
    // The conflict reply carries both versions, the refused one and the one the server kept, so
    // that the player's choice can be made from it.
    const auto conflict = world.recorder->messages[1].Json();
    EXPECT_EQ(conflict["status"], "conflict");
    EXPECT_EQ(conflict["conflictMine"], "QkJC");
    EXPECT_EQ(conflict["conflictServer"], "QUFB");
    EXPECT_FALSE(BackgroundSavePlugin::WasLastSaveSuccessful());

    // This runs while the data folder is still B's, so B's version replaces A's on the server. It
    // must come before the switch to A, whose next save then rests on an outdated copy and
    // conflicts.
    BackgroundSavePlugin::ResolveConflict("QkJC");
    Platform::DataDirectory::Set(deviceA);
    BackgroundSavePlugin::SaveFile("QUFBQQ=="); // now A is behind
    world.Frame();
    ASSERT_EQ(world.recorder->messages.size(), 4u);
    EXPECT_EQ(world.recorder->messages[2].Json()["status"], "ok");
    EXPECT_EQ(world.recorder->messages[3].Json()["status"], "conflict");

    // The load has to come before the save: it brings A up to the server's current copy, so the
    // same data that conflicted above is now accepted.
    BackgroundSavePlugin::LoadSave(); // A catches up and may write again
    BackgroundSavePlugin::SaveFile("QUFBQQ==");
    world.Frame();
    ASSERT_EQ(world.recorder->messages.size(), 6u);
    EXPECT_EQ(world.recorder->messages[4].Json()["saveData"], "QkJC");
    EXPECT_EQ(world.recorder->messages[5].Json()["status"], "ok");
}

TEST(BackgroundSavePluginReplies, GoToTheNamedActiveObjectOnly)
{
    PluginWorld world;
    // No object has this name, so the reply has nowhere to go; it must be reported in the log and
    // not handed to "Receiver".
    BackgroundSavePlugin::Configure("local", "GPG_1", "Elsewhere");
    Platform::LogCapture log;
    BackgroundSavePlugin::SaveFile("QUJD");
    world.Frame();
    EXPECT_TRUE(world.recorder->messages.empty());
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, "no active object"));
}
