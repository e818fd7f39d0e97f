#pragma once
// The launcher's Main for fixtures that want its timers, camera and tuning
// values but not the game's start-up, which needs the static-data manager and
// every table. Main is created and given its first frame at once: its
// start-up stops at that first step, and the line it logs is expected here.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "shell/main.h"
#include "support/error_log.h"

namespace qv::test_support {

inline Main* StartMainWithoutTables(Engine& engine, float dt = 0) {
    ErrorLog startup;
    Main* main = engine.Create("Launcher")->AddComponent<Main>();
    engine.Frame(dt);
    EXPECT_TRUE(startup.Has("the static-data manager is missing"));
    return main;
}

}  // namespace qv::test_support
