#pragma once
// dbEquip: one piece of equipment, saved as (equipment id, strengthening
// level); its type, quality and main stat value come from the "equip" table.
// Saved layout: sdId signed, level signed.
// Lifetime: a piece is owned by the bag (worn slot or bag place) and moves
// between them, never copied. Threading: main thread.
#include <cstdint>
#include <string>

#include "persist/bytestream/byte_stream.h"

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

    void write(ByteStream& s) const override;
    // Reads the pair and runs init().
    void read(ByteStream& s) override;
};

}  // namespace qv
