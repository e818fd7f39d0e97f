/*
 * Keeps the bag's three fixed-size arrays and the placing rules that Role's operations build on.
 * The arrays and the material stacks report their changes to the record, which marks it dirty for
 * saving. Adding a material tops up the stack GetItem finds before it opens a new place, so a kind
 * is not split over two stacks. Decode and Check work on a scratch bag and leave the live one
 * alone.
 */
#include "persist/bag/baggage_pd.h"

#include <algorithm>

#include "persist/profile/ssd_pd.h"
#include "persist/storage/save_record_decoders.h"
#include "platform/core/log.h"

namespace qv {

QV_SAVE_RECORD_DECODER(Role::baggage_pd::kFileName, &Role::baggage_pd::Decode,
                       &Role::baggage_pd::Check);

// The callbacks capture `this`, so a bag must stay where it was built: a copied or moved one would
// mark the wrong record.
Role::baggage_pd::baggage_pd()
    : Storage::fobj(kFileName),
      equipSlots(EquipSlotNum, [this] { ondirty(); }),
      bagEquipSlots(BagEquipSlotNum, [this] { ondirty(); }),
      chaiLiao(ChaiLiaoSlotNum, [this] { ondirty(); }) {}

bool Role::baggage_pd::Add2bag(Piece db) {
    if (!db) return false;
    for (int i = 0; i < bagEquipSlots.Length(); ++i) {
        if (bagEquipSlots.get(i)) continue;
        bagEquipSlots[i] = db;
        return true;
    }
    log::Error("bag full: equipment " + std::to_string(db->sdId) + " has no place");
    return false;
}

// A piece already in the chosen slot is overwritten, not sent back to the bag, so Role::equip
// frees a slot first. With both ring slots taken, the second would be replaced.
int Role::baggage_pd::Add2Equip(Piece db) {
    if (!db) return -1;
    int slot;
    switch (db->etype) {
        case 0:
            slot = stype_gun;
            break;
        case 1:
            slot = stype_cloth;
            break;
        case 2:
            slot = equipSlots.get(stype_ring1) ? stype_ring2 : stype_ring1;
            break;
        case 3:
            slot = equipSlots.get(stype_pet1) ? stype_pet2 : stype_pet1;
            break;
        default:
            return -1;
    }
    equipSlots[slot] = std::move(db);
    return slot;
}

bool Role::baggage_pd::AddItem2bag(int32_t matid, int32_t num) {
    // Nothing to add counts as success, so an id of 0 is not reported as left over by
    // Role::AddItems.
    if (matid == 0 || num == 0) return true;
    if (num < 0) {
        log::Error("material " + std::to_string(matid) + ": a count of " + std::to_string(num) +
                   " is not added");
        return false;
    }
    if (Stack it = GetItem(matid)) {
        it->setCount(ssd_pd::SaturatedAdd(it->count(), num, "material count"));
        return true;
    }
    for (int i = 0; i < chaiLiao.Length(); ++i) {
        if (chaiLiao.get(i)) continue;
        // The stack gets this bag as its owner, so later setCount calls mark the bag dirty without
        // going through the array.
        chaiLiao[i] = std::make_shared<Item>(this, matid, num);
        return true;
    }
    log::Error("bag full: material " + std::to_string(matid) + " has no place");
    return false;
}

bool Role::baggage_pd::HasRoomFor(int pieces, const std::vector<int32_t>& materials) const {
    int freePieces = 0;
    for (const Piece& p : bagEquipSlots.native()) freePieces += p ? 0 : 1;
    if (freePieces < pieces) return false;
    // A new kind needs one place however often it is listed: {7, 7, 9} with no stack of either
    // needs two free places.
    std::vector<int32_t> newKinds;
    for (int32_t id : materials)
        if (id != 0 && !GetItem(id) &&
            std::find(newKinds.begin(), newKinds.end(), id) == newKinds.end())
            newKinds.push_back(id);
    int freeStacks = 0;
    for (const Stack& st : chaiLiao.native()) freeStacks += st ? 0 : 1;
    return int(newKinds.size()) <= freeStacks;
}

Role::baggage_pd::Stack Role::baggage_pd::GetItem(int32_t matSid) const {
    for (const Stack& s : chaiLiao.native())
        if (s && s->sid() == matSid) return s;
    return nullptr;
}

int32_t Role::baggage_pd::GetMatNum(int32_t matSid) const {
    Stack s = GetItem(matSid);
    return s ? s->count() : 0;
}

Json Role::baggage_pd::Decode(std::span<const uint8_t> payload) {
    // Pieces are dumped through their field list alone: no table needed.
    baggage_pd scratch;
    return DumpFields(scratch, payload);
}

// The values read are dropped; only an exception matters. An id gone from the equipment table
// passes, since dbEquip::read keeps such a piece, while a malformed "etype" or "quality" cell
// throws.
void Role::baggage_pd::Check(std::span<const uint8_t> payload) {
    baggage_pd scratch;
    ByteStream s(std::vector<uint8_t>(payload.begin(), payload.end()));
    scratch.read(s);
}

}  // namespace qv
