/*
 * Reads typed cells of a skill table row and falls back to zero or an empty string, so callers get
 * a usable value without checking for errors. Template accepts a path only after the template
 * behind it has loaded.
 */
#include "skills/skill_cells.h"

#include <cmath>
#include <optional>

#include "platform/core/log.h"
#include "shell/tables/cell_parsers.h"
#include "skills/skill_effects.h"
#include "skills/skill_tables.h"

namespace qv::skillcell {

int Int(const SdRecord& r, std::string_view column) {
    int32_t v = 0;
    Util::parser(v, column, r);
    return v;
}

float Float(const SdRecord& r, std::string_view column) {
    float v = 0;
    // A number that parses but is infinite or NaN also becomes 0, since it would otherwise spread
    // through later arithmetic.
    if (!Util::parser(v, column, r) || !std::isfinite(v)) v = 0;
    return v;
}

Vec2 Pair(const SdRecord& r, std::string_view column) {
    Vec2 v(0);
    Util::parser(v, column, r);
    return v;
}

std::string Template(const SdRecord& r, std::string_view column) {
    return Template(r, column, MSkillSD::effpath);
}

std::string Template(const SdRecord& r, std::string_view column, std::string_view folder) {
    std::optional<std::string> out;
    // The loader serves as the existence test, so reading the table also loads the templates it
    // names.
    Util::parser(out, column, r, folder,
                 [](const std::string& p) { return LoadSkillTemplate(p) != nullptr; });
    if (!out) {
        const std::string cell = r.Get(column);
        if (!cell.empty())
            log::Error("skill table column " + std::string(column) + ": no template " +
                       std::string(folder) + cell);
    }
    return out.value_or(std::string());
}

}  // namespace qv::skillcell
