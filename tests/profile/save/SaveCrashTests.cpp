#include <gtest/gtest.h>

#include <random>

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "SaveWorld.h"

using SaveTest::SaveWorld;

namespace {

constexpr int kKills = 150;
constexpr int kSavesPerChild = 20000;

float MoneyOf(int round, int save) { return static_cast<float>(round * kSavesPerChild + save + 1); }

// Saves in a loop, telling the parent through the pipe after each completed save (signed in,
// once the server's reply has come), until it is killed; never returns.
[[noreturn]] void SaveUntilKilled(SaveWorld& world, int round, int doneSignal)
{
    auto live = VelkorSaveSystem::ActiveSaveFile();
    for (int save = 0; save < kSavesPerChild; ++save) {
        live->SetPlayerMoney(MoneyOf(round, save));
        bool answered = false;
        world.saves->SaveData([doneSignal, &answered](Nembi::SaveSystems::Full::SaveSystemOperationResult result) {
            const char mark = result.WasSuccessful ? 'y' : 'n';
            if (write(doneSignal, &mark, 1) != 1)
                _exit(2);
            answered = true;
        });
        while (!answered)
            world.Frame();
    }
    _exit(0);
}

void SleepMicroseconds(long us)
{
    timespec t{us / 1000000, (us % 1000000) * 1000};
    nanosleep(&t, nullptr);
}

// The money of a save some child wrote up to this round (or the first profile's); -1 otherwise.
float WrittenMoney(const ProfileSave& save, int round)
{
    const float money = save.GetPlayerMoney();
    if (money == 1500.0f)
        return money;
    const int index = static_cast<int>(money) - 1;
    const bool written = index >= 0 && index / kSavesPerChild <= round && money == static_cast<float>(index + 1);
    if (!written)
        return -1.0f;
    auto expected = SaveTest::ProfileWithMoney(money);
    return SaveTest::Encode(save) == SaveTest::Encode(*expected) ? money : -1.0f;
}

} // namespace

// A child process saves in a loop and is killed at a random moment: after a random number of
// completed saves, a random 0-3 ms into the following ones. Every time, signed out and signed
// in: the save loads through the game's own start; the copy that loads, the local file and its
// previous generation all check out and are saves that were written; the loaded copy is no
// older than the last save the child reported complete, and the previous generation is older
// than the local file but no older than the save before the last completed one.
TEST(GameSaveCrash, AKillAtAnyMomentLeavesASaveThatLoadsAndWasWritten)
{
    using Integrity = Nembi::SaveSystems::Full::SaveGenerations::Integrity;
    for (const bool signedIn : {false, true}) {
        SCOPED_TRACE(signedIn ? "signed in" : "signed out");
        SaveWorld world;
        ASSERT_TRUE(world.BootSignedIn(signedIn));
        std::mt19937 random(20240301);
        std::uniform_int_distribution<int> completedBeforeKill(0, 2);
        std::uniform_int_distribution<long> delay(0, 3000);
        float loadedBefore = 1500.0f;
        bool anyCompleted = false; // from then on there is a previous generation
        for (int round = 0; round < kKills; ++round) {
            int pipeEnds[2];
            ASSERT_EQ(pipe(pipeEnds), 0);
            const pid_t child = fork();
            ASSERT_GE(child, 0) << "fork failed";
            if (child == 0) {
                close(pipeEnds[0]);
                SaveUntilKilled(world, round, pipeEnds[1]);
            }
            close(pipeEnds[1]);
            const int wanted = completedBeforeKill(random);
            int completed = 0;
            char mark = 0;
            while (completed < wanted && read(pipeEnds[0], &mark, 1) == 1) {
                ASSERT_EQ(mark, 'y') << "round " << round;
                ++completed;
            }
            SleepMicroseconds(delay(random));
            kill(child, SIGKILL);
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            close(pipeEnds[0]);
            ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the child ended on its own";

            world.Restart();
            ASSERT_TRUE(world.Boot()) << "round " << round;
            ASSERT_TRUE(VelkorSaveSystem::UnreadableSavesKept().empty()) << "round " << round;
            auto loaded = VelkorSaveSystem::ActiveSaveFile();
            ASSERT_TRUE(loaded) << "round " << round;
            const float money = WrittenMoney(*loaded, round);
            ASSERT_GE(money, 0.0f) << "round " << round << " money " << loaded->GetPlayerMoney();
            if (completed > 0) {
                ASSERT_GE(money, MoneyOf(round, completed - 1)) << "round " << round << ": a completed save was lost";
            }

            const auto current = world.Generations().ReadCurrent();
            ASSERT_EQ(current.integrity, Integrity::Verified) << "round " << round;
            const auto currentSave = SaveTest::Decode(*current.bytes);
            ASSERT_TRUE(currentSave) << "round " << round;
            const float currentMoney = WrittenMoney(*currentSave, round);
            ASSERT_GE(currentMoney, money) << "round " << round;
            const auto previous = world.Generations().ReadPrevious();
            anyCompleted = anyCompleted || completed > 0;
            if (previous.integrity != Integrity::Missing || anyCompleted) {
                ASSERT_EQ(previous.integrity, Integrity::Verified) << "round " << round;
                auto previousSave = SaveTest::Decode(*previous.bytes);
                ASSERT_TRUE(previousSave) << "round " << round;
                const float previousMoney = WrittenMoney(*previousSave, round);
                ASSERT_GE(previousMoney, 0.0f) << "round " << round;
                ASSERT_LT(previousMoney, currentMoney) << "round " << round;
                const float floor = completed >= 2 ? MoneyOf(round, completed - 2) : completed == 1 ? loadedBefore : 0.0f;
                ASSERT_GE(previousMoney, floor) << "round " << round << ": the previous generation is too old";
            }
            loadedBefore = money;
        }
    }
}
