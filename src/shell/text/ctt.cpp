#include "shell/text/ctt.h"

#include "platform/core/log.h"

namespace qv {

SdTable ctt::table;

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    if (from.empty()) return text;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

bool ctt::Has(int32_t id) {
    return table.Contains(id);
}

std::string ctt::cstr(int32_t id) {
    const SdRecord* row = table.Find(id);
    if (!row) {
        log::Error("errcode: no text row " + std::to_string(id));
        return {};
    }
    return row->Get("desc");
}

std::string ctt::ji_bai_di_n_guan_boss(std::string_view nstr) {
    return ReplaceAll(ReplaceAll(cstr(31), "&", nstr), "\\n", "\n");
}

const std::vector<int32_t>& ctt::UsedRows() {
    // Named accessors, then the rows screens read with cstr (0 coins short,
    // 10 and 11 talent levels, 15 reward name) and the error tip codes (81 an
    // NPC's hit-point price the hero cannot pay).
    static const std::vector<int32_t> rows = {18, 19, 20, 21, 23, 24, 25, 30, 31, 32, 33, 34, 35,
                                              36, 38, 39, 40, 43, 44, 47, 48, 49, 50, 51, 52, 53,
                                              55, 66, 67, 68, 74, 76, 77, 78, 0,  10, 11, 15, 1,
                                              2,  9,  12, 13, 14, 80, 81, 88, 89, 90};
    return rows;
}

}  // namespace qv
