/*
 * Turns a saved id and level into a usable piece and passes its wearing and level changes on to
 * the wearer. Building from an id and reading a save both go through init, which fills the fields
 * derived from the table. The wearer is looked up at each call, so pieces can move and change
 * level while there is none.
 */
#include "persist/equip/db_equip.h"

#include <atomic>
#include <optional>

#include "persist/bag/baggage_pd.h"
#include "persist/equip/equip_sd.h"
#include "persist/equip/equip_wearer.h"
#include "platform/core/log.h"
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

uint64_t NextUid() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1);
}

}  // namespace

dbEquip::dbEquip() : uid(NextUid()) {}

dbEquip::dbEquip(int32_t sid, int32_t lvl) : sdId(sid), level(lvl), uid(NextUid()) {
    init();
}

void dbEquip::init() {
    const SdRecord* row = EquipSD::table.Find(sdId);
    if (!row) throw TableError("equip", "no equipment " + std::to_string(sdId));
    etype = IntCell(*row, sdId, "etype");
    quality = IntCell(*row, sdId, "quality");
    // Needs `level` already set. With a base of 10 and a factor of 2, level 3 gives 3 x 2 + 10 =
    // 16.
    attriAdd = EquipSD::getAttrAdd(sdId, level);
    known_ = true;
}

std::string dbEquip::getIcon() const {
    return EquipSD::safeget(sdId, "icon");
}

void dbEquip::attach() const {
    if (!known_) return;
    if (EquipWearer* w = Seam<EquipWearer>::get()) w->Attach(*this);
}

void dbEquip::detach() const {
    if (!known_) return;
    if (EquipWearer* w = Seam<EquipWearer>::get()) w->Detach(*this);
}

void dbEquip::chgLvl(int32_t curL) {
    const int32_t old = level;
    // Values beyond 16 bits wrap instead of stopping at the limit: 40000 becomes -25536.
    const int32_t next = int32_t(int16_t(curL));
    const bool worn = Role::WhereEquip(this) == 0;
    // Set before ChangeLevel, which expects the piece to carry the new level already; attriAdd
    // still holds the old value during that call.
    level = next;
    if (worn && known_)
        if (EquipWearer* w = Seam<EquipWearer>::get()) w->ChangeLevel(*this, old, next);
    if (Role::bag) Role::bag->ondirty();
    if (known_) attriAdd = EquipSD::getAttrAdd(sdId, level);
}

void dbEquip::read(ByteStream& s) {
    ReadFields(*this, s);
    // Tested before init, which would throw on a missing row and fail the whole read.
    if (!EquipSD::table.Contains(sdId)) {
        log::Error("bag: equipment " + std::to_string(sdId) +
                   " is no longer in the table; the piece is kept in the save but not used");
        known_ = false;
        // Type -1 has no slots, so the piece cannot be worn; sdId and level stay as read and are
        // saved back unchanged.
        etype = -1;
        quality = 0;
        attriAdd = 0;
        return;
    }
    init();
}

}  // namespace qv
