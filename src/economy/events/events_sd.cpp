/*
 * Groups the rows of "events" into stories by chapter, one page per row. Rows of a story need not
 * be adjacent: ids 5, 7, 5 in one chapter give story 5 two pages, followed by story 7.
 */
#include "economy/events/events_sd.h"

#include "shell/tables/cell_parsers.h"
#include "shell/tables/table_error.h"

namespace qv {

std::map<int, std::vector<EventsSD::Event>> EventsSD::chapter_events;

void EventsSD::Read(const SdTable& t) {
    std::map<int, std::vector<Event>> out;
    for (const auto& [key, row] : t) {
        int32_t chapter = 0, eventid = 0;
        for (auto [col, v] : {std::pair{"chapter", &chapter}, std::pair{"eventid", &eventid}})
            if (row.Get(col).empty() || !Util::parser(*v, col, row))
                throw TableError("events", "row " + std::to_string(key) + ": \"" + col +
                                               "\" is not a whole number");
        std::vector<Event>& list = out[chapter];
        Event* e = nullptr;
        for (Event& x : list)
            if (x.eventid == eventid) e = &x;
        if (!e) {
            list.push_back({eventid, row.Get("name"), {}});
            // This pointer into the list is good only until the next push_back, so it is looked up
            // afresh for each row.
            e = &list.back();
        }
        e->pages.push_back({row.Get("desc"), row.Get("image")});
    }
    // Replaced only after all rows have been read.
    chapter_events = std::move(out);
}

}  // namespace qv
