/*
 * Plays one game run in a child process and turns what it leaves behind into a RunResult. PlayOnce
 * clears old files and forks; Child sends its output to a file, sets the clock, spends through the
 * hook and runs the headless game. After the child ends, PlayOnce reads the spend report and
 * searches the output with patterns, so the game's "autoplay:" and "level" lines must keep their
 * wording. Two calls must not share a scratch folder at the same time.
 */
#include "career_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>

#include "app/app.h"
#include "app/options.h"
#include "platform/core/clock.h"
#include "platform/headless/headless_backend.h"

namespace qv::career {
namespace {

// A file that cannot be opened gives an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

[[noreturn]] void Child(const std::string& dataDir, const std::string& scratch, int64_t utc,
                        uint64_t seed, int chapter, int mode) {
    const int fd = ::open((scratch + "/out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Both streams share one file, so the patterns see everything the game prints.
    if (fd >= 0) {
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        ::close(fd);
    }
    // Must come before RunGame. The time stands still during the run, as each call returns the
    // same utc.
    SetUtcSource([utc] { return utc; });
    AppOptions o;
    o.headless = true;
    o.dataDir = dataDir;
    o.seed = seed;
    o.autoplay = chapter;
    o.autoplayMode = mode;
    o.analyticsFile = scratch + "/analytics.jsonl";
    const std::string spendFile = scratch + "/spend.json";
    o.beforeAutoplay = [spendFile] {
        SpendReport r;
        SpendAsAFreePlayer(r);
        std::ofstream(spendFile, std::ios::trunc) << r.Json() << "\n";
        return false;
    };
    HeadlessBackend backend;
    const int rc = RunGame(o, backend);
    // _exit flushes no buffers, so without these two lines the last output could be lost.
    std::fflush(nullptr);
    std::cout.flush();
    ::_exit(rc);
}

}  // namespace

RunResult PlayOnce(const std::string& dataDir, const std::string& scratch, int64_t utc,
                   uint64_t seed, int chapter, int mode) {
    RunResult r;
    // Otherwise a child that ends early would leave the previous run's report to be read as its
    // own.
    std::remove((scratch + "/spend.json").c_str());
    std::remove((scratch + "/analytics.jsonl").c_str());
    // Text still buffered at the fork would be copied into the child and written twice.
    std::cout.flush();
    const pid_t pid = ::fork();
    if (pid == 0) Child(dataDir, scratch, utc, seed, chapter, mode);
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) {
        r.crashed = true;
        r.tail = "fork failed";
        return r;
    }
    const std::string out = ReadAll(scratch + "/out.txt");
    r.tail = out.size() > 600 ? out.substr(out.size() - 600) : out;
    {
        std::ifstream f(scratch + "/spend.json");
        std::string line;
        if (std::getline(f, line)) SpendReport::FromJson(line, r.spend);
    }
    std::smatch m;
    static const std::regex wait(
        R"(autoplay: not enough stamina \(\d+ of \d+\); enough again in (\d+) s)");
    // Too little stamina is no crash: the wait in seconds is handed back and the remaining checks
    // are skipped.
    if (std::regex_search(out, m, wait)) {
        r.staminaWait = std::stoll(m[1]);
        return r;
    }
    static const std::regex last(R"(autoplay: (win|fall|breaked) sim=([0-9.]+))");
    std::string::const_iterator from = out.begin();
    bool any = false;
    // The last match wins, so a later result line replaces an earlier one.
    while (std::regex_search(from, out.end(), m, last)) {
        r.outcome = m[1];
        r.sim = std::stod(m[2]);
        any = true;
        from = m.suffix().first;
    }
    static const std::regex level(R"(level (\d+): (cleared|fallen))");
    from = out.begin();
    while (std::regex_search(from, out.end(), m, level)) {
        r.furthest = std::stoi(m[1]);
        if (m[2] == "fallen" && r.furthest == 1) r.fellAtFirst = true;
        from = m.suffix().first;
    }
    static const std::regex earned(
        R"(autoplay: earned coins ([-+]\d+), diamonds ([-+]\d+), account exp ([-+]\d+), pieces ([-+]\d+), materials ([-+]\d+))");
    // The patterns demand a sign, and stoi accepts it: "+120" gives 120.
    if (std::regex_search(out, m, earned)) {
        r.coins = std::stoi(m[1]);
        r.diamonds = std::stoi(m[2]);
        r.exp = std::stoi(m[3]);
        r.pieces = std::stoi(m[4]);
        r.materials = std::stoi(m[5]);
    }
    r.started = any && r.outcome != "breaked";
    // A printed win or fall stands even if the process then died by a signal; no result line, or
    // "breaked", counts as a crash.
    if (!any || !WIFEXITED(status) || (r.outcome == "breaked" && r.staminaWait == 0))
        r.crashed = r.outcome != "win" && r.outcome != "fall";
    return r;
}

}  // namespace qv::career
