#pragma once
// dbEquip: one piece of equipment, saved as (equipment id, strengthening
// level); its type, quality and main stat value come from the "equip" table.
// Saved layout: Fields (the pair only).
// A piece read back whose id is no longer in the table is kept exactly as
// saved (known() false, etype -1): it is written back unchanged, but never
// shown, worn or composed.
// Lifetime: a piece is owned by the bag (worn slot or bag place) and moves
// between them, never copied; `uid` tells two pieces of one id apart for the
// lifetime of the process. Threading: main thread.
#include <cstdint>
#include <string>

#include "persist/storage/record_fields.h"
#include "shell/bytestream/byte_stream.h"

namespace qv {

class dbEquip : public ByteStream::wrobj {
  public:
    // An empty piece for reading.
    dbEquip();
    // A piece of `sid` at level `lvl`; init() runs (and may throw).
    dbEquip(int32_t sid, int32_t lvl);

    int32_t sdId = 0;
    int32_t level = 0;
    int32_t etype = -1;
    int32_t quality = 0;
    int32_t attriAdd = 0;
    bool IsNew = false;
    // Process-unique identity of this piece object.
    const uint64_t uid;

    // etype and quality from the row, attriAdd at the current level. A
    // missing row or a missing or malformed "etype"/"quality" throws
    // TableError.
    void init();
    // False for a saved piece whose id the table no longer has.
    bool known() const { return known_; }
    // Column "icon" or the empty text.
    std::string getIcon() const;

    // Puts the piece onto the wearer (EquipWearer): its row, then its
    // strengthening bonus. Nothing for an unknown piece or without a wearer.
    void attach() const;
    // Takes it off: the bonus, then the row.
    void detach() const;
    // Sets the strengthening level (cut to a signed 16-bit value). A worn
    // piece moves its bonus on the wearer from the old level to the new one.
    // Marks the bag record dirty and recomputes attriAdd.
    void chgLvl(int32_t curL);

    template <class R, class F>
    static void Fields(R& r, F& f) {
        f.sint("sdId", r.sdId);
        f.sint("level", r.level);
    }
    void write(ByteStream& s) const override { WriteFields(*this, s); }
    // Reads the pair and runs init(); an id missing from the table is logged
    // and kept (known() false) instead of failing the read.
    void read(ByteStream& s) override;

  private:
    bool known_ = true;
};

}  // namespace qv
