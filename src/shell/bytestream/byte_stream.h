#pragma once
// ByteStream: the byte codec of save records and network messages.
//
// A fixed-capacity byte buffer with one position. A stream is written from
// position 0 and later read back from position 0. All multi-byte values are
// little-endian; "packed" is the variable-length unsigned form (7 bits per
// byte, low group first, top bit set on every byte but the last, 1 to 5 bytes).
//
// Errors throw ByteStreamError; the stream's content is then undefined and the
// caller abandons it. Nothing is half-written by a failed single operation:
// bounds are checked before any byte is stored.
//
// Threading: a stream is used by one thread at a time.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class ByteStreamError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class ByteStream {
  public:
    // Error texts.
    static constexpr const char* kErrPackFull = "bytestream out of memory";
    static constexpr const char* kErrRawFull = "ByteStream:out of memory";
    static constexpr const char* kErrString = " ns read string failed";
    static constexpr const char* kErrUnpackEnd = "bytestream packed value runs past the end";
    static constexpr const char* kErrUnpackLong = "bytestream packed value longer than 5 bytes";
    static constexpr const char* kErrReadEx =
        "bytestream stored length larger than the target array";
    static constexpr const char* kErrText16Long =
        "bytestream text of 65536 bytes or more cannot take a 16-bit count";
    static constexpr const char* kErrCount = "bytestream stored count runs past the end";
    static constexpr const char* kErrArgs = "bytestream bad offset or length";
    static constexpr const char* kErrShortArray = "array length short than pre save!";

    // A record that writes its fields in a fixed order and reads them back in
    // the same order.
    class wrobj {
      public:
        virtual ~wrobj() = default;
        virtual void write(ByteStream& s) const = 0;
        virtual void read(ByteStream& s) = 0;
    };

    // A new zeroed buffer of `capacity` bytes.
    explicit ByteStream(int32_t capacity);
    // Wraps `buffer`; capacity is its length.
    explicit ByteStream(std::vector<uint8_t> buffer);
    // Wraps `buffer` with capacity `length` (at most the buffer's length).
    ByteStream(std::vector<uint8_t> buffer, int32_t length);

    int32_t capacity() const { return mCapacity; }
    int32_t position() const { return mSeek; }
    // Moves the position (0 .. capacity).
    void seek(int32_t pos);
    int32_t remaining() const { return mCapacity - mSeek; }
    void clearData() { mSeek = 0; }
    // Bytes 0 .. position: what has been written so far.
    std::span<const uint8_t> written() const { return {mBuff.data(), size_t(mSeek)}; }
    std::span<const uint8_t> buffer() const { return {mBuff.data(), size_t(mCapacity)}; }

    // Packed unsigned.
    void pack(uint32_t v);
    uint32_t unpack();

    void write(uint32_t v) { pack(v); }
    void read(uint32_t& v) { v = unpack(); }
    // Zigzag, then packed.
    void write(int32_t v);
    void read(int32_t& v) { v = read_i32(); }
    int32_t read_i32();
    // Widened with its sign, zigzag, packed; the reader keeps the low 16 bits.
    void write(int16_t v) { write(int32_t(v)); }
    void read(int16_t& v) { v = int16_t(uint16_t(uint32_t(read_i32()))); }
    // Packed; the reader keeps the low 16 bits.
    void write(uint16_t v) { pack(v); }
    void read(uint16_t& v) { v = uint16_t(unpack()); }
    // Exactly two bytes, little-endian.
    void write_up(uint16_t v);
    void read_up(uint16_t& v);
    void write(uint8_t v);
    void read(uint8_t& v) { v = readbyte(); }
    uint8_t readbyte();

    // Raw bytes, no length; the reader fills the whole array.
    void write(std::span<const uint8_t> bytes);
    void read(std::span<uint8_t> bytes);
    // Packed length, then the bytes; the reader copies them into the start of
    // `bytes` (later elements keep their values) and returns how many.
    void write_ex(std::span<const uint8_t> bytes);
    int32_t read_ex(std::span<uint8_t> bytes);
    // Each element packed, no count; the reader fills the whole array (the
    // 16-bit form keeps the low 16 bits).
    void write(std::span<const uint32_t> values);
    void read(std::span<uint32_t> values);
    void write(std::span<const uint16_t> values);
    void read(std::span<uint16_t> values);
    // Packed count, then each element packed; the reader returns a new array.
    void write_a(std::span<const uint32_t> values);
    std::vector<uint32_t> read_a();

    // Text with a packed 16-bit count of its UTF-8 bytes. Texts of 65536
    // bytes or more are refused (the count could not hold them). Reading a
    // count of 0 leaves `text` unchanged.
    void write16(std::string_view text);
    void read(std::string& text);
    // Text with a packed full count; a count of 0 leaves `text` unchanged.
    void write32(std::string_view text);
    void read32(std::string& text);

    // Fixed array of records: per element a tag 1 (present, then its fields)
    // or 0 (empty slot), then the end tag 2. Elements are pointer-like
    // (unique_ptr, shared_ptr, raw pointer) to wrobj types.
    template <class Range>
    void write_farray(const Range& arr) {
        for (const auto& e : arr) {
            if (e) {
                write(uint8_t{1});
                e->write(*this);
            } else {
                write(uint8_t{0});
            }
        }
        write(uint8_t{2});
    }
    // Reads into the existing array: tag 1 makes a record with `creator` and
    // reads it, tag 0 empties the slot, any other tag (the end of a shorter
    // stored array) stops at once and leaves the rest as it is. After the last
    // element one more tag is read; when it is not 2 the error is logged and
    // reading goes on after it.
    template <class Range, class Creator>
    void read_farray(Range& arr, Creator&& creator) {
        for (auto& e : arr) {
            uint8_t tag = readbyte();
            if (tag == 1) {
                auto rec = creator();
                rec->read(*this);
                e = std::move(rec);
            } else if (tag == 0) {
                e = nullptr;
            } else {
                return;
            }
        }
        if (readbyte() != 2) ReportShortArray();
    }

    // Copies `len` bytes of `buf` from `offset` to the position and advances.
    // Does nothing when `len` is 0.
    void WriteBytes(std::span<const uint8_t> buf, int32_t offset, int32_t len);
    // Copies `bytes` bytes from the position into `buff` at `offset` and
    // advances; returns `bytes`.
    int32_t Read(std::span<uint8_t> buff, int32_t offset, int32_t bytes);
    // Removes the first min(len, position) bytes, moves the rest of the
    // written bytes to the front and sets the position to their count.
    // Returns the number removed.
    int32_t Pop(int32_t len);

  private:
    static void ReportShortArray();
    void CheckRaw(int64_t len) const;
    void ReadText(std::string& text);

    std::vector<uint8_t> mBuff;
    int32_t mCapacity = 0;
    int32_t mSeek = 0;
};

}  // namespace qv
