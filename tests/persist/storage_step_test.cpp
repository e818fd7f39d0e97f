/*
 * Checks that one engine frame is enough for the StorageStep component to start saving a dirty
 * record. The test waits for the save thread before it looks at the flag and loads the file into a
 * second record.
 */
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

}  // namespace
}  // namespace qv
