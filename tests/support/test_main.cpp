// The main of every test binary: GoogleTest with one more rule, that a test
// fails on any error the game logs unless the test declared it expects it. A
// test declares its errors by capturing the log while they happen
// (support/error_log.h, or a sink of its own); whatever reaches the log with
// no capture in place is a fault of the code or of the fixture.
#include <gtest/gtest.h>

#include <cstdio>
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
    return RUN_ALL_TESTS();
}
