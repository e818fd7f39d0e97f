#pragma once
// `quivra-tables check DIR`: hands every table of a folder of CSV tables to
// the game's own table receivers, in the game's load order, and collects
// every problem they report or throw as "table:row:column: message" ("-" for
// a row or column the problem has none of). Only in the full tool, which
// links the game; the packer used by the build does without it.
// Threading: main thread, once per process (it wires the game's receivers).
#include <iosfwd>
#include <string>

namespace qvtools {

// Writes each problem as one line to `out`; returns how many there were.
int CheckTables(const std::string& dir, std::ostream& out);

}  // namespace qvtools
