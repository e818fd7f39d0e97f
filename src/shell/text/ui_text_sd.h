#pragma once
// UITextSD: the screens' fixed labels, table "uitxt" of the language in use,
// keyed by label id. Column "lg" holds the text; "|" in it is a line break.
// Lifetime: static holder, replaced whole on each load (a language change
// reloads it). Threading: main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "shell/tables/sd_table.h"

namespace qv {

struct UITextSD {
    int32_t id = 0;
    std::string lg;

    static std::unordered_map<int32_t, UITextSD> alls;
    // The row of that label id, or nullptr.
    static const UITextSD* Get(int32_t id);
    // Takes a loaded "uitxt" table.
    static void Load(const SdTable& table);
    // A label text as shown: each "|" becomes a line feed.
    static std::string Display(std::string_view raw);
};

}  // namespace qv
