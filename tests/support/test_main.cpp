// The main of every test binary: GoogleTest with one more rule, that a test
// fails on any error the game logs unless the test declared it expects it. A
// test declares its errors by capturing the log while they happen
// (support/error_log.h, or a sink of its own); whatever reaches the log with
// no capture in place is a fault of the code or of the fixture.
// And one more: every test process has a data folder of its own (the
// preferences, saves and caches of a run that names none), and so do the
// programs it starts; the user's own folder is shared by every test run on
// the machine, and one run's preferences there changed another's.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/log.h"

namespace {

void Unexpected(qv::log::Level lv, std::string_view msg) {
    if (lv == qv::log::Level::Error) {
        ADD_FAILURE() << "an error nobody expected was logged: " << msg;
        return;
    }
    std::FILE* out = lv == qv::log::Level::Info ? stdout : stderr;
    std::fprintf(out, "%s%.*s\n", lv == qv::log::Level::Warn ? "warning: " : "", int(msg.size()),
                 msg.data());
    std::fflush(out);
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    qv::log::SetFallbackSink(Unexpected);
    const std::string home = testing::TempDir() + "qv_test_home_" + std::to_string(getpid());
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    const int status = RUN_ALL_TESTS();
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
    return status;
}
