#pragma once
// The one way a test starts a program this build made. Natively that is the
// program itself; in a cross build it is the emulator CMake was given
// (CMAKE_CROSSCOMPILING_EMULATOR, in QV_RUN_PREFIX) running it, since the
// host may not run the target's binaries on its own. Every test suite is
// compiled with QV_BIN_DIR and QV_RUN_PREFIX. Plain functions, no state.
#include <string>
#include <string_view>

namespace qv::test_support {

// The command that starts `name` from this build's bin folder
// ("quivra-profile"), or the program at an absolute path; arguments follow
// after a space.
inline std::string BuiltProgram(std::string_view name) {
    if (!name.empty() && name.front() == '/') return std::string(QV_RUN_PREFIX) + std::string(name);
    return std::string(QV_RUN_PREFIX) + QV_BIN_DIR + "/" + std::string(name);
}

// The command that starts a copy of one of this build's programs at `path`.
inline std::string BuiltProgramAt(const std::string& path) {
    return QV_RUN_PREFIX + path;
}

}  // namespace qv::test_support
