/*
 * Turns report calls into lines of text, a short tag followed by the arguments, and appends them
 * to one list, so a test can compare the order of events of different kinds.
 */
#pragma once
// A GameReport that records every event as "name a b c" and provides itself
// while it lives (the previous reporter comes back after).
#include <string>
#include <vector>

#include "services/game_report.h"

namespace qv::test_support {

class RecordingReport : public GameReport {
  public:
    RecordingReport() : provided_(this) {}
    void RbCurCoin(int32_t v) override { Add("coin " + std::to_string(v)); }
    void RbCurDiamond(int32_t v) override { Add("diamond " + std::to_string(v)); }
    void RbAccountLvl(int32_t v) override { Add("lvl " + std::to_string(v)); }
    void RpLvlEnter(int c, int l) override {
        Add("enter " + std::to_string(c) + " " + std::to_string(l));
    }
    void RpLvlDie(int c, int l, const std::string& b) override {
        Add("die " + std::to_string(c) + " " + std::to_string(l) + " " + b);
    }
    void RpJieShuanData(const JieShuanData& d) override {
        // The line below keeps only the level key, so the whole record is copied here; a second
        // end overwrites it, while events holds both lines.
        jd = d;
        Add("end " + std::to_string(d.levelkey));
    }
    void RpSkillLvlUp(int lvl, int sid, int option) override {
        Add("perk " + std::to_string(lvl) + " " + std::to_string(sid) + " " +
            std::to_string(option));
    }
    void RpLookAdStat(int w, int e) override {
        Add("ad " + std::to_string(w) + " " + std::to_string(e));
    }

    std::vector<std::string> events;
    JieShuanData jd;

  private:
    void Add(std::string e) { events.push_back(std::move(e)); }
    // Declared last, so it is destroyed first: the reporter is withdrawn while events and jd still
    // exist.
    ScopedSeam<GameReport> provided_;
};

}  // namespace qv::test_support
