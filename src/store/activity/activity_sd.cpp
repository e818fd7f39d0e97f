/*
 * Turns the JSON list of limited-time packs into checked definitions. Read walks the array and
 * hands each entry to ReadPack, which checks the plain fields itself and leaves the window to
 * ReadWindow and the contents to ReadItem. These helpers return the first problem as text, and an
 * empty text means good. ParseWindow also serves callers directly, because a window counted in
 * days can only be placed once its base time is known.
 */
#include "store/activity/activity_sd.h"

#include <ctime>
#include <set>

#include "platform/core/charconv.h"
#include "platform/core/log.h"
#include "shell/tables/game_time.h"

namespace qv {

namespace {
// Succeeds only when the number takes up the complete text: "12" gives 12, while "", "12x" and
// "1.5" are refused.
bool Whole(std::string_view s, uint32_t& out) {
    if (s.empty()) return false;
    auto r = num::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// "Y.M.D" at 00:00 local time, as game time.
std::optional<uint32_t> LocalDate(std::string_view s) {
    uint32_t v[3];
    // The first two rounds cut at a dot and the third takes all that is left. So "2024.5" fails
    // for want of a second dot, and "2024.5.1.2" fails because "1.2" is not a whole number.
    for (int i = 0; i < 3; ++i) {
        const size_t dot = i < 2 ? s.find('.') : s.size();
        if (dot == std::string_view::npos) return std::nullopt;
        if (!Whole(s.substr(0, dot), v[i])) return std::nullopt;
        s = i < 2 ? s.substr(dot + 1) : std::string_view();
    }
    if (v[0] < 1970 || v[0] > 2150 || v[1] < 1 || v[1] > 12 || v[2] < 1 || v[2] > 31)
        return std::nullopt;
    std::tm tm{};
    tm.tm_year = int(v[0]) - 1900;
    tm.tm_mon = int(v[1]) - 1;
    tm.tm_mday = int(v[2]);
    // A negative value leaves it to mktime to work out whether daylight saving applies on that
    // date.
    tm.tm_isdst = -1;
    // mktime normalises its argument in place, so the asked date is kept for comparison: 2023.2.30
    // comes back as 2 March and is refused.
    const std::tm asked = tm;
    const std::time_t t = std::mktime(&tm);
    if (t == std::time_t(-1) || tm.tm_mday != asked.tm_mday || tm.tm_mon != asked.tm_mon)
        return std::nullopt;  // no such day (mktime rolled it over)
    return Util::to_game_time_sec(int64_t(t));
}

// Writes `out` only on success, so a caller's default survives a missing key, a negative or
// fractional number, or a value above 32 bits.
bool U32(const Json& j, const char* k, uint32_t& out) {
    auto it = j.find(k);
    if (it == j.end() || !it->is_number_unsigned()) return false;
    const auto v = it->get<uint64_t>();
    if (v > 0xffffffffull) return false;
    out = uint32_t(v);
    return true;
}
}  // namespace

std::optional<ActivitySD::Window> ActivitySD::ParseWindow(int32_t dt, const std::string& ot,
                                                          uint32_t regtime) {
    const size_t dash = ot.find('-');
    if (dash == std::string::npos) return std::nullopt;
    const std::string_view a = std::string_view(ot).substr(0, dash);
    const std::string_view b = std::string_view(ot).substr(dash + 1);
    Window w;
    if (dt == 0) {
        uint32_t da = 0, db = 0;
        if (!Whole(a, da) || !Whole(b, db)) return std::nullopt;
        // The sums are made in 64 bits and then capped, so a huge day count pins to the latest
        // time instead of wrapping round to an early one. With regtime 1000, "3-10" gives 260200
        // to 865000.
        const uint64_t s = uint64_t(regtime) + uint64_t(da) * 86400;
        const uint64_t e = uint64_t(regtime) + uint64_t(db) * 86400;
        w.start = s > 0xffffffffull ? 0xffffffffu : uint32_t(s);
        w.end = e > 0xffffffffull ? 0xffffffffu : uint32_t(e);
        return w;
    }
    if (dt == 1) {
        auto s = LocalDate(a), e = LocalDate(b);
        if (!s || !e) return std::nullopt;
        // Both ends are midnights, so "2024.5.1-2024.5.3" closes as 3 May begins.
        w.start = *s;
        w.end = *e;
        return w;
    }
    return w;  // other kinds: no window
}

namespace {
// One item of a pack; the reason it is bad, or "" when good.
std::string ReadItem(const Json& ij, const ActivitySD::Known& known, ActivitySD::item& it) {
    auto t = ij.is_object() ? ij.find("type") : ij.end();
    if (!ij.is_object() || t == ij.end() || !t->is_string()) return "an item has no \"type\"";
    it.type = t->get<std::string>();
    if (it.type != "d" && it.type != "c" && it.type != "e" && it.type != "m")
        return "item type \"" + it.type + "\" is unknown";
    if (!U32(ij, "c", it.c) || it.c < 1 || it.c > ActivitySD::kMaxCount)
        return "an item count is outside 1.." + std::to_string(ActivitySD::kMaxCount);
    if (it.type == "e" || it.type == "m") {
        // A lookup that was not supplied counts as "unknown", so the item is refused rather than
        // accepted unchecked.
        const auto& check = it.type == "e" ? known.equip : known.material;
        if (!U32(ij, "id", it.id) || !check || !check(it.id))
            return std::string(it.type == "e" ? "equipment" : "material") + " id is unknown";
    } else {
        // Kinds "d" and "c" need no id; the result is ignored and a missing one stays 0.
        U32(ij, "id", it.id);
    }
    return "";
}

// "dt", "ot" and the window they make.
std::string ReadWindow(const Json& j, ActivitySD& a) {
    auto dt = j.find("dt");
    if (dt == j.end() || !dt->is_number_integer() ||
        (dt->get<int64_t>() != 0 && dt->get<int64_t>() != 1))
        return "\"dt\" must be 0 or 1";
    a.dt = int32_t(dt->get<int64_t>());
    auto ot = j.find("ot");
    if (ot == j.end() || !ot->is_string()) return "\"ot\" is not a text";
    a.ot = ot->get<std::string>();
    // A base time of 0 is enough for this check: a real one moves both ends by the same amount and
    // cannot reverse their order.
    auto w = ActivitySD::ParseWindow(a.dt, a.ot, 0);
    if (!w || w->end < w->start) return "window \"" + a.ot + "\" does not parse";
    return "";
}

// One pack definition into `a`; the reason it is dropped, or "" when good.
// `ids` holds the ids taken so far.
std::string ReadPack(const Json& j, const ActivitySD::Known& known, std::set<uint32_t>& ids,
                     ActivitySD& a) {
    if (!j.is_object()) return "not an object";
    if (!U32(j, "id", a.id)) return "\"id\" is not a whole number";
    // The id is taken here, before the remaining checks, so a later entry with the same id is
    // dropped even when this one turns out bad.
    if (!ids.insert(a.id).second) return "id " + std::to_string(a.id) + " is used twice";
    if (!U32(j, "pid", a.pid) || !known.price || !known.price(a.pid))
        return "\"pid\" is not a known price row";
    if (!U32(j, "buyc", a.buyc) || a.buyc == 0)
        return "\"buyc\" must be a whole number of at least 1";
    if (std::string bad = ReadWindow(j, a); !bad.empty()) return bad;
    auto items = j.find("items");
    if (items == j.end() || !items->is_array() || items->empty())
        return "\"items\" must be a non-empty list";
    for (const Json& ij : *items) {
        ActivitySD::item it;
        if (std::string bad = ReadItem(ij, known, it); !bad.empty()) return bad;
        a.items.push_back(it);
    }
    return "";
}
}  // namespace

std::vector<ActivitySD> ActivitySD::Read(const Json& pays, const Known& known,
                                         std::vector<std::string>* why) {
    std::vector<ActivitySD> out;
    if (!pays.is_array()) return out;
    std::set<uint32_t> ids;
    size_t index = 0;
    for (const Json& j : pays) {
        // The index counts dropped entries too, so the number in the log is the entry's position
        // in the array, from 0.
        const std::string where = "activity pack " + std::to_string(index++);
        ActivitySD a;
        const std::string bad = ReadPack(j, known, ids, a);
        if (bad.empty()) {
            out.push_back(std::move(a));
            continue;
        }
        const std::string line = where + " dropped: " + bad;
        log::Error(line);
        if (why) why->push_back(line);
    }
    return out;
}

}  // namespace qv
