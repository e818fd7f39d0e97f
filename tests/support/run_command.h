#pragma once
// Runs a shell command for a test and collects what it wrote on its standard
// output and how it ended. Plain functions, no state; the caller's thread.
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace qv::test_support {

struct CommandResult {
    int status = -1;  // exit code, -1 when it did not exit normally (or did not start)
    std::string out;  // standard output (the command redirects its errors as it likes)
};

inline CommandResult RunShell(const std::string& cmd) {
    CommandResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

}  // namespace qv::test_support
