/*
 * Walks a chapter layout template as plain JSON and gathers the problems it finds as lines of
 * text, going on after most of them so that one run shows many. CheckLayout tests the root, sorts
 * the numbered children into a map, counts how far the numbers run from 1 without a gap, and hands
 * each level of that run to the monster, entrance, config and NPC checks. These share small lookup
 * helpers that return pointers into the template, or null, and they report through one Errors
 * object into the result.
 */
#include "battle/level/layout_check.h"

#include <map>
#include <set>

#include "platform/core/charconv.h"

namespace qv {

namespace {
std::string NameOf(const Json& n) {
    auto it = n.find("name");
    return it != n.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Null when the list is missing or not an array. An empty array still gives a pointer, so a caller
// that needs at least one child has to test empty() as well.
const Json* Children(const Json& n) {
    auto it = n.find("children");
    return it != n.end() && it->is_array() ? &*it : nullptr;
}

// Looks at direct children only and returns the first match. The pointer refers into the template,
// which must stay unchanged while it is used.
const Json* Child(const Json& n, const std::string& name) {
    if (const Json* ch = Children(n))
        for (const Json& c : *ch)
            if (NameOf(c) == name) return &c;
    return nullptr;
}

const Json* Component(const Json& n, const std::string& type) {
    auto it = n.find("components");
    if (it == n.end() || !it->is_array()) return nullptr;
    for (const Json& c : *it)
        if (c.is_object() && c.value("type", std::string()) == type) return &c;
    return nullptr;
}

// Any node in the subtree (root included) with the component type.
void FindAll(const Json& n, const std::string& type, std::vector<const Json*>& out) {
    if (Component(n, type)) out.push_back(&n);
    if (const Json* ch = Children(n))
        for (const Json& c : *ch) FindAll(c, type, out);
}

// A reference path relative to the template root ("a/b/c"; "" is the root).
const Json* Resolve(const Json& root, const std::string& path) {
    const Json* cur = &root;
    size_t start = 0;
    if (path.empty()) return cur;
    // For "2/door" the first pass takes "2" and moves start to 2; the second finds no slash, takes
    // "door" and leaves the loop. A segment without a matching child makes cur null, which ends
    // the walk and becomes the result.
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string seg =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        cur = Child(*cur, seg);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return cur;
}

bool IsTriggerVolume(const Json& n) {
    for (const char* t : {"Collider"}) {
        const Json* c = Component(n, t);
        if (c && c->value("isTrigger", false)) return true;
    }
    return false;
}
}  // namespace

bool ParsePlaceholderId(const std::string& name, int& id) {
    const auto b = name.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return false;
    const auto e = name.find_last_not_of(" \t\r\n");
    const char* first = name.data() + b;
    const char* last = name.data() + e + 1;
    // Both tests are needed: " 1203 " is trimmed and read to its end, while "12a" parses as 12 but
    // stops at the "a", so r.ptr is not last and the name is refused.
    auto r = num::from_chars(first, last, id);
    return r.ec == std::errc() && r.ptr == last;
}

namespace {
// Collects the report's errors as "where: what".
struct Errors {
    // A reference, so the report has to outlive this object; it also lets the const call operator
    // append to the report.
    LayoutReport& rep;
    void operator()(const std::string& where, const std::string& what) const {
        rep.errors.push_back(where.empty() ? what : where + ": " + what);
    }
};

// The root's children named as whole numbers, by number; misnamed and
// repeated ones are reported.
std::map<int, const Json*> LevelNodes(const Json& root, const Errors& err) {
    std::map<int, const Json*> levels;
    const Json* ch = Children(root);
    if (!ch) return levels;
    for (const Json& c : *ch) {
        const std::string name = NameOf(c);
        int n = 0;
        auto r = num::from_chars(name.data(), name.data() + name.size(), n);
        // Children whose names are not numbers are other parts of the layout and are passed over
        // without an error.
        if (name.empty() || r.ec != std::errc() || r.ptr != name.data() + name.size()) continue;
        // Writing the number back catches spellings that parse but differ: "01" gives 1, and "1"
        // is not "01". Zero and negative numbers fail the first test.
        if (n < 1 || std::to_string(n) != name) {
            err("level \"" + name + "\"", "level names are 1, 2, 3, ...");
            continue;
        }
        // emplace keeps the node found first, so with two children of the same number only the
        // first has its contents checked.
        if (!levels.emplace(n, &c).second) err("level " + name, "appears twice");
    }
    return levels;
}

// The "monsters" placeholders; the last level needs a boss among them.
void CheckMonsters(const Json& lvl, const std::string& where, bool last, const LayoutIds& ids,
                   const Errors& err) {
    const Json* monsters = Child(lvl, "monsters");
    const Json* mch = monsters ? Children(*monsters) : nullptr;
    bool boss = false;
    if (!monsters) {
        err(where, "no \"monsters\" object");
    } else if (!mch || mch->empty()) {
        err(where, "\"monsters\" holds no placeholder");
    } else {
        for (const Json& p : *mch) {
            int id = 0;
            const std::string pn = NameOf(p);
            if (!ParsePlaceholderId(pn, id)) {
                err(where, "placeholder \"" + pn + "\" is not a monster id");
                continue;
            }
            // An empty lookup skips its test, which is how a caller without tables gets a check of
            // the structure alone.
            if (ids.monster && !ids.monster(id))
                err(where, "monster " + std::to_string(id) + " is not in the monster table");
            if (ids.boss && ids.boss(id)) boss = true;
        }
    }
    // Also reached when the placeholders are missing, so a last level without monsters gets this
    // error on top of the earlier one if a boss lookup is given.
    if (last && ids.boss && !boss) err(where, "the last level has no boss");
}

// The way in: entrance volumes or a "feiji" carrier, and for level 1 the
// chapter's starting point.
void CheckEntrances(const Json& lvl, const std::string& where, int n, const Errors& err) {
    std::vector<const Json*> entrances;
    // Entrances may sit at any depth below the level, whereas "feiji" and "enterPoint" must be its
    // direct children.
    FindAll(lvl, "LvlEnterTrigger", entrances);
    const Json* feiji = Child(lvl, "feiji");
    if (feiji && !Component(*feiji, "LvlPlaneTrigger"))
        err(where, "\"feiji\" has no LvlPlaneTrigger");
    // A "feiji" without its component still counts as the way in here, so that mistake is reported
    // once and not as a missing entrance too.
    if (entrances.empty() && !feiji) err(where, "no entrance with LvlEnterTrigger");
    for (const Json* e : entrances)
        if (!IsTriggerVolume(*e))
            err(where, "entrance \"" + NameOf(*e) + "\" has no trigger collider");
    if (n == 1 && !Child(lvl, "enterPoint") && !feiji)
        err(where, "no \"enterPoint\" (or \"feiji\") for the chapter start");
}

// The LvlConfig; every level but the last opens a gate and shows the way on.
void CheckConfig(const Json& root, const Json& lvl, const std::string& where, bool last,
                 const Errors& err) {
    const Json* cfg = Component(lvl, "LvlConfig");
    if (!cfg) {
        err(where, "no LvlConfig");
        return;
    }
    if (last) return;
    auto gates = cfg->find("LvlCmptOpenGate");
    int found = 0;
    if (gates != cfg->end() && gates->is_array()) {
        for (const Json& g : *gates) {
            const std::string path = g.is_string() ? g.get<std::string>() : "";
            // Gate paths start at the template root and not at the level, so a gate of level 2
            // reads like "2/door".
            const Json* gn = Resolve(root, path);
            if (!gn)
                err(where, "gate \"" + path + "\" not found");
            else if (!Component(*gn, "LvlGate"))
                err(where, "gate \"" + path + "\" has no LvlGate");
            else
                ++found;
        }
    }
    // Only gates that resolved and carry LvlGate were counted, so a list made up of broken entries
    // gives this error as well as one for each entry.
    if (found == 0) err(where, "LvlConfig opens no gate");
    if (!Child(lvl, "path_arrow") && !cfg->contains("nextLvlArrawEff"))
        err(where, "no \"path_arrow\"");
}

void CheckNpcs(const Json& lvl, const std::string& where, const LayoutIds& ids, const Errors& err) {
    const Json* npc = Child(lvl, "npc");
    // NPCs are optional: a level without the object, or without a child list in it, passes.
    if (!npc || !Children(*npc)) return;
    for (const Json& p : *Children(*npc)) {
        int id = 0;
        const std::string pn = NameOf(p);
        if (!ParsePlaceholderId(pn, id))
            err(where, "npc placeholder \"" + pn + "\" is not an NPC id");
        else if (ids.npc && !ids.npc(id))
            err(where, "npc " + std::to_string(id) + " is not in the NPC table");
    }
}
}  // namespace

LayoutReport CheckLayout(const Json& root, const LayoutIds& ids) {
    LayoutReport rep;
    const Errors err{rep};
    if (!root.is_object()) {
        err("", "layout is not an object");
        return rep;
    }
    if (!Component(root, "LvlsConfig")) err("", "root has no LvlsConfig");

    std::map<int, const Json*> levels = LevelNodes(root, err);
    // With levels 1, 2 and 4 the count stops at 2. Level 4 is then reported as unreachable because
    // 3 is missing, and level 2 is treated as the last one, so it is the one that needs a boss.
    int count = 0;
    while (levels.count(count + 1)) ++count;
    rep.levels = count;
    if (count == 0) err("", "no level \"1\"");
    for (auto& [n, node] : levels)
        if (n > count)
            err("level " + std::to_string(n),
                "unreachable: level " + std::to_string(count + 1) + " is missing");

    for (int n = 1; n <= count; ++n) {
        // The count has shown that each key from 1 to count exists, so operator[] finds a node
        // here and does not insert a null.
        const Json& lvl = *levels[n];
        const std::string where = "level " + std::to_string(n);
        const bool last = n == count;
        CheckMonsters(lvl, where, last, ids, err);
        CheckEntrances(lvl, where, n, err);
        CheckConfig(root, lvl, where, last, err);
        CheckNpcs(lvl, where, ids, err);
    }
    return rep;
}

}  // namespace qv
