#pragma once
// Runs a shell command for the app tests and collects its output and exit code.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "support/built_program.h"

struct CommandResult {
    int status = -1;  // exit code, -1 when it did not exit normally
    std::string out;  // standard output and error together
};

// A scratch folder of this test process: tests of other checkouts running at
// the same time on the machine never share it.
inline std::string TestDir(const std::string& name) {
    return testing::TempDir() + name + "_" + std::to_string(getpid());
}

inline CommandResult RunCommand(const std::string& cmd) {
    CommandResult r;
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

using qv::test_support::BuiltProgram;
using qv::test_support::BuiltProgramAt;

// The game binary of this build with the given arguments.
inline CommandResult RunGame(const std::string& args) {
    return RunCommand(BuiltProgram("quivra") + " " + args);
}
