#include "persist/equip/db_equip.h"

#include "persist/equip/equip_sd.h"
#include "shell/tables/number_text.h"
#include "shell/tables/table_error.h"

namespace qv {
namespace {

int32_t IntCell(const SdRecord& row, int32_t sid, const char* column) {
    const std::string* cell = row.Find(column);
    std::optional<int32_t> v = cell ? Util::ParseInt32(*cell) : std::nullopt;
    if (!v)
        throw TableError("equip", "equipment " + std::to_string(sid) + ": \"" + column +
                                      "\" is missing or not an integer");
    return *v;
}

}  // namespace

dbEquip::dbEquip(int32_t sid, int32_t lvl) : sdId(sid), level(lvl) {
    init();
}

void dbEquip::init() {
    const SdRecord* row = EquipSD::table.Find(sdId);
    if (!row) throw TableError("equip", "no equipment " + std::to_string(sdId));
    etype = IntCell(*row, sdId, "etype");
    quality = IntCell(*row, sdId, "quality");
    attriAdd = EquipSD::getAttrAdd(sdId, level);
}

std::string dbEquip::getIcon() const {
    return EquipSD::safeget(sdId, "icon");
}

void dbEquip::read(ByteStream& s) {
    ReadFields(*this, s);
    init();
}

}  // namespace qv
