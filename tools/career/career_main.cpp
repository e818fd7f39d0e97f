// quivra-career: whole careers of a free player, from a new profile on.
//
//   quivra-career [--seeds N] [--schedule sessions|hourly|always]
//                 [--policy push|farm] [--days D] [--jobs J] [--out DIR]
//                 [--work DIR]
//
// Each seed is a new profile in its own data folder (under --work), on a
// clock this tool moves: the game's wall clock is set only inside this
// program's own child processes, so no player's build can reach it. Between
// runs the career spends as a sensible free player would, then plays
// --autoplay by the schedule (sessions: four a day until stamina runs out;
// hourly: every hour; always: whenever stamina allows). The report goes to
// stdout and to DIR/career.md with the chart DIR/career.svg (default: the
// repository's docs folder); its last line is "career: PASS" or
// "career: FAIL <targets>" (exit 1). Exit 2 on bad arguments.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "career_report.h"
#include "career_seed.h"
#include "platform/core/charconv.h"

using namespace qv::career;

namespace {

int Usage() {
    std::cerr << "usage: quivra-career [--seeds N] [--schedule sessions|hourly|always]\n"
                 "                     [--policy push|farm] [--days D] [--jobs J] [--out DIR]\n"
                 "                     [--work DIR]\n";
    return 2;
}

template <class T>
bool Num(const std::string& s, T& out) {
    auto r = qv::num::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

}  // namespace

int main(int argc, char** argv) {
    CareerOptions o;
    o.out = std::string(QV_SOURCE_DIR) + "/docs";
    o.work =
        (std::filesystem::temp_directory_path() / ("quivra-career-" + std::to_string(::getpid())))
            .string();
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") return Usage(), 0;
        if (i + 1 >= argc) return Usage();
        const std::string v = argv[++i];
        bool ok = true;
        if (a == "--seeds")
            ok = Num(v, o.seeds) && o.seeds >= 1 && o.seeds <= 1000;
        else if (a == "--days")
            ok = Num(v, o.days) && o.days > 0 && o.days <= 365;
        else if (a == "--jobs")
            ok = Num(v, o.jobs) && o.jobs >= 1 && o.jobs <= 64;
        else if (a == "--schedule")
            ok = (o.schedule = v) == "sessions" || v == "hourly" || v == "always";
        else if (a == "--policy")
            ok = (o.policy = v) == "push" || v == "farm";
        else if (a == "--out")
            ok = !(o.out = v).empty();
        else if (a == "--work")
            ok = !(o.work = v).empty();
        else
            ok = false;
        if (!ok) {
            std::cerr << "quivra-career: bad " << a << " " << v << "\n";
            return Usage();
        }
    }
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::string> logs;
    std::map<pid_t, int> running;
    int next = 1, failedSeeds = 0;
    auto reap = [&] {
        int status = 0;
        const pid_t pid = ::wait(&status);
        if (pid <= 0) return;
        const int seed = running[pid];
        running.erase(pid);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::cerr << "quivra-career: career " << seed << " ended early (status " << status
                      << ")\n";
            ++failedSeeds;
        } else {
            std::cerr << "quivra-career: career " << seed << " done\n";
        }
    };
    for (int s = 1; s <= o.seeds; ++s)
        logs.push_back(o.work + "/career" + std::to_string(s) + ".jsonl");
    std::filesystem::create_directories(o.work);
    while (next <= o.seeds || !running.empty()) {
        if (next <= o.seeds && int(running.size()) < o.jobs) {
            const int seed = next++;
            std::cout.flush();
            const pid_t pid = ::fork();
            if (pid == 0)
                ::_exit(RunCareer(o, seed, o.work + "/career" + std::to_string(seed),
                                  logs[size_t(seed - 1)]));
            if (pid < 0) {
                std::cerr << "quivra-career: cannot fork\n";
                return 1;
            }
            running[pid] = seed;
            continue;
        }
        reap();
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const bool pass = Report(o, logs, wall);
    std::error_code ec;
    std::filesystem::remove_all(o.work, ec);
    return pass && failedSeeds == 0 ? 0 : 1;
}
