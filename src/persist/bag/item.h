#pragma once
// Item: one stack of a material (a row of the "items" table) in the bag.
// Saved layout: Fields.
// Lifetime: owned by the bag's material places. Threading: main thread.
#include <cstdint>

#include "persist/storage/record_fields.h"
#include "persist/storage/storage.h"
#include "shell/bytestream/byte_stream.h"

namespace qv {

class Item : public ByteStream::wrobj {
  public:
    // `owner` (may be null) is marked dirty when the count changes.
    explicit Item(Storage::fobj* owner = nullptr, int32_t sid = 0, int32_t count = 0)
        : m_sid(sid), m_count(count), owner_(owner) {}

    int32_t sid() const { return m_sid; }
    int32_t count() const { return m_count; }
    void setCount(int32_t v) {
        m_count = v;
        if (owner_) owner_->ondirty();
    }

    template <class R, class F>
    static void Fields(R& r, F& f) {
        f.uint("m_sid", r.m_sid);
        f.uint("m_count", r.m_count);
    }
    QV_RECORD_FIELDS_IO

    int32_t m_sid = 0;
    int32_t m_count = 0;

  private:
    Storage::fobj* owner_ = nullptr;
};

}  // namespace qv
