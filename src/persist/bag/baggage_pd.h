#pragma once
// Role::baggage_pd: the file record "quivra_bg.bin": the six worn pieces, the
// 600 bag places and the 5 material places. Empty places are allowed
// anywhere.
//
// Layout: Fields (version 0, which the reader does not look at): equipSlots,
// bagEquipSlots and chaiLiao, each a fixed array of records. Pieces read
// back get their type, quality and main stat from the "equip" table (an
// unknown piece fails the read); worn pieces are put onto the hero by
// Role::Init.
//
// Lifetime: owned by Role (reached as Role::bag). Threading: main thread.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "persist/bag/item.h"
#include "persist/equip/db_equip.h"
#include "persist/profile/role.h"
#include "persist/storage/array_t.h"
#include "persist/storage/record_fields.h"
#include "persist/storage/storage.h"
#include "platform/core/resources.h"

namespace qv {

class Role::baggage_pd : public Storage::fobj {
  public:
    static constexpr const char* kFileName = "quivra_bg.bin";
    static constexpr uint8_t kVersion = 0;
    using Piece = std::shared_ptr<dbEquip>;
    using Stack = std::shared_ptr<Item>;

    baggage_pd();

    array_t<Piece> equipSlots;
    array_t<Piece> bagEquipSlots;
    array_t<Stack> chaiLiao;

    // The one field list: the byte layout, the reader and the inspector's
    // JSON all follow it. Read pieces get their table values (dbEquip::read).
    template <class R, class F>
    static void Fields(R& r, F& f) {
        f.version(kVersion);
        f.records("equipSlots", r.equipSlots.native(), NewPiece);
        f.records("bagEquipSlots", r.bagEquipSlots.native(), NewPiece);
        f.records("chaiLiao", r.chaiLiao.native(), [&r] { return NewStack(r); });
    }
    void write(ByteStream& s) const override { WriteFields(*this, s); }
    void read(ByteStream& s) override { ReadFields(*this, s); }

    // Puts the piece into the first empty bag place; false (logged) when the
    // bag is full.
    bool Add2bag(Piece db);
    // Places a piece by its type (gun 0, cloth 1, ring 2 or 3, pet 4 or 5,
    // the first free of a pair, else the second) and returns the slot; another
    // type is not placed and gives -1.
    int Add2Equip(Piece db);
    // Adds `num` of material `matid` to its stack, or starts a stack in the
    // first empty place. Nothing for an id or count of 0; false (logged) when
    // a new kind finds no empty place or the count is negative. A stack stops
    // at the largest count (logged) rather than wrap.
    bool AddItem2bag(int32_t matid, int32_t num);
    // Whether the bag takes `pieces` more pieces of equipment and the
    // materials `materials` (ids; 0 is none, a kind without a stack needs a
    // free material place). Grants ask this before anything is charged.
    bool HasRoomFor(int pieces, const std::vector<int32_t>& materials) const;
    // The first stack of that material, or none.
    Stack GetItem(int32_t matSid) const;
    int32_t GetMatNum(int32_t matSid) const;

    // The payload as JSON, with no table needed (the save inspector).
    static Json Decode(std::span<const uint8_t> payload);
    // Reads the payload as a load would (pieces checked against the "equip"
    // table); throws what the load would throw.
    static void Check(std::span<const uint8_t> payload);

  private:
    // Only readers call these; a read stack reports its changes to the bag.
    static Piece NewPiece() { return std::make_shared<dbEquip>(); }
    static Stack NewStack(const baggage_pd& r) {
        return std::make_shared<Item>(const_cast<baggage_pd*>(&r));
    }
};

}  // namespace qv
