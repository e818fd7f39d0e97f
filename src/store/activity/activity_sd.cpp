#include "store/activity/activity_sd.h"

#include <ctime>
#include <set>

#include "platform/core/charconv.h"
#include "platform/core/log.h"
#include "shell/tables/game_time.h"

namespace qv {

namespace {
bool Whole(std::string_view s, uint32_t& out) {
    if (s.empty()) return false;
    auto r = num::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// "Y.M.D" at 00:00 local time, as game time.
std::optional<uint32_t> LocalDate(std::string_view s) {
    uint32_t v[3];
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
    tm.tm_isdst = -1;
    const std::tm asked = tm;
    const std::time_t t = std::mktime(&tm);
    if (t == std::time_t(-1) || tm.tm_mday != asked.tm_mday || tm.tm_mon != asked.tm_mon)
        return std::nullopt;  // no such day (mktime rolled it over)
    return Util::to_game_time_sec(int64_t(t));
}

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
        const uint64_t s = uint64_t(regtime) + uint64_t(da) * 86400;
        const uint64_t e = uint64_t(regtime) + uint64_t(db) * 86400;
        w.start = s > 0xffffffffull ? 0xffffffffu : uint32_t(s);
        w.end = e > 0xffffffffull ? 0xffffffffu : uint32_t(e);
        return w;
    }
    if (dt == 1) {
        auto s = LocalDate(a), e = LocalDate(b);
        if (!s || !e) return std::nullopt;
        w.start = *s;
        w.end = *e;
        return w;
    }
    return w;  // other kinds: no window
}

std::vector<ActivitySD> ActivitySD::Read(const Json& pays, const Known& known,
                                         std::vector<std::string>* why) {
    std::vector<ActivitySD> out;
    if (!pays.is_array()) return out;
    std::set<uint32_t> ids;
    size_t index = 0;
    for (const Json& j : pays) {
        const std::string where = "activity pack " + std::to_string(index++);
        auto drop = [&](const std::string& reason) {
            const std::string line = where + " dropped: " + reason;
            log::Error(line);
            if (why) why->push_back(line);
        };
        if (!j.is_object()) {
            drop("not an object");
            continue;
        }
        ActivitySD a;
        if (!U32(j, "id", a.id)) {
            drop("\"id\" is not a whole number");
            continue;
        }
        if (!ids.insert(a.id).second) {
            drop("id " + std::to_string(a.id) + " is used twice");
            continue;
        }
        if (!U32(j, "pid", a.pid) || !known.price || !known.price(a.pid)) {
            drop("\"pid\" is not a known price row");
            continue;
        }
        if (!U32(j, "buyc", a.buyc) || a.buyc == 0) {
            drop("\"buyc\" must be a whole number of at least 1");
            continue;
        }
        auto dt = j.find("dt");
        if (dt == j.end() || !dt->is_number_integer() ||
            (dt->get<int64_t>() != 0 && dt->get<int64_t>() != 1)) {
            drop("\"dt\" must be 0 or 1");
            continue;
        }
        a.dt = int32_t(dt->get<int64_t>());
        auto ot = j.find("ot");
        if (ot == j.end() || !ot->is_string()) {
            drop("\"ot\" is not a text");
            continue;
        }
        a.ot = ot->get<std::string>();
        auto w = ParseWindow(a.dt, a.ot, 0);
        if (!w || w->end < w->start) {
            drop("window \"" + a.ot + "\" does not parse");
            continue;
        }
        auto items = j.find("items");
        if (items == j.end() || !items->is_array() || items->empty()) {
            drop("\"items\" must be a non-empty list");
            continue;
        }
        std::string bad;
        for (const Json& ij : *items) {
            item it;
            auto t = ij.is_object() ? ij.find("type") : ij.end();
            if (!ij.is_object() || t == ij.end() || !t->is_string()) {
                bad = "an item has no \"type\"";
                break;
            }
            it.type = t->get<std::string>();
            if (it.type != "d" && it.type != "c" && it.type != "e" && it.type != "m") {
                bad = "item type \"" + it.type + "\" is unknown";
                break;
            }
            if (!U32(ij, "c", it.c) || it.c < 1 || it.c > kMaxCount) {
                bad = "an item count is outside 1.." + std::to_string(kMaxCount);
                break;
            }
            if (it.type == "e" || it.type == "m") {
                const auto& check = it.type == "e" ? known.equip : known.material;
                if (!U32(ij, "id", it.id) || !check || !check(it.id)) {
                    bad = std::string(it.type == "e" ? "equipment" : "material") + " id is unknown";
                    break;
                }
            } else {
                U32(ij, "id", it.id);
            }
            a.items.push_back(it);
        }
        if (!bad.empty()) {
            drop(bad);
            continue;
        }
        out.push_back(std::move(a));
    }
    return out;
}

}  // namespace qv
