/*
 * Holds one chapter table and turns its cells into strings and numbers. Load or the receivers set
 * by Register fill the table, each fill replacing the last, and the getters look the row up anew
 * on every call, so they follow a mode change at once. A missing row reads as an empty string or
 * 0.
 */
#include "battle/run/chapter_sd.h"

#include "platform/core/charconv.h"
#include "platform/core/log.h"
#include "shell/static_data_mgr.h"
#include "shell/tables/csv_reader.h"

namespace qv {

SdTable ChapterSD::table;

namespace {
// The whole cell must be a number: "12" passes, while "12a" stops at the a, short of the end, and
// fails.
bool ParseInt(const std::string& s, int& out) {
    auto r = num::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
std::string Cell(int chapter, const char* column) {
    const SdRecord* r = ChapterSD::Row(chapter);
    return r ? r->Get(column) : std::string();
}
}  // namespace

bool ChapterSD::Load(int model) {
    const std::string name = model == 0 ? "chapters" : "chapters_h";
    try {
        // The assignment happens only after the reader has returned, so a throw leaves the
        // previous list in use.
        table = CSVReader::LoadExcelFormTxt(StaticDataMgr::path + name);
        return true;
    } catch (const std::exception& e) {
        log::Error("chapter list " + name + " not loaded: " + e.what());
        return false;
    }
}

void ChapterSD::Register() {
    StaticDataMgr::SetReceiver("chapters", [](const SdTable& t) { table = t; });
    StaticDataMgr::SetReceiver("chapters_h", [](const SdTable& t) { table = t; });
}

std::string ChapterSD::Layout(int chapter) {
    return Cell(chapter, "monsters");
}
std::string ChapterSD::Scene(int chapter) {
    return Cell(chapter, "scene");
}
std::string ChapterSD::Music(int chapter) {
    return Cell(chapter, "music");
}

int ChapterSD::Aexp(int chapter) {
    const SdRecord* r = Row(chapter);
    if (!r) return 0;
    int v = 0;
    if (!ParseInt(r->Get("aexp"), v)) {
        log::Error("chapter " + std::to_string(chapter) + ": bad aexp \"" + r->Get("aexp") + "\"");
        return 0;
    }
    return v;
}

int ChapterSD::FallCoin(int chapter) {
    const std::string cell = Cell(chapter, "fcoin");
    if (cell.empty()) return 0;
    int v = 0;
    // "-5" parses as a number, so the sign needs its own test.
    if (!ParseInt(cell, v) || v < 0) {
        log::Error("chapter " + std::to_string(chapter) + ": bad fcoin \"" + cell + "\"");
        return 0;
    }
    return v;
}

int ChapterSD::Lvls(int chapter) {
    int v = 0;
    // Unlike Aexp, a bad cell gives 0 without a log line.
    return ParseInt(Cell(chapter, "lvls"), v) ? v : 0;
}

}  // namespace qv
