#pragma once
// One field list per saved record. A record names its fields once, in their
// byte order, in a static template
//
//   template <class R, class F> static void Fields(R& r, F& f) {
//       f.version(kVersion);
//       f.sint("mCurCoin", r.mCurCoin);
//       if (f.since(1)) f.record("mChargeDiamond", r.mChargeDiamond);
//   }
//
// and that one list serves writing (FieldWriter), reading (FieldReader) and
// the save inspector's JSON (DumpFields: the reader, which also names every
// value it reads), so the bytes on disk and the dump cannot drift apart.
//
// Field kinds and their bytes (the encodings of ByteStream):
//   version(v)           the record's version byte; since(n) / storedAs(n)
//                        ask about the version being read (always the
//                        written one when writing)
//   byte                 one raw byte
//   sint                 signed 32-bit, zigzag and packed
//   uint                 unsigned 32-bit, packed (narrower or signed members
//                        are stored through their unsigned 32-bit value)
//   uints                a fixed array of packed values, no count
//   uintList             packed count, then the packed values
//   bytes                packed length, then the bytes, read into a fixed
//                        array (a longer stored length is an error)
//   countedUints         packed count, then the packed values of a fixed
//                        array: all are written, a reader takes any count
//                        up to the array's length
//   text16               text with a packed 16-bit count
//   record               an embedded record with its own field list
//   records              a fixed array of records (tags 1 / 0, end tag 2)
//   list                 packed count, then each element's fields
//   dropUint             a packed value that was stored once and is skipped
//
// Threading: that of the stream.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/resources.h"
#include "shell/bytestream/byte_stream.h"

namespace qv {

class FieldWriter {
  public:
    explicit FieldWriter(ByteStream& s) : s_(s) {}

    void version(uint8_t v) {
        v_ = v;
        s_.write(v);
    }
    bool since(uint8_t v) const { return v_ >= v; }
    bool storedAs(uint8_t v) const { return v_ == v; }

    void byte(const char*, uint8_t v) { s_.write(v); }
    template <class T>
    void sint(const char*, const T& v) {
        s_.write(int32_t(v));
    }
    template <class T>
    void uint(const char*, const T& v) {
        s_.pack(uint32_t(v));
    }
    void uints(const char*, std::span<const uint32_t> v) { s_.write(v); }
    template <class T>
    void uintList(const char*, const std::vector<T>& v) {
        s_.pack(uint32_t(v.size()));
        for (const T& x : v) s_.pack(uint32_t(x));
    }
    void bytes(const char*, std::span<const uint8_t> v) { s_.write_ex(v); }
    void countedUints(const char*, std::span<const uint32_t> v) {
        s_.pack(uint32_t(v.size()));
        s_.write(v);
    }
    void text16(const char*, const std::string& v) { s_.write16(v); }
    template <class R>
    void record(const char*, const R& r) {
        r.write(s_);
    }
    template <class Range, class Creator>
    void records(const char*, const Range& arr, Creator&&) {
        s_.write_farray(arr);
    }
    template <class T>
    void list(const char*, const std::vector<T>& v, uint32_t = 1) {
        s_.pack(uint32_t(v.size()));
        for (const T& x : v) {
            FieldWriter sub(s_);
            T::Fields(x, sub);
        }
    }
    void dropUint(const char*) { s_.pack(0); }

  private:
    ByteStream& s_;
    uint8_t v_ = 0;
};

// Reads the fields back in the same order. With a JSON target (the save
// inspector) it also names every value it reads, and reads embedded records
// through their field lists alone: no table lookups, nothing derived.
class FieldReader {
  public:
    explicit FieldReader(ByteStream& s, Json* dump = nullptr) : s_(s), dump_(dump) {}

    void version(uint8_t) {
        v_ = s_.readbyte();
        Name("version", v_);
    }
    bool since(uint8_t v) const { return v_ >= v; }
    bool storedAs(uint8_t v) const { return v_ == v; }

    void byte(const char* name, uint8_t& v) {
        v = s_.readbyte();
        Name(name, v);
    }
    template <class T>
    void sint(const char* name, T& v) {
        v = T(s_.read_i32());
        Name(name, v);
    }
    template <class T>
    void uint(const char* name, T& v) {
        v = T(s_.unpack());
        Name(name, v);
    }
    void uints(const char* name, std::span<uint32_t> v) {
        s_.read(v);
        Name(name, std::vector<uint32_t>(v.begin(), v.end()));
    }
    template <class T>
    void uintList(const char* name, std::vector<T>& v) {
        std::vector<uint32_t> raw = s_.read_a();
        v.assign(raw.begin(), raw.end());
        Name(name, v);
    }
    void bytes(const char* name, std::span<uint8_t> v) {
        s_.read_ex(v);
        Name(name, std::vector<uint8_t>(v.begin(), v.end()));
    }
    void countedUints(const char* name, std::span<uint32_t> v) {
        const uint32_t n = s_.unpack();
        if (n > v.size())
            throw ByteStreamError(std::string(name) + " holds " + std::to_string(n) +
                                  " values, at most " + std::to_string(v.size()) + " fit");
        s_.read(v.first(n));
        Name(name, std::vector<uint32_t>(v.begin(), v.end()));
    }
    void text16(const char* name, std::string& v) {
        s_.read(v);
        Name(name, v);
    }
    template <class R>
    void record(const char* name, R& r) {
        if (!dump_) return r.read(s_);
        Json j;
        FieldReader sub(s_, &j);
        R::Fields(r, sub);
        (*dump_)[name] = std::move(j);
    }
    // Present elements dump as {"place": index, fields...}.
    template <class Range, class Creator>
    void records(const char* name, Range& arr, Creator&& creator) {
        if (!dump_) return s_.read_farray(arr, creator);
        Json list = Json::array();
        size_t place = 0;
        auto dumpOne = [&] {
            auto rec = creator();
            Json j;
            j["place"] = place;
            FieldReader sub(s_, &j);
            std::remove_reference_t<decltype(*rec)>::Fields(*rec, sub);
            list.push_back(std::move(j));
            return rec;
        };
        // The same tag rules as ByteStream::read_farray.
        for (auto& e : arr) {
            const uint8_t tag = s_.readbyte();
            if (tag == 1) {
                e = dumpOne();
            } else if (tag == 0) {
                e = nullptr;
            } else {
                (*dump_)[name] = std::move(list);
                return;
            }
            ++place;
        }
        if (s_.readbyte() != 2) (*dump_)[std::string(name) + "_short_array"] = true;
        (*dump_)[name] = std::move(list);
    }
    // `minBytes`: the fewest bytes an element takes; a count that cannot fit
    // in what is left is refused before anything is allocated.
    template <class T>
    void list(const char* name, std::vector<T>& v, uint32_t minBytes = 1) {
        const uint32_t n = s_.unpack();
        if (n > uint32_t(s_.remaining()) / minBytes) throw ByteStreamError(ByteStream::kErrCount);
        std::vector<T> read(n);
        Json list = Json::array();
        for (T& x : read) {
            Json j;
            FieldReader sub(s_, dump_ ? &j : nullptr);
            T::Fields(x, sub);
            if (dump_) list.push_back(std::move(j));
        }
        v = std::move(read);
        if (dump_) (*dump_)[name] = std::move(list);
    }
    void dropUint(const char*) { s_.unpack(); }

  private:
    template <class T>
    void Name(const char* name, const T& v) {
        if (dump_) (*dump_)[name] = v;
    }

    ByteStream& s_;
    Json* dump_;
    uint8_t v_ = 0;
};

// A record's write() and read() through its field list. `List` names the
// type whose field list is used when `r` is a stand-in with the same members.
template <class List = void, class R>
void WriteFields(const R& r, ByteStream& s) {
    using L = std::conditional_t<std::is_void_v<List>, R, List>;
    FieldWriter w(s);
    L::Fields(r, w);
}
template <class List = void, class R>
void ReadFields(R& r, ByteStream& s) {
    using L = std::conditional_t<std::is_void_v<List>, R, List>;
    FieldReader rd(s);
    L::Fields(r, rd);
}

// The write() and read() overrides of a ByteStream::wrobj record with a
// field list.
#define QV_RECORD_FIELDS_IO                          \
    void write(::qv::ByteStream& s) const override { \
        ::qv::WriteFields(*this, s);                 \
    }                                                \
    void read(::qv::ByteStream& s) override {        \
        ::qv::ReadFields(*this, s);                  \
    }

// The inspector's JSON of a payload, read into `scratch` (a record of the
// right type that nothing else uses): every field by name, and the count of
// bytes left over when the list ends before the payload does.
template <class List = void, class R>
Json DumpFields(R& scratch, std::span<const uint8_t> payload) {
    using L = std::conditional_t<std::is_void_v<List>, R, List>;
    ByteStream s(std::vector<uint8_t>(payload.begin(), payload.end()));
    Json j = Json::object();
    FieldReader rd(s, &j);
    L::Fields(scratch, rd);
    if (s.remaining() > 0) j["trailing_bytes"] = s.remaining();
    return j;
}

}  // namespace qv
