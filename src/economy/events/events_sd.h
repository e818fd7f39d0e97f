#pragma once
// EventsSD: the illustrated stories of the events screen, rows of "events"
// (one row a page) grouped by chapter and then by story in order of first
// appearance; a story takes its title from its first row.
// Lifetime: static `chapter_events`, replaced whole at each table load.
// Threading: main thread only.
#include <map>
#include <string>
#include <vector>

#include "shell/tables/sd_table.h"

namespace qv {

struct EventsSD {
    struct page {
        std::string desc, image;
    };
    struct Event {
        int eventid = 0;
        std::string name;
        std::vector<page> pages;
    };
    static std::map<int, std::vector<Event>> chapter_events;
    // Throws TableError (the old stories kept) for a chapter or story id
    // that does not parse.
    static void Read(const SdTable& t);
};

}  // namespace qv
