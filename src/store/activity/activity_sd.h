#pragma once
// The limited-time activity packs as the configuration defines them (the
// "active_pays" array), checked when they are read: "id" a unique whole
// number, "pid" one of the activity price rows, "buyc" at least 1, "dt" 0
// (days after the first sight) or 1 (calendar dates), "ot" a window that
// parses and does not end before it starts, and "items" of kinds "d", "c",
// "e", "m" with known equipment or material ids and counts from 1 to
// kMaxCount. A definition that fails is dropped with a log line naming it.
// Threading: pure apart from the log and the table lookups (main thread).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/resources.h"

namespace qv {

struct ActivitySD {
    struct item {
        std::string type;
        uint32_t id = 0;
        uint32_t c = 0;
    };
    uint32_t id = 0, pid = 0, buyc = 0;
    int32_t dt = 0;
    std::string ot;
    std::vector<item> items;

    static constexpr uint32_t kMaxCount = 1000000;

    // What the reader asks of the game's tables.
    struct Known {
        std::function<bool(uint32_t pid)> price;
        std::function<bool(uint32_t id)> equip, material;
    };
    // The good definitions in file order. `why` (optional) collects one line
    // per dropped definition (also logged).
    static std::vector<ActivitySD> Read(const Json& activePays, const Known& known,
                                        std::vector<std::string>* why = nullptr);
    // The window of "ot": dt 0 from regtime, dt 1 from local dates. None when
    // it does not parse.
    struct Window {
        uint32_t start = 0, end = 0;
    };
    static std::optional<Window> ParseWindow(int32_t dt, const std::string& ot, uint32_t regtime);
};

}  // namespace qv
