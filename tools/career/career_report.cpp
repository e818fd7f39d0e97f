/*
 * Turns the careers' log files into one Markdown report, a chart and a pass or fail answer. Read
 * parses a log line by line into a Career, whose runs and menu visits stay in log order; later
 * steps take that order to be by day. Report walks these careers section by section, gathers the
 * text in one stream and keeps the clear days, stall count and crash count that the verdict at the
 * end tests. Chapters are keyed by mode (0 normal, 1 hard) and a number from 1. Monster strength
 * comes from the source tree's tables and layouts, not from the logs.
 */
#include "career_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "shell/tables/csv_reader.h"

namespace qv::career {
namespace {

using Json = nlohmann::json;

// The format must take exactly one double, such as "%.1f". Text beyond 63 characters is cut off by
// snprintf, not written past the buffer.
std::string Fmt(const char* f, double v) {
    char b[64];
    std::snprintf(b, sizeof b, f, v);
    return b;
}

// Thousands with commas: 5400 -> "5,400".
std::string Num(int64_t v) {
    std::string s = std::to_string(v < 0 ? -v : v), out;
    for (size_t i = 0; i < s.size(); ++i) {
        // A comma goes in where the digits still to come are a multiple of three. The test on i
        // keeps a number like 540 from starting with a comma.
        if (i && (s.size() - i) % 3 == 0) out += ',';
        out += s[i];
    }
    return v < 0 ? "-" + out : out;
}

// Linear interpolation between the two nearest sorted values: for {1, 2, 3, 4} and q 0.5, at is
// 1.5, so the result is 2 + (3 - 2) * 0.5 = 2.5. q must lie in 0..1, where 0 gives the minimum and
// 1 the maximum. The vector is taken by value so that sorting leaves the caller's order alone.
// Empty input gives NAN, for which every < or > test is false.
double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return NAN;
    std::sort(v.begin(), v.end());
    const double at = q * double(v.size() - 1);
    const size_t lo = size_t(std::floor(at)), hi = size_t(std::ceil(at));
    return v[lo] + (v[hi] - v[lo]) * (at - double(lo));
}

// One "run" line of a log. day is a fraction of days on the career's clock, coins and diamonds are
// the net change and so can be negative, and spend is the state of the menu visit that came with
// the run.
struct Run {
    double day = 0;
    int run = 0, chapter = 0, mode = 0, furthest = 0;
    bool win = false, first = false, fellAtFirst = false;
    int coins = 0, diamonds = 0;
    Json spend;
};

// A career whose log is missing or empty stays in the list with no runs, so it still counts in the
// averages and as one that did not clear.
struct Career {
    int seed = 0;
    std::vector<Run> runs;
    std::vector<std::pair<double, Json>> spends;  // every menu visit (runs and rests)
    int crashes = 0;
    std::vector<std::string> crashTails;
};

// Reads one JSON object per line. Unknown kinds are passed over, but their "spend" is still kept.
Career Read(const std::string& path, int seed) {
    Career c;
    c.seed = seed;
    std::ifstream f(path);
    std::string line;
    while (std::getline(f, line)) {
        // With exceptions off, a broken line, such as one cut short when a process ended, comes
        // back as discarded and is skipped instead of ending the report.
        Json j = Json::parse(line, nullptr, false);
        if (j.is_discarded()) continue;
        const std::string kind = j.value("kind", "");
        // This stands before the test on kind because visits without a run also change coins and
        // stamina, and the per-day table needs them.
        if (j.contains("spend")) c.spends.emplace_back(j.value("day", 0.0), j["spend"]);
        if (kind == "crash") {
            ++c.crashes;
            // Only three tails are kept per career to keep the report short, while the crash count
            // above goes on.
            if (c.crashTails.size() < 3)
                c.crashTails.push_back((j.value("mode", 0) ? "hard " : "normal ") +
                                       std::to_string(j.value("chapter", 0)) + ": " +
                                       j.value("tail", ""));
        }
        if (kind != "run") continue;
        Run r;
        r.day = j.value("day", 0.0);
        r.run = j.value("run", 0);
        r.chapter = j.value("chapter", 0);
        r.mode = j.value("mode", 0);
        r.furthest = j.value("furthest", 0);
        r.win = j.value("outcome", "") == "win";
        r.first = j.value("first", false);
        r.fellAtFirst = j.value("fellAtFirst", false);
        // A run line has to carry an "earned" object: indexing a missing key makes a null, and
        // value() throws on a null.
        r.coins = j["earned"].value("coins", 0);
        r.diamonds = j["earned"].value("diamonds", 0);
        r.spend = j["spend"];
        c.runs.push_back(std::move(r));
    }
    return c;
}

// Chapters cleared by then: normal 1..14, then hard (15..28).
double Level(const Career& c, double day) {
    // The highest chapter first cleared in each mode is used, not a count of clears. Normal 14 and
    // hard 2 give 16.
    int n = 0, h = 0;
    for (const Run& r : c.runs) {
        // Stopping here relies on the runs being in order of day; a later run must not precede an
        // earlier one in the log.
        if (r.day > day) break;
        if (r.first && r.mode == 0) n = std::max(n, r.chapter);
        if (r.first && r.mode == 1) h = std::max(h, r.chapter);
    }
    return n + h;
}

// Total life and attack of the monsters a chapter's layout places.
struct Strength {
    double life = 0, attack = 0;
    bool ok = false;
};

// Builds a map from (mode, chapter) to the sums over that chapter's layout file. A chapter without
// a table row or a readable layout gets no entry, and Report prints a dash for it.
std::map<std::pair<int, int>, Strength> MonsterStrength() {
    std::map<std::pair<int, int>, Strength> out;
    const std::filesystem::path root(QV_SOURCE_DIR);
    auto table = [&](const char* name) {
        std::ifstream f(root / "Assets/Game/Config/db/english" / (std::string(name) + ".csv"));
        std::stringstream s;
        s << f.rdbuf();
        try {
            return CSVReader::ExplainString(s.str(), nullptr, name);
        } catch (const std::exception&) {
            // A table that throws while being read is replaced by a default-built one, so the rest
            // of the report can still be made.
            return SdTable();
        }
    };
    const SdTable monsters = table("monsters");
    for (int mode = 0; mode < 2; ++mode) {
        const SdTable chapters = table(mode ? "chapters_h" : "chapters");
        for (int c = 1; c <= kChapters; ++c) {
            const SdRecord* row = chapters.Find(c);
            if (!row) continue;
            std::ifstream f(root / "Assets/Game/Resources/chapter/config" /
                            (row->Get("monsters") + ".prefab.json"));
            // A file that cannot be opened reads as empty input, which is also discarded here
            // rather than thrown.
            Json layout = Json::parse(f, nullptr, false);
            if (layout.is_discarded()) continue;
            Strength s;
            for (const Json& lvl : layout.value("children", Json::array()))
                for (const Json& part : lvl.value("children", Json::array())) {
                    // Layouts nest as chapter, level, part, monster. Only the part named
                    // "monsters" is summed, and each child counts once, so a monster placed five
                    // times adds its life five times.
                    if (part.value("name", "") != "monsters") continue;
                    for (const Json& m : part.value("children", Json::array())) {
                        // The node's name starts with the monster's id. atoi stops at the first
                        // character that is not a digit, so "1001 (1)" still gives 1001, and a
                        // name without leading digits gives 0.
                        const int id = std::atoi(m.value("name", "0").c_str());
                        if (const SdRecord* mr = monsters.Find(id)) {
                            s.life += std::atof(mr->Get("hp").c_str());
                            s.attack += std::atof(mr->Get("atk").c_str());
                        }
                    }
                }
            s.ok = true;
            out[{mode, c}] = s;
        }
    }
    return out;
}

// Draws one thin step curve per career and the median over them. days must be above zero because X
// divides by it.
void Svg(const std::vector<Career>& cs, double days, const std::string& path) {
    const double W = 900, H = 520, L = 60, R = 20, T = 30, B = 50;
    const double top = 2 * kChapters;
    auto X = [&](double d) { return L + (W - L - R) * d / days; };
    // SVG's y grows downwards, so the value is taken off the bottom edge: 0 lands at 520 - 50 =
    // 470 and the top value at 470 - 440 = 30, which is the T margin.
    auto Y = [&](double v) { return H - B - (H - T - B) * v / top; };
    std::ostringstream s;
    s << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << W << "\" height=\"" << H
      << "\" font-family=\"sans-serif\" font-size=\"12\">\n"
      << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
      << "<text x=\"" << W / 2 << "\" y=\"18\" text-anchor=\"middle\" font-size=\"14\">"
      << "Chapters cleared by day (" << cs.size() << " careers; median bold)</text>\n";
    for (int v = 0; v <= top; v += 2) {
        s << "<line x1=\"" << L << "\" x2=\"" << W - R << "\" y1=\"" << Y(v) << "\" y2=\"" << Y(v)
          << "\" stroke=\"#e4e4e4\"/>\n";
        // Values above kChapters are hard chapters and are labelled from one again: with 14
        // chapters, 16 becomes "H2".
        const std::string label = v == 0           ? "0"
                                  : v <= kChapters ? std::to_string(v)
                                                   : "H" + std::to_string(v - kChapters);
        s << "<text x=\"" << L - 6 << "\" y=\"" << Y(v) + 4 << "\" text-anchor=\"end\">" << label
          << "</text>\n";
    }
    s << "<line x1=\"" << L << "\" x2=\"" << W - R << "\" y1=\"" << Y(kChapters) << "\" y2=\""
      << Y(kChapters) << "\" stroke=\"#999\" stroke-dasharray=\"4 3\"/>\n";
    const int step = days > 20 ? 5 : days > 5 ? 1 : 1;
    for (int d = 0; d <= int(days); d += step) {
        s << "<text x=\"" << X(d) << "\" y=\"" << H - B + 16 << "\" text-anchor=\"middle\">" << d
          << "</text>\n";
        s << "<line x1=\"" << X(d) << "\" x2=\"" << X(d) << "\" y1=\"" << T << "\" y2=\"" << H - B
          << "\" stroke=\"#f0f0f0\"/>\n";
    }
    s << "<text x=\"" << (L + W - R) / 2 << "\" y=\"" << H - 12
      << "\" text-anchor=\"middle\">day</text>\n";
    s << "<text x=\"16\" y=\"" << (T + H - B) / 2 << "\" transform=\"rotate(-90 16 "
      << (T + H - B) / 2 << ")\" text-anchor=\"middle\">normal chapters, then hard (H)</text>\n";
    const int samples = 400;
    // One row per career with 401 points, since both ends of the time span are sampled. The rows
    // are kept so the median can be taken after the thin lines are drawn.
    std::vector<std::vector<double>> at(cs.size(), std::vector<double>(samples + 1));
    for (size_t i = 0; i < cs.size(); ++i) {
        // Hues are spread evenly round the colour circle: four careers get 0, 90, 180 and 270
        // degrees.
        s << "<polyline fill=\"none\" stroke=\"hsl(" << (i * 360 / std::max<size_t>(cs.size(), 1))
          << ",55%,60%)\" stroke-width=\"1.2\" points=\"";
        for (int k = 0; k <= samples; ++k) {
            const double d = days * k / samples;
            at[i][size_t(k)] = Level(cs[i], d);
            s << X(d) << "," << Y(at[i][size_t(k)]) << " ";
        }
        s << "\"/>\n";
    }
    // The median is drawn last because SVG paints in order, which puts it on top of the other
    // curves. With an even number of careers it can lie between two chapters, for example 3.5
    // between 3 and 4.
    s << "<polyline fill=\"none\" stroke=\"black\" stroke-width=\"3\" points=\"";
    for (int k = 0; k <= samples; ++k) {
        std::vector<double> v;
        for (auto& a : at) v.push_back(a[size_t(k)]);
        s << X(days * k / samples) << "," << Y(Quantile(v, 0.5)) << " ";
    }
    s << "\"/>\n</svg>\n";
    std::ofstream(path, std::ios::trunc) << s.str();
}

}  // namespace

// The sections run in a fixed order for a reason: the first-clear tables, the stalls, the crashes
// and the monster comparison leave behind the values that the targets read near the end.
bool Report(const CareerOptions& o, const std::vector<std::string>& logs, double wallSeconds) {
    std::vector<Career> cs;
    // The place in logs gives the seed: the first path belongs to career 1.
    for (size_t i = 0; i < logs.size(); ++i) cs.push_back(Read(logs[i], int(i) + 1));
    const int n = int(cs.size());
    std::ostringstream md;
    md << "# A player's career\n\nRegenerated from the repository root with\n\n"
       << "    build/bin/quivra-career --seeds " << o.seeds << " --schedule " << o.schedule
       << " --policy " << o.policy << " --days " << o.days << " --jobs " << o.jobs << "\n\n";
    int totalRuns = 0;
    for (auto& c : cs) totalRuns += int(c.runs.size());
    md << "which played " << totalRuns << " runs in " << Fmt("%.0f", wallSeconds)
       << " s of wall time. Each career is a new profile on a clock the simulator moves; "
          "between runs it claims the sign-in, idle rewards, free boxes and bounties, composes, "
          "wears what raises the hero's power (attack x health), rolls talents and strengthens "
          "the worn pieces with its coins and keeps its diamonds for a revive; it plays by the "
          "schedule (sessions: four a day, at 8:00, 12:30, 18:00 and 22:00, until stamina runs "
          "out) the first chapter it has not cleared, normal before hard.\n\n"
       << "![chapters cleared by day](career.svg)\n\n";

    // First clears.
    md << "## First clears\n\n| chapter | mode | careers | runs min / median / p90 / max | days "
          "min / "
          "median / p90 / max | at the median clear: attack, health, account level, gear |\n"
          "|---|---|---|---|---|---|\n";
    // Filled for every mode and chapter, with an empty list where nobody cleared it, so the
    // targets below can look up the last chapter directly.
    std::map<std::pair<int, int>, std::vector<double>> daysTo, runsTo;
    for (int mode = 0; mode < 2; ++mode)
        for (int ch = 1; ch <= kChapters; ++ch) {
            std::vector<double> rr, dd;
            std::vector<std::pair<double, const Run*>> at;
            for (auto& c : cs)
                for (const Run& r : c.runs)
                    if (r.first && r.chapter == ch && r.mode == mode) {
                        rr.push_back(r.run);
                        dd.push_back(r.day);
                        // The pointers lead into the careers' run lists and stay good only because
                        // cs is not changed after it has been read.
                        at.emplace_back(r.day, &r);
                    }
            daysTo[{mode, ch}] = dd;
            runsTo[{mode, ch}] = rr;
            md << "| " << ch << " | " << (mode ? "hard" : "normal") << " | " << rr.size() << "/"
               << n << " | ";
            if (rr.empty()) {
                // Three dashes fill the runs, days and hero columns, so the row keeps its six
                // cells.
                md << "- | - | - |\n";
                continue;
            }
            // These figures cover only the careers that cleared the chapter; the count before them
            // shows how many that was.
            md << Fmt("%.0f", Quantile(rr, 0)) << " / " << Fmt("%.0f", Quantile(rr, 0.5)) << " / "
               << Fmt("%.0f", Quantile(rr, 0.9)) << " / " << Fmt("%.0f", Quantile(rr, 1)) << " | "
               << Fmt("%.1f", Quantile(dd, 0)) << " / " << Fmt("%.1f", Quantile(dd, 0.5)) << " / "
               << Fmt("%.1f", Quantile(dd, 0.9)) << " / " << Fmt("%.1f", Quantile(dd, 1)) << " | ";
            // Sorting by day lets the middle entry stand for the median clear. It must be one real
            // run, as its hero is printed, so an even count takes the upper of the two: index 2 of
            // four.
            std::sort(at.begin(), at.end(), [](auto& a, auto& b) { return a.first < b.first; });
            const Json& s = at[at.size() / 2].second->spend;
            md << s.value("attack", 0) << ", " << s.value("health", 0) << ", "
               << s.value("accountLevel", 0) << ", " << s.value("gear", "") << " |\n";
        }

    // Income and spending per day, averaged over the careers.
    const int nd = int(std::ceil(o.days));
    std::vector<std::map<std::string, double>> in(nd), outc(nd);
    std::vector<double> wasted(nd), runsPerDay(nd);
    for (auto& c : cs) {
        for (const Run& r : c.runs) {
            // An event at or after the end of the last day is counted in the last row instead of
            // running past the vectors.
            const int d = std::min(nd - 1, int(r.day));
            in[d]["runs"] += std::max(0, r.coins);
            // A run that ends with fewer diamonds than it began is booked as revive spending. The
            // key must match the one in outKeys.
            if (r.diamonds < 0) outc[d]["revive diamonds"] += -r.diamonds;
            runsPerDay[d] += 1;
        }
        double prevDay = -1;
        int prevStamina = 0, prevCap = 0, interval = 0, cost = 0;
        bool prevRan = false;
        for (auto& [day, s] : c.spends) {
            const int d = std::min(nd - 1, int(day));
            const Json coinsIn = s.value("coinsIn", Json::object()),
                       coinsOut = s.value("coinsOut", Json::object()),
                       diamondsIn = s.value("diamondsIn", Json::object());
            for (auto it = coinsIn.begin(); it != coinsIn.end(); ++it)
                in[d][it.key()] += it.value().get<double>();
            for (auto it = coinsOut.begin(); it != coinsOut.end(); ++it)
                outc[d][it.key()] += it.value().get<double>();
            // The suffix keeps diamonds apart from coins of the same source within one map, and
            // the diamonds column later finds them by it.
            for (auto it = diamondsIn.begin(); it != diamondsIn.end(); ++it)
                in[d][it.key() + " diamonds"] += it.value().get<double>();
            const int stamina = s.value("stamina", 0);
            // The first visit has nothing to compare with, and an interval of zero would divide by
            // zero below.
            if (prevDay >= 0 && interval > 0) {
                // Stamina points that came back since the last visit, at one per interval seconds.
                // With half a day and an interval of 300 this is 43200 / 300 = 144.
                const double regen = (day - prevDay) * 86400.0 / interval;
                // The free space under the cap after the last visit, less the price of its run.
                // With cap 60, stamina 30 and cost 5 it is 60 - 25 = 35, so of 144 points 109 are
                // lost, and they are booked on the day of the later visit.
                const double room = prevCap - (prevStamina - (prevRan ? cost : 0));
                wasted[d] += std::max(0.0, std::floor(regen - room));
            }
            // The state is stored only now, because the sums above need the previous visit's
            // values.
            prevDay = day;
            prevStamina = stamina;
            prevCap = s.value("staminaCap", 0);
            interval = s.value("staminaInterval", 0);
            cost = s.value("staminaCost", 0);
            // Whether a run followed is inferred from the stamina at the visit being enough to pay
            // for one.
            prevRan = stamina >= cost;
        }
    }
    // These names are the keys used in the logs' coinsIn and coinsOut, in the order of the table's
    // columns. A new source or sink needs an entry here and a heading below, or it is summed but
    // not printed.
    std::vector<std::string> inKeys = {"runs", "idle", "sign-in", "boxes", "bounties"},
                             outKeys = {"strengthening", "talents", "revive diamonds"};
    md << "\n## Per day (mean per career: runs, coins in by source, coins out "
          "by sink, stamina lost at the cap)\n\n| day | runs | "
       << "coins from runs | idle | sign-in | boxes | bounties | diamonds in | strengthening | "
          "talents | "
          "revive "
          "diamonds | stamina lost |\n|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    for (int d = 0; d < nd; ++d) {
        double dia = 0;
        for (auto& [k, v] : in[d])
            if (k.ends_with(" diamonds")) dia += v;
        md << "| " << d << " | " << Fmt("%.1f", runsPerDay[d] / n);
        // Dividing by all careers gives a mean per career, including those that did nothing that
        // day. Indexing a missing key yields zero, so each column is filled.
        for (auto& k : inKeys) md << " | " << Num(int64_t(in[d][k] / n));
        md << " | " << Num(int64_t(dia / n));
        for (auto& k : outKeys) md << " | " << Num(int64_t(outc[d][k] / n));
        md << " | " << Fmt("%.1f", wasted[d] / n) << " |\n";
    }

    // Stalls: 100 runs without a new clear.
    md << "\n## Stalls (100 runs without a new clear)\n\n";
    int stalls = 0;
    for (auto& c : cs) {
        // since and window are always cleared together, so a stall covers exactly the 100 runs
        // since the last first clear or the last stall.
        int since = 0;
        std::vector<const Run*> window;
        for (const Run& r : c.runs) {
            window.push_back(&r);
            if (r.first) {
                since = 0;
                window.clear();
                continue;
            }
            if (++since < 100) continue;
            ++stalls;
            int atFirst = 0, falls = 0;
            double coins = 0;
            std::map<int, int> chapterCount;
            for (const Run* w : window) {
                atFirst += w->fellAtFirst;
                falls += !w->win;
                coins += w->coins;
                // Mode and chapter share one number: hard 3 is 103, taken apart again by % 100 and
                // >= 100. This holds while chapters stay below 100.
                chapterCount[w->chapter + 100 * w->mode]++;
            }
            int key = 0, most = 0;
            for (auto& [k, v] : chapterCount)
                if (v > most) most = v, key = k;
            const Json& s = window.back()->spend;
            md << "- career " << c.seed << ", day " << Fmt("%.1f", r.day) << ": "
               << (key >= 100 ? "hard " : "chapter ") << key % 100 << ": " << falls << " of "
               << window.size() << " fell (" << atFirst << " at level 1); "
               << Num(int64_t(coins / double(window.size()))) << " coins a run; next upgrade "
               << Num(s.value("nextUpgrade", int64_t(-1))) << " with "
               << Num(s.value("coins", int64_t(0))) << " coins; attack " << s.value("attack", 0)
               << ", health " << s.value("health", 0) << ", account level "
               << s.value("accountLevel", 0) << "\n";
            // Starting over makes a long standstill count again: 250 runs without a clear are two
            // stalls.
            since = 0;
            window.clear();
        }
    }
    if (stalls == 0) md << "None.\n";

    // Crashes.
    int crashes = 0;
    for (auto& c : cs) crashes += c.crashes;
    if (crashes) {
        md << "\n## Broken runs\n\n"
           << crashes << " runs ended without a result line; the first:\n\n";
        for (auto& c : cs)
            for (auto& t : c.crashTails) {
                // The chapter, then the run's last lines: the reason and its level.
                const size_t head = t.find(": ") + 2;
                // Read wrote the tail as "normal 3: " and then the output, so the first colon and
                // space end the label. Blank lines are dropped so that the last four lines carry
                // text.
                std::vector<std::string> lines;
                std::istringstream in(t.substr(head));
                for (std::string l; std::getline(in, l);)
                    if (!l.empty()) lines.push_back(l);
                md << "    career " << c.seed << ", " << t.substr(0, head - 2) << ":\n";
                for (size_t k = lines.size() > 4 ? lines.size() - 4 : 0; k < lines.size(); ++k)
                    md << "        " << lines[k] << "\n";
            }
    }

    // Monsters chapter by chapter.
    const auto strength = MonsterStrength();
    bool rising = true;
    md << "\n## Monsters placed per chapter (total life / total attack)\n\n| chapter | normal | "
          "hard |\n|---|---|---|\n";
    for (int ch = 1; ch <= kChapters; ++ch) {
        md << "| " << ch;
        for (int mode = 0; mode < 2; ++mode) {
            auto it = strength.find({mode, ch});
            // For chapter 1 this looks for chapter 0, which the map does not hold, so the first
            // chapter is never called weaker.
            auto prev = strength.find({mode, ch - 1});
            if (it == strength.end()) {
                md << " | -";
                continue;
            }
            // A drop in either life or attack is enough, while equal values pass. A chapter whose
            // predecessor has no entry is not compared.
            bool weaker = prev != strength.end() && (it->second.life < prev->second.life ||
                                                     it->second.attack < prev->second.attack);
            if (weaker) rising = false;
            md << " | " << Num(int64_t(it->second.life)) << " / " << Num(int64_t(it->second.attack))
               << (weaker ? " (weaker than the chapter before)" : "");
        }
        md << " |\n";
    }

    // The targets.
    std::vector<std::string> failed;
    const auto& n14 = daysTo[{0, kChapters}];
    const auto& h14 = daysTo[{1, kChapters}];
    // The hard target is judged only in careers of 45 days or more; the normal one applies to a
    // run of any length, so a short one can fail it.
    const bool full = o.days >= 45;
    // Every career has to clear the chapter, and quantile 1 is the slowest of them, so one late
    // career fails the target.
    if (int(n14.size()) < n || (!n14.empty() && Quantile(n14, 1) > 30))
        failed.push_back("normal 14 within 30 days (" + std::to_string(n14.size()) + "/" +
                         std::to_string(n) + ")");
    if (full && (int(h14.size()) < n || (!h14.empty() && Quantile(h14, 1) > 45)))
        failed.push_back("hard 14 within 45 days (" + std::to_string(h14.size()) + "/" +
                         std::to_string(n) + ")");
    if (stalls) failed.push_back("no stall (" + std::to_string(stalls) + ")");
    // Looks at the spread between careers: with a median of 12 days, a slowest clear on day 25
    // fails because 25 > 24.
    if (!n14.empty() && Quantile(n14, 1) > 2 * Quantile(n14, 0.5))
        failed.push_back("slowest at most twice the median to normal 14 (" +
                         Fmt("%.1f", Quantile(n14, 1)) + " vs " + Fmt("%.1f", Quantile(n14, 0.5)) +
                         " days)");
    if (!rising) failed.push_back("each chapter at least as hard as the one before");
    // A fallen run pays a tenth of a clear. (A fall keeps the coins of the
    // levels cleared before it, so a fall in the first levels pays little
    // whatever the tables say; those are shown beside.)
    std::string poor;
    md << "\n## What a fall pays (mean coins of a fallen run / of a clear; of a fall in levels "
          "1-3)\n\n";
    for (int mode = 0; mode < 2; ++mode)
        for (int ch = 1; ch <= kChapters; ++ch) {
            double fall = 0, early = 0, win = 0;
            int nf = 0, ne = 0, nw = 0;
            for (auto& c : cs)
                for (const Run& r : c.runs) {
                    if (r.chapter != ch || r.mode != mode) continue;
                    if (r.win) {
                        win += r.coins, ++nw;
                        continue;
                    }
                    // Whatever is not a win counts as a fall here.
                    fall += r.coins, ++nf;
                    if (r.furthest <= 3) early += r.coins, ++ne;
                }
            // Without both a fall and a clear there is no ratio, so the chapter is left out and
            // cannot fail the target.
            if (!nf || !nw) continue;
            // The floor of one coin avoids dividing by zero when clears paid nothing. A mean fall
            // of 45 against a clear of 500 gives 0.09, which is under the tenth.
            const double ratio = (fall / nf) / std::max(1.0, win / nw);
            md << "- " << (mode ? "hard " : "normal ") << ch << ": " << Num(int64_t(fall / nf))
               << " / " << Num(int64_t(win / nw)) << " (" << Fmt("%.2f", ratio) << ", " << nf
               << " falls); levels 1-3: "
               << (ne ? Num(int64_t(early / ne)) + " (" + std::to_string(ne) + " falls)" : "-")
               << "\n";
            // Collects all poor chapters into one list, such as "3, hard 5", so they make a single
            // failed target.
            if (ratio < 0.1)
                poor += (poor.empty() ? "" : ", ") + std::string(mode ? "hard " : "") +
                        std::to_string(ch);
        }
    if (!poor.empty()) failed.push_back("a fall pays a tenth of a clear (" + poor + ")");
    if (crashes) failed.push_back("no broken run (" + std::to_string(crashes) + ")");

    std::string verdict = "career: PASS";
    if (!failed.empty()) {
        verdict = "career: FAIL ";
        for (size_t i = 0; i < failed.size(); ++i) verdict += (i ? "; " : "") + failed[i];
    }
    md << "\n## Verdict\n\n    " << verdict << "\n";
    std::error_code ec;
    std::filesystem::create_directories(o.out, ec);
    std::ofstream(o.out + "/career.md", std::ios::trunc) << md.str();
    Svg(cs, o.days, o.out + "/career.svg");
    // The verdict is printed after the file names so that it stays the last line of the output.
    std::cout << md.str() << "\nwritten: " << o.out << "/career.md, " << o.out << "/career.svg\n"
              << verdict << std::endl;
    return failed.empty();
}

}  // namespace qv::career
