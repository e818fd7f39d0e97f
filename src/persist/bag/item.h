#pragma once
// Item: one stack of a material (a row of the "items" table) in the bag.
// Saved layout: m_sid unsigned, m_count unsigned.
// Lifetime: owned by the bag's material places. Threading: main thread.
#include <cstdint>

#include "persist/bytestream/byte_stream.h"
#include "persist/storage/storage.h"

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

    void write(ByteStream& s) const override {
        s.write(uint32_t(m_sid));
        s.write(uint32_t(m_count));
    }
    void read(ByteStream& s) override {
        m_sid = int32_t(s.unpack());
        m_count = int32_t(s.unpack());
    }

    int32_t m_sid = 0;
    int32_t m_count = 0;

  private:
    Storage::fobj* owner_ = nullptr;
};

}  // namespace qv
