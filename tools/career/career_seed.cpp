#include "career_seed.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "career_run.h"

namespace qv::career {
namespace {

// The next time the player sits down after `t`.
int64_t NextSession(const std::string& schedule, int64_t t, int64_t wait) {
    if (schedule == "always") return t + std::max<int64_t>(wait, 60);
    const int64_t day = (t - kCareerStart) / 86400;
    static const int kSessions[] = {8 * 3600, 12 * 3600 + 1800, 18 * 3600, 22 * 3600};
    for (int64_t d = day; d <= day + 1; ++d) {
        if (schedule == "hourly") {
            for (int h = 0; h < 24; ++h)
                if (const int64_t s = kCareerStart + d * 86400 + h * 3600; s > t) return s;
        } else {
            for (int s : kSessions)
                if (const int64_t at = kCareerStart + d * 86400 + s; at > t) return at;
        }
    }
    return t + 3600;
}

struct Progress {
    bool cleared[2][kChapters + 1] = {};
    int fallsInARow = 0;
    int Frontier(int mode) const {
        for (int c = 1; c <= kChapters; ++c)
            if (!cleared[mode][c]) return c;
        return kChapters + 1;
    }
    int Best(int mode) const {
        int b = 0;
        for (int c = 1; c <= kChapters; ++c)
            if (cleared[mode][c]) b = c;
        return b;
    }
};

// push: the first chapter not cleared, normal before hard. farm: the same,
// but after three falls in a row one run of the best chapter cleared.
void Choose(const CareerOptions& o, const Progress& p, int& chapter, int& mode) {
    mode = p.Frontier(0) <= kChapters ? 0 : 1;
    chapter = p.Frontier(mode);
    if (o.policy == "farm" && p.fallsInARow >= 3) {
        const int hard = p.Best(1);
        if (hard > 0) {
            chapter = hard;
            mode = 1;
        } else if (p.Best(0) > 0) {
            chapter = p.Best(0);
            mode = 0;
        }
    }
}

nlohmann::json SpendJson(const SpendReport& s) {
    return nlohmann::json::parse(s.Json());
}

}  // namespace

int RunCareer(const CareerOptions& o, int seed, const std::string& dir, const std::string& log) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::remove_all(dir, ec);
    const std::string data = dir + "/data", scratch = dir + "/scratch";
    fs::create_directories(data, ec);
    fs::create_directories(scratch, ec);
    std::ofstream out(log, std::ios::trunc);
    if (!out) return 1;
    const int64_t end = kCareerStart + int64_t(o.days * 86400);
    int64_t t = NextSession(o.schedule, kCareerStart, 0);
    Progress p;
    int runs = 0, crashes = 0;
    while (t < end && p.Frontier(1) <= kChapters) {
        int chapter = 0, mode = 0;
        Choose(o, p, chapter, mode);
        // A retry after a broken run is a new run, not the same dice again.
        const uint64_t runSeed =
            uint64_t(seed) * 1000003ull + uint64_t(runs) + 1 + 7919ull * uint64_t(crashes);
        RunResult r = PlayOnce(data, scratch, t, runSeed, chapter, mode);
        nlohmann::json j;
        j["t"] = t;
        j["day"] = double(t - kCareerStart) / 86400.0;
        j["spend"] = SpendJson(r.spend);
        if (r.crashed) {
            j["kind"] = "crash";
            j["chapter"] = chapter;
            j["mode"] = mode;
            j["tail"] = r.tail;
            out << j.dump() << "\n" << std::flush;
            // A broken run costs a minute of play; many in a row end the career.
            t += 60;
            if (++crashes > 20) return 1;
            continue;
        }
        if (!r.started) {
            j["kind"] = "rest";
            out << j.dump() << "\n";
            t = NextSession(o.schedule, t, r.staminaWait);
            continue;
        }
        ++runs;
        const bool win = r.outcome == "win";
        const bool first = win && !p.cleared[mode][chapter];
        if (win) p.cleared[mode][chapter] = true;
        p.fallsInARow = win ? 0 : (chapter == p.Frontier(mode) ? p.fallsInARow + 1 : 0);
        j["kind"] = "run";
        j["run"] = runs;
        j["chapter"] = chapter;
        j["mode"] = mode;
        j["outcome"] = r.outcome;
        j["furthest"] = r.furthest;
        j["fellAtFirst"] = r.fellAtFirst;
        j["first"] = first;
        j["sim"] = r.sim;
        j["earned"] = {{"coins", r.coins},
                       {"diamonds", r.diamonds},
                       {"exp", r.exp},
                       {"pieces", r.pieces},
                       {"materials", r.materials}};
        out << j.dump() << "\n";
        // The run, and a little time on the menu around it.
        t += int64_t(r.sim) + 30;
        // Too little stamina left for another: the session is over (no boot
        // to hear the bot say so).
        const SpendReport& sp = r.spend;
        if (sp.staminaCost > 0 && sp.staminaInterval > 0) {
            const int64_t left =
                sp.stamina - sp.staminaCost + (int64_t(r.sim) + 30) / sp.staminaInterval;
            if (left < sp.staminaCost) {
                const int64_t wait = (sp.staminaCost - left) * sp.staminaInterval;
                out << nlohmann::json{{"kind", "rest"},
                                      {"t", t},
                                      {"day", double(t - kCareerStart) / 86400.0}}
                           .dump()
                    << "\n";
                t = NextSession(o.schedule, t, wait);
            }
        }
    }
    out << nlohmann::json{{"kind", "end"}, {"t", t}, {"runs", runs}}.dump() << "\n";
    return 0;
}

}  // namespace qv::career
