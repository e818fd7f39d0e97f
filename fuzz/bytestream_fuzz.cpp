// Fuzzes every ByteStream reader over arbitrary bytes, and checks that what a
// reader accepts re-encodes to a value that reads back the same, and that a
// refused write leaves the position where it was.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "shell/bytestream/byte_stream.h"

namespace {

using qv::ByteStream;

// Failure goes through abort, not an exception, so the ByteStreamError handlers below cannot
// swallow it. The do/while shape makes the macro one statement, which lets it stand as an unbraced
// loop body.
#define CHECK(c)                \
    do {                        \
        if (!(c)) std::abort(); \
    } while (0)

// The two methods must keep the fields in the same order, first the number and then the string, or
// a record would not read back what it wrote.
struct Rec : ByteStream::wrobj {
    int32_t a = 0;
    std::string t;
    void write(ByteStream& s) const override {
        s.write(a);
        s.write16(t);
    }
    void read(ByteStream& s) override {
        s.read(a);
        s.read(t);
    }
};

void RoundTripI32(int32_t v) {
    ByteStream w(5);
    w.write(v);
    // The reader gets a copy of just the written bytes, so it has nothing but the encoding itself
    // to read from.
    ByteStream r(std::vector<uint8_t>(w.written().begin(), w.written().end()));
    CHECK(r.read_i32() == v);
}

void RoundTripU32(uint32_t v) {
    ByteStream w(5);
    w.pack(v);
    ByteStream r(std::vector<uint8_t>(w.written().begin(), w.written().end()));
    CHECK(r.unpack() == v);
}

// One read chosen by `op`.
void ReadOne(ByteStream& s, uint8_t op) {
    // Every byte value picks a reader: 28 gives case 0, and 27 gives 13, which falls to the
    // default.
    switch (op % 14) {
        case 0:
            RoundTripU32(s.unpack());
            break;
        case 1:
            RoundTripI32(s.read_i32());
            break;
        case 2: {
            int16_t v;
            s.read(v);
            break;
        }
        case 3: {
            uint16_t v;
            s.read_up(v);
            break;
        }
        case 4:
            s.readbyte();
            break;
        case 5: {
            std::string t = "x";
            const int32_t before = s.position();
            s.read(t);
            CHECK(s.position() >= before);
            break;
        }
        case 6: {
            std::string t;
            s.read32(t);
            break;
        }
        case 7: {
            // The 0xee fill marks bytes the read must leave alone. When n is 3, b[3] to b[7] must
            // still hold it.
            std::vector<uint8_t> b(8, 0xee);
            const int32_t n = s.read_ex(b);
            CHECK(n >= 0 && n <= 8);
            for (size_t i = size_t(n); i < b.size(); ++i) CHECK(b[i] == 0xee);
            break;
        }
        case 8: {
            std::vector<uint32_t> a = s.read_a();
            // A length taken from the input must not yield more elements than the stream has
            // bytes.
            CHECK(a.size() <= size_t(s.capacity()));
            break;
        }
        case 9: {
            std::vector<uint32_t> a(3);
            s.read(std::span<uint32_t>(a));
            break;
        }
        case 10: {
            std::vector<std::unique_ptr<Rec>> arr(4);
            s.read_farray(arr, [] { return std::make_unique<Rec>(); });
            break;
        }
        case 11: {
            const int32_t pos = s.position();
            // The position must fall by the count returned, not by the count asked for: from 9 it
            // asks for 4, and a return of 4 must leave 5.
            const int32_t n = s.Pop(pos / 2);
            CHECK(s.position() == pos - n);
            break;
        }
        case 12: {
            std::vector<uint16_t> a(2);
            s.read(std::span<uint16_t>(a));
            break;
        }
        default: {
            uint8_t b[3];
            s.Read(b, 0, 3);
            break;
        }
    }
}

// A write into a small stream: either it fits, or the position stays.
void WriteOne(ByteStream& s, uint8_t op, uint32_t v) {
    const int32_t before = s.position();
    try {
        switch (op % 6) {
            case 0:
                s.pack(v);
                break;
            case 1:
                s.write(int32_t(v));
                break;
            case 2:
                // Lengths run from 0 to 39, well past the 16 the stream is built with, so refusals
                // come up as well as writes that fit.
                s.write16(std::string(v % 40, 'q'));
                break;
            case 3:
                s.write_ex(std::vector<uint8_t>(v % 20, 1));
                break;
            case 4:
                s.write_up(uint16_t(v));
                break;
            default:
                s.write(uint8_t(v));
                break;
        }
    } catch (const qv::ByteStreamError&) {
        CHECK(s.position() == before);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qv::log::SetSink([](qv::log::Level, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // The cap at size - 1 keeps the operation bytes inside the input. With size 4 and a first byte
    // of 30, 30 % 24 asks for 6 operations but 3 remain, so all 3 are operations and the content
    // is empty.
    const size_t nops = std::min<size_t>(data[0] % 24, size - 1);
    const uint8_t* ops = data + 1;
    std::vector<uint8_t> content(data + 1 + nops, data + size);

    ByteStream s(content);
    for (size_t i = 0; i < nops; ++i) {
        try {
            ReadOne(s, ops[i]);
        } catch (const qv::ByteStreamError&) {
            break;  // the stream is abandoned after an error
        }
        CHECK(s.position() >= 0 && s.position() <= s.capacity());
    }

    ByteStream w(16);
    // Each write takes five bytes, the operation and then a little-endian value, so 01 00 00 00 is
    // 1. Adding 4 to i, instead of subtracting from the size, keeps empty content from wrapping
    // round, and the bound of 64 allows at most 13 writes. They share one stream, so later ones
    // meet what earlier ones left.
    for (size_t i = 0; i + 4 < content.size() && i < 64; i += 5) {
        uint32_t v = uint32_t(content[i + 1]) | uint32_t(content[i + 2]) << 8 |
                     uint32_t(content[i + 3]) << 16 | uint32_t(content[i + 4]) << 24;
        WriteOne(w, content[i], v);
    }
    return 0;
}
