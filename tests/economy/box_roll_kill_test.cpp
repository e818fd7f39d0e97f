// A free box roll changes two save files: the prize goes into the bag's, the
// used roll into the profile's. A kill after the first of the two saves must
// never leave the roll used without its prize.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "battle/drops/drop_rates.h"
#include "economy/tboxes/tbox_rules.h"
#include "persist/bag/item_sd.h"
#include "persist/profile_fixture.h"
#include "shell/tables/csv_reader.h"

namespace qv::testing {
namespace {

class BoxRollKill : public ProfileTest {
  protected:
    void SetUp() override {
        ProfileTest::SetUp();
        ItemSD::Load(MakeTable({{901, {}}}));
        // The single box rolls 3 of material 901 (the new profile holds 5).
        RollBoxDropSD::read(MakeTable({{1,
                                        {{"dropidx", "1"},
                                         {"itemtype", "2"},
                                         {"itemid", "901"},
                                         {"itemcount", "3"},
                                         {"rate", "1"}}}}));
        TBoxRules::Load(CSVReader::ExplainString(
            "id,a1,a2,a3,a4,a5,a6\nint,mixed,mixed,mixed,mixed,mixed,mixed\nx\n"
            "101,600,3,0,24\n102,1,60,30,24,24,60\n103,1,540,0,24,24,540\n"));
    }
    void TearDown() override {
        TBoxRules::blue.reset();
        TBoxRules::single.reset();
        TBoxRules::ten.reset();
        ProfileTest::TearDown();
    }
};

TEST_F(BoxRollKill, AKillBetweenThePrizeAndTheTimerNeverLosesThePrize) {
    // Saves completed before the kill: 0 (nothing of the roll), 1 (one of
    // the two files), 2 (both).
    for (int saves = 0; saves <= 2; ++saves) {
        SCOPED_TRACE(saves);
        ASSERT_EQ(Load(), 0);
        SaveAll();
        Role::ResetProfile();
        Storage::WaitUntilIdle();
        const pid_t pid = fork();
        if (pid == 0) {
            alarm(20);
            Storage::ForgetSaveThreadAfterFork();
            Storage::OpenSaveThread();
            if (Load() != 0) _exit(3);
            if (TBoxRules::OpenFree(2).size() != 1) _exit(4);
            for (int i = 0; i < saves; ++i) {
                Storage::Step();
                Storage::WaitUntilIdle();
            }
            raise(SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child exit " << WEXITSTATUS(status);

        ASSERT_EQ(Load(), 0);
        const bool rollUsed = Role::ssd->mBoxBJ2.FreeRollTime != 0;
        const int32_t prize = Role::bag->GetMatNum(901) - 5;
        EXPECT_TRUE(!rollUsed || prize == 3) << "roll used, prize " << prize;
        if (saves == 2) EXPECT_TRUE(rollUsed && prize == 3);
        Role::ResetProfile();
        for (const char* name : Storage::kProfileFiles) io::RemoveFile(Path(name));
    }
}

}  // namespace
}  // namespace qv::testing
