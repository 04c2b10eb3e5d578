#include <gtest/gtest.h>

#include <random>

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "SaveWorld.h"

using SaveTest::SaveWorld;

namespace {

constexpr int kKills = 200;
constexpr int kSavesPerChild = 20000;

float MoneyOf(int round, int save) { return static_cast<float>(round * kSavesPerChild + save + 1); }

// Saves in a loop, telling the parent through the pipe after each completed save, until it is
// killed; never returns.
[[noreturn]] void SaveUntilKilled(SaveWorld& world, int round, int doneSignal)
{
    auto live = VelkorSaveSystem::ActiveSaveFile();
    for (int save = 0; save < kSavesPerChild; ++save) {
        live->SetPlayerMoney(MoneyOf(round, save));
        world.saves->SaveData([doneSignal](Nembi::SaveSystems::Full::SaveSystemOperationResult result) {
            const char mark = result.WasSuccessful ? 'y' : 'n';
            if (write(doneSignal, &mark, 1) != 1)
                _exit(2);
        });
    }
    _exit(0);
}

void SleepMicroseconds(long us)
{
    timespec t{us / 1000000, (us % 1000000) * 1000};
    nanosleep(&t, nullptr);
}

} // namespace

// A child process saves in a loop and is killed at a random moment: after a random number of
// completed saves, a random 0-3 ms into the following ones. Every time, the save on disk loads
// through the game's own start, it is exactly one of the saves written, and it is no older than
// the last save the child reported complete.
TEST(GameSaveCrash, AKillAtAnyMomentLeavesASaveThatLoadsAndWasWritten)
{
    SaveWorld world;
    ASSERT_TRUE(world.Boot());
    std::mt19937 random(20240301);
    std::uniform_int_distribution<int> completedBeforeKill(0, 1);
    std::uniform_int_distribution<long> delay(0, 3000);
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
        const float money = loaded->GetPlayerMoney();
        const bool initial = money == 1500.0f && round == 0;
        const int index = static_cast<int>(money) - 1;
        const bool written = index >= 0 && index / kSavesPerChild <= round && money == static_cast<float>(index + 1);
        ASSERT_TRUE(initial || written) << "round " << round << " money " << money;
        if (completed > 0) {
            ASSERT_GE(money, MoneyOf(round, completed - 1)) << "round " << round << ": a completed save was lost";
        }
        auto expected = initial ? ProfileSave::CreateDefault() : SaveTest::ProfileWithMoney(money);
        ASSERT_EQ(SaveTest::Encode(*loaded), SaveTest::Encode(*expected)) << "round " << round;
    }
}
