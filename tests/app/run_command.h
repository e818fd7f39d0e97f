#pragma once
// Runs a shell command for the app tests and collects its output and exit code.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "support/built_program.h"
#include "support/run_command.h"

using qv::test_support::CommandResult;

// A scratch folder of this test process: tests of other checkouts running at
// the same time on the machine never share it.
inline std::string TestDir(const std::string& name) {
    return testing::TempDir() + name + "_" + std::to_string(getpid());
}

// Standard output and error together.
inline CommandResult RunCommand(const std::string& cmd) {
    return qv::test_support::RunShell(cmd + " 2>&1");
}

using qv::test_support::BuiltProgram;
using qv::test_support::BuiltProgramAt;

// The game binary of this build with the given arguments.
inline CommandResult RunGame(const std::string& args) {
    return RunCommand(BuiltProgram("quivra") + " " + args);
}
