#pragma once
// ChapterSD: the chapter list of the mode being played ("chapters" for the
// normal mode, "chapters_h" for the hard one), keyed by chapter number, and
// the few cells the level run reads from it.
// Lifetime: a static holder, replaced by every load. Threading: main thread.
#include <string>

#include "shell/tables/sd_table.h"

namespace qv {

struct ChapterSD {
    static SdTable table;

    // Loads the chapter list of a mode from the table folder of the language
    // in use and replaces `table`. False (logged, `table` kept) when the file
    // cannot be read.
    static bool Load(int model);
    // Connects "chapters" and "chapters_h" to `table` at table load.
    static void Register();

    static const SdRecord* Row(int chapter) { return table.Find(chapter); }
    // The "monsters" cell: name of the chapter layout ("" when missing).
    static std::string Layout(int chapter);
    static std::string Scene(int chapter);
    static std::string Music(int chapter);
    // "aexp" as an integer; 0 (logged) when it is missing or not a number.
    static int Aexp(int chapter);
    // "lvls", 0 when missing.
    static int Lvls(int chapter);
    // "fcoin": the coins a fallen run brings on top of the drops it
    // collected, so that a run lost early still pays its way. 0 when the
    // column or cell is empty; 0 (logged) when it is not a whole number of
    // coins (negative included).
    static int FallCoin(int chapter);

    // Resource folder of the chapter layouts.
    static constexpr const char* kLayoutRoot = "chapter/config/";
};

}  // namespace qv
