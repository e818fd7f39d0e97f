// The table manager picks its chapter list from the profile's mode.
#include "app/wire_chapter_mode.h"

#include <gtest/gtest.h>

#include "persist/profile/role.h"
#include "shell/static_data_mgr.h"

namespace qv {
namespace {

TEST(WireChapterMode, TheManagerReadsTheModeInUseFromTheProfile) {
    const int32_t old = Role::CurMode;
    WireChapterMode();
    ASSERT_TRUE(StaticDataMgr::currentMode);
    for (int32_t mode : {1, 0}) {
        Role::CurMode = mode;
        EXPECT_EQ(StaticDataMgr::currentMode(), mode);
    }
    Role::CurMode = old;
    StaticDataMgr::currentMode = nullptr;
}

}  // namespace
}  // namespace qv
