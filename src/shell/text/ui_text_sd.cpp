/*
 * Keeps the label texts in a hash map by id, with cells stored raw and "|" converted only when
 * Display is called.
 */
#include "shell/text/ui_text_sd.h"

namespace qv {

std::unordered_map<int32_t, UITextSD> UITextSD::alls;

const UITextSD* UITextSD::Get(int32_t id) {
    auto it = alls.find(id);
    return it == alls.end() ? nullptr : &it->second;
}

void UITextSD::Load(const SdTable& table) {
    std::unordered_map<int32_t, UITextSD> rows;
    rows.reserve(table.size());
    for (const auto& [key, rec] : table) rows[key] = UITextSD{key, rec.Get("lg")};
    // Replacing the whole map drops labels absent from the new table and ends the life of rows
    // returned by Get.
    alls = std::move(rows);
}

std::string UITextSD::Display(std::string_view raw) {
    std::string out(raw);
    for (auto& c : out)
        if (c == '|') c = '\n';
    return out;
}

}  // namespace qv
