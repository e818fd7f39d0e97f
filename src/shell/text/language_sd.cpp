/*
 * Parses the language table into a flat list and finds rows by scanning it from the front.
 */
#include "shell/text/language_sd.h"

#include "platform/core/log.h"

namespace qv {

std::vector<LanguageSD> LanguageSD::alls;

const LanguageSD* LanguageSD::Get(int32_t id) {
    for (const auto& l : alls)
        if (l.id == id) return &l;
    return nullptr;
}

void LanguageSD::Load(const SdTable& table) {
    std::vector<LanguageSD> rows;
    rows.reserve(table.size());
    for (const auto& [key, rec] : table) {
        LanguageSD l;
        l.id = key;
        l.en = rec.Get("en");
        l.na = rec.Get("na");
        if (l.en.empty()) {
            log::Error("table lg: row " + std::to_string(key) + " has no folder name (en)");
            continue;
        }
        rows.push_back(std::move(l));
    }
    // The old rows stay until the new list is complete; pointers from an earlier Get must not be
    // kept past this.
    alls = std::move(rows);
}

}  // namespace qv
