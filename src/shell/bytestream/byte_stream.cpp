/*
 * Encodes and decodes values in a fixed-capacity buffer at one position, mSeek, which reads and
 * writes both advance. Integers mostly go through pack and unpack, signed ones by way of zigzag,
 * while raw arrays go through WriteBytes and Read; the length-prefixed forms combine the two. The
 * plain forms store no type or field marks, so a reader has to make the matching calls in the
 * writer's order. Bounds are taken from mCapacity, which may be less than the vector's size, and
 * mSeek stays between 0 and mCapacity.
 */
#include "shell/bytestream/byte_stream.h"

#include <cstring>

#include "platform/core/log.h"

namespace qv {
namespace {

// The number of bytes pack will store: 1 up to 127, 2 from 128 to 16383, at most 5. It has to
// agree with pack's loop, because the bounds checks made before writing rely on it.
int PackedSize(uint32_t v) {
    int n = 1;
    while (v >= 0x80) {
        v >>= 7;
        ++n;
    }
    return n;
}

uint32_t ZigZag(int32_t n) {
    // The right shift gives 0 or all ones, so values near zero stay short whatever their sign: 0,
    // -1, 1, -2 become 0, 1, 2, 3.
    return (uint32_t(n) << 1) ^ uint32_t(n >> 31);
}
int32_t UnZigZag(uint32_t u) {
    // The low bit selects the mask: 3 gives 1 ^ 0xFFFFFFFF, which is -2.
    return int32_t((u >> 1) ^ (0u - (u & 1u)));
}

}  // namespace

ByteStream::ByteStream(int32_t capacity) {
    if (capacity < 0) throw ByteStreamError(kErrArgs);
    mBuff.assign(size_t(capacity), 0);
    mCapacity = capacity;
}

ByteStream::ByteStream(std::vector<uint8_t> buffer) : mBuff(std::move(buffer)) {
    if (mBuff.size() > size_t(INT32_MAX)) throw ByteStreamError(kErrArgs);
    mCapacity = int32_t(mBuff.size());
}

ByteStream::ByteStream(std::vector<uint8_t> buffer, int32_t length) : mBuff(std::move(buffer)) {
    // A shorter length puts the buffer's tail out of reach of reads and writes.
    if (length < 0 || size_t(length) > mBuff.size()) throw ByteStreamError(kErrArgs);
    mCapacity = length;
}

void ByteStream::seek(int32_t pos) {
    if (pos < 0 || pos > mCapacity) throw ByteStreamError(kErrArgs);
    mSeek = pos;
}

void ByteStream::CheckRaw(int64_t len) const {
    // The sum is made in 64 bits because a position plus a large length could overflow int32_t.
    if (len < 0 || int64_t(mSeek) + len > int64_t(mCapacity)) throw ByteStreamError(kErrRawFull);
}

void ByteStream::pack(uint32_t v) {
    // One bounds check when the longest form fits (the common case), the
    // exact size only near the end of the buffer.
    if (mCapacity - mSeek < 5 && int64_t(mSeek) + PackedSize(v) > int64_t(mCapacity))
        throw ByteStreamError(kErrPackFull);
    // 300 becomes 0xAC 0x02: its low seven bits (44) with the top bit set, then 300 >> 7 = 2.
    while (v >= 0x80) {
        mBuff[size_t(mSeek++)] = uint8_t(v | 0x80);
        v >>= 7;
    }
    mBuff[size_t(mSeek++)] = uint8_t(v);
}

uint32_t ByteStream::unpack() {
    uint32_t v = 0;
    for (int i = 0; i < 5; ++i) {
        // Checked for each byte, since the value's length is known only when a byte without the
        // top bit arrives.
        if (mSeek >= mCapacity) throw ByteStreamError(kErrUnpackEnd);
        uint8_t b = mBuff[size_t(mSeek++)];
        v |= uint32_t(b & 0x7f) << (7 * i);  // bits beyond 32 of a 5th byte drop out
        if (!(b & 0x80)) return v;
    }
    throw ByteStreamError(kErrUnpackLong);
}

void ByteStream::write(int32_t v) {
    pack(ZigZag(v));
}
int32_t ByteStream::read_i32() {
    return UnZigZag(unpack());
}

void ByteStream::write_up(uint16_t v) {
    // Split by shifts, so 0x1234 is stored as 0x34 0x12 whatever the machine's byte order.
    const uint8_t b[2] = {uint8_t(v & 0xff), uint8_t(v >> 8)};
    WriteBytes(b, 0, 2);
}

void ByteStream::read_up(uint16_t& v) {
    uint8_t b[2];
    Read(b, 0, 2);
    v = uint16_t(b[0] | (b[1] << 8));
}

void ByteStream::write(uint8_t v) {
    if (mSeek >= mCapacity) throw ByteStreamError(kErrRawFull);
    mBuff[size_t(mSeek++)] = v;
}

uint8_t ByteStream::readbyte() {
    uint8_t b;
    Read({&b, 1}, 0, 1);
    return b;
}

void ByteStream::write(std::span<const uint8_t> bytes) {
    WriteBytes(bytes, 0, int32_t(bytes.size()));
}
void ByteStream::read(std::span<uint8_t> bytes) {
    Read(bytes, 0, int32_t(bytes.size()));
}

void ByteStream::write_ex(std::span<const uint8_t> bytes) {
    // Both parts are checked first so that a refused write leaves nothing.
    if (int64_t(mSeek) + PackedSize(uint32_t(bytes.size())) > mCapacity)
        throw ByteStreamError(kErrPackFull);
    // With 1 byte left, a 3-byte array passes the check above, as its count fits, but fails here
    // because 4 bytes are needed.
    CheckRaw(int64_t(PackedSize(uint32_t(bytes.size()))) + int64_t(bytes.size()));
    pack(uint32_t(bytes.size()));
    write(bytes);
}

int32_t ByteStream::read_ex(std::span<uint8_t> bytes) {
    uint32_t n = unpack();
    // This protects the target array; Read then checks the same length against what the stream
    // still holds.
    if (n > bytes.size()) throw ByteStreamError(kErrReadEx);
    Read(bytes, 0, int32_t(n));
    return int32_t(n);
}

void ByteStream::write(std::span<const uint32_t> values) {
    for (uint32_t v : values) pack(v);
}
void ByteStream::read(std::span<uint32_t> values) {
    for (uint32_t& v : values) v = unpack();
}
void ByteStream::write(std::span<const uint16_t> values) {
    for (uint16_t v : values) pack(v);
}
void ByteStream::read(std::span<uint16_t> values) {
    for (uint16_t& v : values) v = uint16_t(unpack());
}

void ByteStream::write_a(std::span<const uint32_t> values) {
    pack(uint32_t(values.size()));
    write(values);
}

std::vector<uint32_t> ByteStream::read_a() {
    uint32_t n = unpack();
    // Every element takes at least one byte: a larger count cannot be real,
    // and must not make us allocate for it.
    if (n > uint32_t(remaining())) throw ByteStreamError(kErrCount);
    std::vector<uint32_t> out(n);
    read(std::span<uint32_t>(out));
    return out;
}

void ByteStream::write16(std::string_view text) {
    if (text.size() >= 65536) throw ByteStreamError(kErrText16Long);
    // The stored form is the same as write32's; only the size limit differs, and both readers
    // share ReadText.
    write32(text);
}

void ByteStream::read(std::string& text) {
    ReadText(text);
}

void ByteStream::write32(std::string_view text) {
    // This limit keeps the int32_t cast of the length below from going negative.
    if (text.size() > size_t(INT32_MAX)) throw ByteStreamError(kErrPackFull);
    uint32_t n = uint32_t(text.size());
    if (int64_t(mSeek) + PackedSize(n) > mCapacity) throw ByteStreamError(kErrPackFull);
    CheckRaw(int64_t(PackedSize(n)) + n);
    pack(n);
    WriteBytes({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, 0, int32_t(n));
}

void ByteStream::read32(std::string& text) {
    ReadText(text);
}

void ByteStream::ReadText(std::string& text) {
    uint32_t n = unpack();
    if (n == 0) return;
    // mSeek never passes mCapacity, so remaining() is not negative and the cast keeps its value. A
    // length that passes also fits the int32_t advance below.
    if (n > uint32_t(remaining())) throw ByteStreamError(kErrString);
    text.assign(reinterpret_cast<const char*>(mBuff.data() + mSeek), n);
    mSeek += int32_t(n);
}

void ByteStream::WriteBytes(std::span<const uint8_t> buf, int32_t offset, int32_t len) {
    if (len == 0 || buf.empty()) return;
    // The sign tests come first because a negative value cast to size_t would turn into a huge
    // one.
    if (offset < 0 || len < 0 || size_t(offset) + size_t(len) > buf.size())
        throw ByteStreamError(kErrArgs);
    CheckRaw(len);
    std::memcpy(mBuff.data() + mSeek, buf.data() + offset, size_t(len));
    mSeek += len;
}

int32_t ByteStream::Read(std::span<uint8_t> buff, int32_t offset, int32_t bytes) {
    if (offset < 0 || bytes < 0 || size_t(offset) + size_t(bytes) > buff.size())
        throw ByteStreamError(kErrArgs);
    CheckRaw(bytes);
    // An empty span may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (bytes > 0) std::memcpy(buff.data() + offset, mBuff.data() + mSeek, size_t(bytes));
    mSeek += bytes;
    return bytes;
}

int32_t ByteStream::Pop(int32_t len) {
    int32_t n = len < 0 ? 0 : (len < mSeek ? len : mSeek);
    if (n == 0) return 0;
    // Source and target can overlap, so memcpy would not do. With mSeek 10 and n 3, bytes 3 to 9
    // move to 0 to 6 and the position becomes 7.
    std::memmove(mBuff.data(), mBuff.data() + n, size_t(mSeek - n));
    mSeek -= n;
    return n;
}

// Called by the read_farray template; being defined here, it spares the header the log include.
void ByteStream::ReportShortArray() {
    log::Error(kErrShortArray);
}

}  // namespace qv
