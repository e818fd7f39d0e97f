#pragma once
// Checks a chapter layout template (its data, before anything is built):
// the root carries LvlsConfig; its level children are named 1..N with no
// gap; every level has a non-empty "monsters" object whose placeholders are
// monster ids, an entrance volume with LvlEnterTrigger (a trigger collider)
// or a "feiji" carrier, and a LvlConfig; every level but the last opens at
// least one gate (each an object carrying LvlGate) and has a "path_arrow";
// level 1 has an "enterPoint" or a "feiji"; "npc" placeholders are NPC ids;
// the last level holds a boss. Ids are checked only when the lookups are
// given.
// Used by the chapter start (structure only) and by the quivra-layout tool.
// Lifetime: pure functions. Threading: any thread.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/resources.h"

namespace qv {

struct LayoutIds {
    std::function<bool(int)> monster;  // the id is a row of the monster table
    std::function<bool(int)> boss;     // ... and that row is a boss
    std::function<bool(int)> npc;      // the id is a row of the NPC table
};

struct LayoutReport {
    int levels = 0;
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

LayoutReport CheckLayout(const Json& root, const LayoutIds& ids = {});

// A placeholder name as a monster or NPC id: surrounding blanks ignored, the
// rest a whole decimal number.
bool ParsePlaceholderId(const std::string& name, int& id);

}  // namespace qv
