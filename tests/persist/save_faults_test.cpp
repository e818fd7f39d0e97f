// Faults around the save files: a full disk, a kill in the middle of the very
// first save, damaged backups, and files far larger than any save. Whatever
// happens, the next start-up succeeds and keeps the last complete state.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "persist/storage/local_save.h"
#include "persist/storage/save_file.h"
#include "profile_fixture.h"
#include "support/error_log.h"

namespace qv::testing {
namespace {

using Bytes = std::vector<uint8_t>;

const char* const kProfileFiles[] = {"quivralocals2.bin", "quivra_ssd.bin", "quivra_bg.bin",
                                     "quivra_lprg.bin"};

class SaveFaults : public ProfileTest {
  protected:
    // Runs `body` in a child process whose files may grow to at most
    // `fileLimit` bytes. With `killAtLimit` the write that passes the limit
    // kills the child (SIGXFSZ), as a crash in the middle of the write would;
    // otherwise that write fails, as on a full disk. Returns the wait status.
    int InChild(rlim_t fileLimit, bool killAtLimit, const std::function<void()>& body) {
        Storage::WaitUntilIdle();
        const pid_t pid = fork();
        if (pid == 0) {
            alarm(20);
            Storage::ForgetSaveThreadAfterFork();
            const rlimit core{0, 0};
            setrlimit(RLIMIT_CORE, &core);
            signal(SIGXFSZ, killAtLimit ? SIG_DFL : SIG_IGN);
            const rlimit fsize{fileLimit, fileLimit};
            setrlimit(RLIMIT_FSIZE, &fsize);
            body();
            _exit(0);
        }
        int status = 0;
        EXPECT_EQ(waitpid(pid, &status, 0), pid);
        return status;
    }

    // Every save file that exists verifies, and no temporary file is left.
    void ExpectOnlyWholeFiles() {
        for (const char* name : kProfileFiles) {
            SCOPED_TRACE(name);
            EXPECT_NO_THROW(Storage::Examine(Path(name)));
            EXPECT_FALSE(io::FileExists(Storage::TempOf(Path(name))));
        }
    }

    // A profile with 777 coins, saved completely.
    void SaveAProfileWith777Coins() {
        ASSERT_EQ(Load(), 0);
        Role::ssd->SetCurCoin(777);
        SaveAll();
        Role::ResetProfile();
    }
};

TEST_F(SaveFaults, FullDiskDuringTheFirstSaveThenStartUpSucceeds) {
    const int status = InChild(40, false, [this] {
        if (Load() != 0) _exit(3);
        SaveAll();
    });
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_FALSE(io::FileExists(Path("quivra_ssd.bin"))) << "the write could not have completed";
    ExpectOnlyWholeFiles();
    ASSERT_EQ(Load(), 0) << ::testing::PrintToString(tips);
    EXPECT_EQ(Role::ssd->mCurCoin, 100) << "a profile that never saved starts new";
}

TEST_F(SaveFaults, FullDiskLaterKeepsTheLastSavedState) {
    SaveAProfileWith777Coins();
    const int status = InChild(40, false, [this] {
        if (Load() != 0) _exit(3);
        Role::ssd->SetCurCoin(5);
        SaveAll();
    });
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ExpectOnlyWholeFiles();
    ASSERT_EQ(Load(), 0) << ::testing::PrintToString(tips);
    EXPECT_EQ(Role::ssd->mCurCoin, 777);
}

// The child dies at the first write that passes the limit: at the very start
// of the first file, inside it, or inside a later one (the chapter record
// takes 23 bytes).
TEST_F(SaveFaults, KillDuringTheFirstSaveOfAFreshFolderThenStartUpSucceeds) {
    for (rlim_t limit : {rlim_t(0), rlim_t(1), rlim_t(20), rlim_t(24), rlim_t(60)}) {
        SCOPED_TRACE(limit);
        for (const char* name : kProfileFiles) {
            io::RemoveFile(Path(name));
            io::RemoveFile(Storage::BackupOf(Path(name)));
            io::RemoveFile(Storage::TempOf(Path(name)));
        }
        const int status = InChild(limit, true, [this] {
            if (Load() != 0) _exit(3);
            LocalSave::inst->OnEnterChapter(1);
            SaveAll();
        });
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
        for (const char* name : kProfileFiles) {
            SCOPED_TRACE(name);
            EXPECT_NO_THROW(Storage::Examine(Path(name)));
        }
        ASSERT_EQ(Load(), 0) << ::testing::PrintToString(tips);
        EXPECT_EQ(Role::ssd->mCurCoin, 100);
        Role::ResetProfile();
    }
}

// A file and its backup in every state a load may meet.
TEST_F(SaveFaults, ADamagedBackupNeverDestroysAGoodSave) {
    qv::test_support::ErrorLog logged;  // the errors this test provokes on purpose
    enum State { missing, good, damaged };
    struct Case {
        const char* name;
        State file, backup;
        int wantPayload;  // 1: the file's state, 2: the backup's, 0: an error, -1: none
    };
    const Case cases[] = {
        {"good file, damaged backup", good, damaged, 1},
        {"damaged file, damaged backup", damaged, damaged, 0},
        {"no file, damaged backup", missing, damaged, 0},
        {"damaged file, good backup", damaged, good, 2},
        {"good file, good backup", good, good, 1},
        {"no file, good backup", missing, good, 2},
        {"damaged file alone", damaged, missing, 0},
        {"nothing", missing, missing, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BlobRecord rec("prg.bin");
        const std::string bk = Storage::BackupOf(rec.fpath);
        io::RemoveFile(rec.fpath);
        io::RemoveFile(bk);
        auto place = [&](State st, uint8_t seed, const std::string& at) {
            if (st == missing) return;
            const Bytes payload(seed == 1 ? 30 : 500, seed);  // a raw and a zipped file
            ByteStream bs(1024);
            bs.write(std::span<const uint8_t>(payload));
            savefile::SealBody(bs);
            Bytes body(bs.written().begin(), bs.written().end());
            if (st == damaged) body[body.size() / 2] ^= 0x40;
            io::WriteFileDurable(at, savefile::EncodeFile(body));
        };
        place(c.backup, 2, bk);
        place(c.file, 1, rec.fpath);
        const Bytes fileBefore = io::ReadWholeFile(rec.fpath).value_or(Bytes{});
        const Bytes bkBefore = io::ReadWholeFile(bk).value_or(Bytes{});

        BlobRecord back("prg.bin");
        if (c.wantPayload == 0) {
            EXPECT_THROW(back.load(), StorageError);
            EXPECT_EQ(io::ReadWholeFile(rec.fpath).value_or(Bytes{}), fileBefore) << "left as is";
            EXPECT_EQ(io::ReadWholeFile(bk).value_or(Bytes{}), bkBefore) << "left as is";
            continue;
        }
        if (c.wantPayload == -1) {
            EXPECT_FALSE(back.load());
            continue;
        }
        ASSERT_TRUE(back.load());
        EXPECT_EQ(back.payload, c.wantPayload == 1 ? Bytes(30, 1) : Bytes(500, 2));
        // The next save writes a whole file and drops any backup.
        back.payload = {9, 9};
        SaveNow(back);
        EXPECT_FALSE(io::FileExists(bk));
        BlobRecord again("prg.bin");
        ASSERT_TRUE(again.load());
        EXPECT_EQ(again.payload, (Bytes{9, 9}));
    }
    EXPECT_FALSE(logged.lines.empty());
    EXPECT_TRUE(logged.Has("nor its backup"));
}

// A profile file of 1 GiB (sparse: it takes no disk) is refused before it is
// read, with an error that says why; a huge backup beside a good file is
// passed over.
TEST_F(SaveFaults, OversizedFilesAreRefusedBeforeTheyAreRead) {
    qv::test_support::ErrorLog logged;  // the errors this test provokes on purpose
    SaveAProfileWith777Coins();
    const std::string bk = Storage::BackupOf(Path("quivra_ssd.bin"));
    io::WriteFileDurable(bk, Bytes{2});
    std::filesystem::resize_file(bk, uintmax_t(1) << 30);
    ASSERT_EQ(Load(), 0) << ::testing::PrintToString(tips);
    EXPECT_EQ(Role::ssd->mCurCoin, 777);
    Role::ResetProfile();

    io::RemoveFile(bk);
    io::WriteFileDurable(Path("quivra_ssd.bin"), Bytes{2});
    std::filesystem::resize_file(Path("quivra_ssd.bin"), uintmax_t(1) << 30);
    EXPECT_EQ(Load(), 1);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_NE(tips[0].find("load ssd exception:=file too large"), std::string::npos) << tips[0];
    EXPECT_NE(tips[0].find("1073741824 bytes"), std::string::npos) << tips[0];
    EXPECT_EQ(std::filesystem::file_size(Path("quivra_ssd.bin")), uintmax_t(1) << 30) << "kept";
    EXPECT_TRUE(logged.Has("file too large"));
}

// A text that its 16-bit count cannot hold is refused by its setter, so the
// progress record stays writable and later progress is saved.
TEST_F(SaveFaults, OverlongTextsAreRefusedAndProgressKeepsSaving) {
    qv::test_support::ErrorLog logged;  // the errors this test provokes on purpose
    ASSERT_EQ(Load(), 0);
    auto& p = *Role::LvlProgress;
    ASSERT_TRUE(p.SetAbTestName("groupA"));
    EXPECT_TRUE(p.SetAbTestVer(std::string(65535, 'v')));
    EXPECT_FALSE(p.SetAbTestName(std::string(65536, 'n')));
    EXPECT_FALSE(p.SetAbTestVer(std::string(70000, 'w')));
    EXPECT_EQ(p.AbTestName(), "groupA");
    EXPECT_EQ(p.AbTestVer(), std::string(65535, 'v'));
    p.OnLevelReached(0, 1, 6);
    SaveAll();
    Role::ResetProfile();
    ASSERT_EQ(Load(), 0);
    EXPECT_EQ(Role::LvlProgress->e[1], 6);
    EXPECT_EQ(Role::LvlProgress->AbTestName(), "groupA");
    EXPECT_EQ(Role::LvlProgress->AbTestVer().size(), 65535u);
    EXPECT_TRUE(logged.Has("test group name of 65536 bytes refused"));
    EXPECT_TRUE(logged.Has("test group version of 70000 bytes refused"));
}

}  // namespace
}  // namespace qv::testing
