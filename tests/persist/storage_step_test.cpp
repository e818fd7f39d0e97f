#include "persist/storage/storage_step.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "save_dir.h"

namespace qv {
namespace {

using testing::BlobRecord;

class StorageStepTest : public testing::SaveDirTest {};

TEST_F(StorageStepTest, TheComponentSavesADirtyRecordEachFrame) {
    Engine engine;
    GameObject* root = engine.Create("Main");
    root->AddComponent<StorageStep>();
    BlobRecord rec("frame.bin");
    rec.payload = {1, 2, 3};
    rec.ondirty();
    engine.Frame(0.02f);
    Storage::WaitUntilIdle();
    EXPECT_FALSE(rec.isdirty.load());
    BlobRecord back("frame.bin");
    ASSERT_TRUE(back.load());
    EXPECT_EQ(back.payload, rec.payload);
}

// A pause (focus lost, the page hidden) writes every pending change before
// the app can be killed, not one record a frame.
TEST_F(StorageStepTest, APauseWritesEveryPendingChange) {
    Engine engine;
    GameObject* root = engine.Create("Main");
    auto* step = root->AddComponent<StorageStep>();
    BlobRecord a("pause_a.bin"), b("pause_b.bin");
    a.payload = {1};
    b.payload = {2, 2};
    a.ondirty();
    b.ondirty();
    step->OnApplicationPause(true);
    EXPECT_FALSE(a.isdirty.load());
    EXPECT_FALSE(b.isdirty.load());
    EXPECT_FALSE(Storage::Saving());
    for (BlobRecord* r : {&a, &b}) {
        BlobRecord back(r->fpath.substr(r->fpath.rfind('/') + 1));
        ASSERT_TRUE(back.load()) << r->fpath;
        EXPECT_EQ(back.payload, r->payload);
    }
}

// Where the host has no threads (the browser) the main thread writes each
// record itself. Inline saves change how the whole process saves, so the
// case runs in a child process of its own; its exit code is the verdict.
int InlineSavesChild() {
    Storage::ForgetSaveThreadAfterFork();
    Storage::OpenInlineSaves();
    BlobRecord a("inline_a.bin"), b("inline_b.bin");
    a.payload = {7, 8, 9};
    b.payload = {4};
    a.ondirty();
    b.ondirty();
    Storage::Step();  // one record a frame: the first is on disk at once
    if (a.isdirty.load() || !b.isdirty.load() || Storage::Saving()) return 1;
    Storage::SaveAllNow();
    BlobRecord backA("inline_a.bin"), backB("inline_b.bin");
    if (!backA.load() || !backB.load()) return 2;
    if (backA.payload != a.payload || backB.payload != b.payload || b.isdirty.load()) return 3;
    return 0;
}

TEST_F(StorageStepTest, InlineSavesWriteOnTheMainThread) {
    Storage::WaitUntilIdle();
    EXPECT_EXIT(std::exit(InlineSavesChild()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace qv
