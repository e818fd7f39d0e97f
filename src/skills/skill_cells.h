#pragma once
// Cells of the skill tables ("mskills", "saffect", "skills") read the one
// way: numbers through the table cell parsers (a bad or missing cell reads
// 0), effect and projectile templates as resource paths under a folder
// (empty when the cell is empty or names no template, which is logged).
// Threading: main thread (templates load through the resource store).
#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "shell/tables/sd_table.h"

namespace qv::skillcell {

int Int(const SdRecord& r, std::string_view column);
float Float(const SdRecord& r, std::string_view column);
Vec2 Pair(const SdRecord& r, std::string_view column);
// A template cell below `folder` (the skill effect folder unless given).
std::string Template(const SdRecord& r, std::string_view column);
std::string Template(const SdRecord& r, std::string_view column, std::string_view folder);

}  // namespace qv::skillcell
