/*
 * Loads the buff table and looks its rows up by id. Register hands read to the table loader; read
 * checks each record with readRow and fills a fresh map, which then replaces all. A bad row is
 * logged and skipped without stopping the others. Pointers from safeget and parser point into all,
 * so they hold only until the next read.
 */
#include "combat/buffs/buff_sd.h"

#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "shell/static_data_mgr.h"
#include "shell/tables/cell_parsers.h"
#include "shell/tables/number_text.h"

namespace qv {

std::map<int, BuffSD> BuffSD::all;

namespace {
std::optional<std::string> EffCell(const SdRecord& r, const char* column) {
    std::optional<std::string> out;
    Util::parser(out, column, r, BuffSD::kEffRoot);
    return out;
}

// Kinds that repeat every aff_i seconds (ice only when it also hurts).
bool Repeats(const BuffSD& b) {
    // These kinds start a repeating timer in Buff::Setup, so readRow insists on a usable interval
    // for them.
    switch (b.type) {
        case BuffSD::type_hp:
        case BuffSD::type_st_buff:
        case BuffSD::type_area_hp:
            return true;
        case BuffSD::type_ice:
            return b.arg1 != 0.f;
        default:
            return false;
    }
}
}  // namespace

bool BuffSD::readRow(int id, const SdRecord& r, BuffSD& b, std::string& err) {
    // Starts from the defaults, so nothing left in b by the caller carries over.
    b = BuffSD{};
    b.id = id;
    Util::parser(b.type, "type", r);
    Util::parser(b.arg1, "arg1", r);
    Util::parser(b.arg2, "arg2", r);
    Util::parser(b.life, "life", r);
    Util::parser(b.aff_i, "aff_i", r);
    b.eff = EffCell(r, "eff");
    b.effl = EffCell(r, "effl");
    Util::parser(b.epos, "epos", r);
    Util::parser(b.at, "at", r);
    Util::parser(b.ltype, "ltype", r);
    Util::parser(b.hitp, "hitp", r);
    // ltype becomes an array index in BuffList, so a row outside the slots must not get in.
    if (b.ltype < 0 || b.ltype >= layer_num) {
        err = "layer " + std::to_string(b.ltype) + " outside 0.." + std::to_string(layer_num - 1);
        return false;
    }
    // Written as a negated comparison so that nan is refused along with 0 and negative values.
    if (Repeats(b) && !(b.aff_i > 0.f)) {
        err = "tick interval aff_i must be above 0";
        return false;
    }
    return true;
}

int BuffSD::read(const SdTable& table) {
    std::map<int, BuffSD> rows;
    int skipped = 0;
    for (const auto& [id, rec] : table) {
        BuffSD b;
        std::string err;
        if (!readRow(id, rec, b, err)) {
            log::Error("buff row " + std::to_string(id) + " skipped: " + err);
            ++skipped;
            continue;
        }
        rows[id] = std::move(b);
    }
    // Replaced only after the loop, so ids missing from the new table disappear as well.
    all = std::move(rows);
    return skipped;
}

const BuffSD* BuffSD::safeget(int id) {
    auto it = all.find(id);
    return it == all.end() ? nullptr : &it->second;
}

const BuffSD* BuffSD::parser(const SdRecord& record, const char* column) {
    const std::string* cell = record.Find(column);
    if (!cell) return nullptr;
    auto v = Util::ParseInt32(*cell);
    // No number or 0 means no buff and is not logged; only a nonzero id without a row is an error.
    if (!v || *v == 0) return nullptr;
    if (const BuffSD* b = safeget(*v)) return b;
    log::Error("buff id error id=" + std::to_string(*v));
    return nullptr;
}

void BuffSD::Register() {
    StaticDataMgr::SetReceiver("buff", [](const SdTable& t) { read(t); });
}

}  // namespace qv
