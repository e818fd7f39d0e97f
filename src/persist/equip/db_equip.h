#pragma once
// dbEquip: one piece of equipment, saved as (equipment id, strengthening
// level); its type, quality and main stat value come from the "equip" table.
// Saved layout: Fields (the pair only).
// Lifetime: a piece is owned by the bag (worn slot or bag place) and moves
// between them, never copied. Threading: main thread.
#include <cstdint>
#include <string>

#include "persist/bytestream/byte_stream.h"
#include "persist/storage/record_fields.h"

namespace qv {

class dbEquip : public ByteStream::wrobj {
  public:
    // An empty piece for reading.
    dbEquip() = default;
    // A piece of `sid` at level `lvl`; init() runs (and may throw).
    dbEquip(int32_t sid, int32_t lvl);

    int32_t sdId = 0;
    int32_t level = 0;
    int32_t etype = 0;
    int32_t quality = 0;
    int32_t attriAdd = 0;
    bool IsNew = false;

    // etype and quality from the row, attriAdd at the current level. A
    // missing row or a missing or malformed "etype"/"quality" throws
    // TableError.
    void init();
    // Column "icon" or the empty text.
    std::string getIcon() const;

    template <class R, class F>
    static void Fields(R& r, F& f) {
        f.sint("sdId", r.sdId);
        f.sint("level", r.level);
    }
    void write(ByteStream& s) const override { WriteFields(*this, s); }
    // Reads the pair and runs init().
    void read(ByteStream& s) override;
};

}  // namespace qv
