// A save loop killed at random moments must always leave the last or the
// previous complete state on disk: never an error, never a missing file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <random>

#include "persist/storage/storage.h"
#include "save_dir.h"

namespace qv {
namespace {

// A record holding a counter, padded so that the files alternate between the
// raw and the zipped kind; every byte depends on the counter, so a body from
// two different saves cannot pass as one.
class CounterRecord : public Storage::fobj {
  public:
    CounterRecord() : Storage::fobj("counter.bin") {}
    void write(ByteStream& s) const override {
        s.write(counter);
        const uint32_t pad = (counter % 2) ? 2000 : 40;
        s.write(pad);
        for (uint32_t i = 0; i < pad; ++i) s.write(uint8_t(counter * 31 + i));
    }
    void read(ByteStream& s) override {
        s.read(counter);
        uint32_t pad = 0;
        s.read(pad);
        for (uint32_t i = 0; i < pad; ++i)
            if (s.readbyte() != uint8_t(counter * 31 + i)) throw StorageError("inconsistent body");
    }
    uint32_t counter = 0;
};

// What the child reports, in memory shared with the parent.
struct Progress {
    std::atomic<uint32_t> done;    // last counter known to be fully saved
    std::atomic<uint32_t> handed;  // last counter handed to the save thread
};

[[noreturn]] void ChildSaveLoop(Progress* pr) {
    alarm(20);  // never outlive a parent that died
    Storage::ForgetSaveThreadAfterFork();
    Storage::OpenSaveThread();
    CounterRecord rec;
    try {
        rec.load();
    } catch (...) {
        _exit(3);
    }
    for (;;) {
        rec.counter++;
        pr->handed = rec.counter;
        rec.ondirty();
        Storage::Step();
        Storage::WaitUntilIdle();
        pr->done = rec.counter;
    }
}

class CrashTest : public testing::SaveDirTest {};

TEST_F(CrashTest, KilledSaveLoopLeavesTheLastOrPreviousState) {
    auto* pr = static_cast<Progress*>(
        mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(pr, MAP_FAILED);
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> delayUs(0, 25000);
    const std::string path = SaveFolder() + "counter.bin";

    uint32_t onDisk = 0;
    bool everSaved = false;
    int killedMidSave = 0;
    for (int round = 0; round < 150; ++round) {
        SCOPED_TRACE(round);
        pr->done = onDisk;
        pr->handed = onDisk;
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) ChildSaveLoop(pr);
        usleep(useconds_t(delayUs(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child failed its load, exit " << WEXITSTATUS(status);

        const uint32_t done = pr->done, handed = pr->handed;
        if (handed != done) ++killedMidSave;
        std::optional<ByteStream> s;
        ASSERT_NO_THROW(s = Storage::Read(path));
        if (!s) {
            ASSERT_FALSE(everSaved) << "a saved profile vanished";
            ASSERT_EQ(done, 0u);
            continue;
        }
        CounterRecord probe;
        ASSERT_NO_THROW(probe.readfrom(*s));
        probe.isdirty = false;
        EXPECT_TRUE(probe.counter == done || probe.counter == handed)
            << "on disk " << probe.counter << ", done " << done << ", handed " << handed;
        EXPECT_GE(probe.counter, onDisk) << "went back past the previous state";
        onDisk = probe.counter;
        everSaved = true;
    }
    munmap(pr, sizeof(Progress));
    // What the test is about, whatever the machine's speed: at least one save
    // completed, and at least one kill landed while a save was under way.
    EXPECT_TRUE(everSaved) << "no save ever completed";
    EXPECT_GT(killedMidSave, 0) << "no kill landed during a save";
    RecordProperty("killed_mid_save", killedMidSave);
    RecordProperty("saves_completed", int(onDisk));
}

}  // namespace
}  // namespace qv
