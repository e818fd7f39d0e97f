/*
 * Installs a callback that reads Role::CurMode at each call, so later mode changes are seen.
 */
#include "app/wire_chapter_mode.h"

#include "persist/profile/role.h"
#include "shell/static_data_mgr.h"

namespace qv {

void WireChapterMode() {
    StaticDataMgr::currentMode = [] { return int(Role::CurMode); };
}

}  // namespace qv
