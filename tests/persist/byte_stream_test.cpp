/*
 * Checks the byte format of ByteStream from both sides, against literal bytes. One table pairs a
 * write with the bytes it must produce and a read that must get the value back; a second table
 * pairs operations that must fail with their exact error text. Between them, separate tests cover
 * arrays of optional records whose slots carry tags, removal from the front, and raw copies with
 * offsets. Readers run on a fresh stream built from bytes, so they share no position with the
 * writer.
 */
#include "shell/bytestream/byte_stream.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace qv {
namespace {

using Bytes = std::vector<uint8_t>;

// Copies the written part into a vector of its own, which can be compared with a literal or used
// to build a second stream for reading.
Bytes Written(const ByteStream& s) {
    return Bytes(s.written().begin(), s.written().end());
}

// One encoding: what to write, the exact bytes, and a check that reading the
// bytes back gives the value again.
struct EncodingCase {
    const char* name;
    std::function<void(ByteStream&)> write;
    Bytes bytes;
    std::function<void(ByteStream&)> readBack;
};

// The type of the argument picks the read overload, so uint32_t{300} and int32_t{300} would test
// different decodings. The expected value is captured by copy because the returned function runs
// long after this call has ended.
template <class T>
std::function<void(ByteStream&)> ReadsAs(T expected) {
    return [expected](ByteStream& s) {
        T v{};
        s.read(v);
        EXPECT_EQ(v, expected);
    };
}

std::function<void(ByteStream&)> UnpacksAs(uint32_t expected) {
    return [expected](ByteStream& s) { EXPECT_EQ(s.unpack(), expected); };
}

// Packed numbers go out seven bits at a time, lowest group first, with the top bit set on each
// byte that has a successor. For 300 the low group is 0x2c, sent as 0xac, and 300 >> 7 leaves
// 0x02. Signed values are first folded so that small negatives stay short: 0, -1, 1, -2 become 0,
// 1, 2, 3, and -32768 becomes 65535, hence ff ff 03.
TEST(ByteStream, EncodingsHaveTheirExactBytesAndReadBack) {
    const std::string e_acute = "\xc3\xa9";  // one character, two UTF-8 bytes
    // The pack rows sit on both sides of the points where one more byte is needed: 127 and 128,
    // 16383 and 16384, 2^28-1 and 2^28.
    const std::vector<EncodingCase> cases = {
        {"pack 0", [](ByteStream& s) { s.pack(0); }, {0x00}, UnpacksAs(0)},
        {"pack 127", [](ByteStream& s) { s.pack(127); }, {0x7f}, UnpacksAs(127)},
        {"pack 128", [](ByteStream& s) { s.pack(128); }, {0x80, 0x01}, UnpacksAs(128)},
        {"pack 300", [](ByteStream& s) { s.pack(300); }, {0xac, 0x02}, UnpacksAs(300)},
        {"pack 16383", [](ByteStream& s) { s.pack(16383); }, {0xff, 0x7f}, UnpacksAs(16383)},
        {"pack 16384", [](ByteStream& s) { s.pack(16384); }, {0x80, 0x80, 0x01}, UnpacksAs(16384)},
        {"pack 2^28-1",
         [](ByteStream& s) { s.pack((1u << 28) - 1); },
         {0xff, 0xff, 0xff, 0x7f},
         UnpacksAs((1u << 28) - 1)},
        {"pack 2^28",
         [](ByteStream& s) { s.pack(1u << 28); },
         {0x80, 0x80, 0x80, 0x80, 0x01},
         UnpacksAs(1u << 28)},
        {"pack max",
         [](ByteStream& s) { s.pack(4294967295u); },
         {0xff, 0xff, 0xff, 0xff, 0x0f},
         UnpacksAs(4294967295u)},
        {"uint",
         [](ByteStream& s) { s.write(uint32_t{300}); },
         {0xac, 0x02},
         ReadsAs(uint32_t{300})},
        {"int 0", [](ByteStream& s) { s.write(int32_t{0}); }, {0x00}, ReadsAs(int32_t{0})},
        {"int -1", [](ByteStream& s) { s.write(int32_t{-1}); }, {0x01}, ReadsAs(int32_t{-1})},
        {"int 1", [](ByteStream& s) { s.write(int32_t{1}); }, {0x02}, ReadsAs(int32_t{1})},
        {"int -2", [](ByteStream& s) { s.write(int32_t{-2}); }, {0x03}, ReadsAs(int32_t{-2})},
        {"int max",
         [](ByteStream& s) { s.write(int32_t{2147483647}); },
         {0xfe, 0xff, 0xff, 0xff, 0x0f},
         ReadsAs(int32_t{2147483647})},
        {"int min",
         [](ByteStream& s) { s.write(int32_t{-2147483647 - 1}); },
         {0xff, 0xff, 0xff, 0xff, 0x0f},
         [](ByteStream& s) { EXPECT_EQ(s.read_i32(), -2147483647 - 1); }},
        {"short min",
         [](ByteStream& s) { s.write(int16_t{-32768}); },
         {0xff, 0xff, 0x03},
         ReadsAs(int16_t{-32768})},
        {"short -3", [](ByteStream& s) { s.write(int16_t{-3}); }, {0x05}, ReadsAs(int16_t{-3})},
        {"ushort max",
         [](ByteStream& s) { s.write(uint16_t{65535}); },
         {0xff, 0xff, 0x03},
         ReadsAs(uint16_t{65535})},
        {"ushort fixed",
         [](ByteStream& s) { s.write_up(0x1234); },
         {0x34, 0x12},
         [](ByteStream& s) {
             // The fixed form takes two bytes whatever the value, low byte first. Packed, 0x1234
             // would be b4 24, so the two forms cannot be read for each other.
             uint16_t v = 0;
             s.read_up(v);
             EXPECT_EQ(v, 0x1234);
         }},
        {"byte", [](ByteStream& s) { s.write(uint8_t{0xfe}); }, {0xfe}, ReadsAs(uint8_t{0xfe})},
        {"raw bytes",
         [](ByteStream& s) {
             s.write(Bytes{9, 8, 7});
         },
         {9, 8, 7},
         [](ByteStream& s) {
             // No count is stored with raw bytes, so the reader has to know the size and bring a
             // target of exactly that length.
             Bytes b(3);
             s.read(std::span<uint8_t>(b));
             EXPECT_EQ(b, (Bytes{9, 8, 7}));
         }},
        {"bytes with length",
         [](ByteStream& s) {
             s.write_ex(Bytes{5, 6});
         },
         {0x02, 5, 6},
         [](ByteStream& s) {
             Bytes b = {1, 1, 1, 1};  // longer target: the tail keeps its values
             // The return value is the stored count, not the size of the target.
             EXPECT_EQ(s.read_ex(b), 2);
             EXPECT_EQ(b, (Bytes{5, 6, 1, 1}));
         }},
        {"uint array",
         [](ByteStream& s) {
             s.write(std::vector<uint32_t>{1, 300});
         },
         {0x01, 0xac, 0x02},
         [](ByteStream& s) {
             // The elements are packed one after another without a count; the span's length alone
             // says how many to decode.
             std::vector<uint32_t> v(2);
             s.read(std::span<uint32_t>(v));
             EXPECT_EQ(v, (std::vector<uint32_t>{1, 300}));
         }},
        {"ushort array keeps low 16 bits",
         [](ByteStream& s) { s.pack(0x10002); },
         {0x82, 0x80, 0x04},
         [](ByteStream& s) {
             // 0x10002 is 65538, one more bit than a 16-bit element can hold. The whole three-byte
             // number is consumed, and the element gets 65538 - 65536 = 2.
             std::vector<uint16_t> v(1);
             s.read(std::span<uint16_t>(v));
             EXPECT_EQ(v[0], 2);
         }},
        {"uint array with count",
         [](ByteStream& s) {
             s.write_a(std::vector<uint32_t>{7, 128});
         },
         {0x02, 0x07, 0x80, 0x01},
         [](ByteStream& s) {
             // Here the count is in the stream, so the result is sized by the reader and no target
             // is passed in.
             EXPECT_EQ(s.read_a(), (std::vector<uint32_t>{7, 128}));
         }},
        {"empty text leaves the target",
         [](ByteStream& s) { s.write16(""); },
         {0x00},
         [](ByteStream& s) {
             // Starts non-empty because an empty target could not show whether the read had
             // assigned to it.
             std::string t = "kept";
             s.read(t);
             EXPECT_EQ(t, "kept");
         }},
        {"text of 3 bytes",
         [](ByteStream& s) { s.write16("abc"); },
         {0x03, 'a', 'b', 'c'},
         ReadsAs(std::string("abc"))},
        {"text counts UTF-8 bytes",
         [e_acute](ByteStream& s) { s.write16(e_acute); },
         {0x02, 0xc3, 0xa9},
         ReadsAs(e_acute)},
        {"text with 32-bit count", [](ByteStream& s) { s.write32(std::string(200, 'x')); },
         [] {
             // The count 200 needs two bytes: 200 & 127 is 0x48, sent as 0xc8, then 200 >> 7 is 1.
             Bytes b = {0xc8, 0x01};
             b.insert(b.end(), 200, 'x');
             return b;
         }(),
         [](ByteStream& s) {
             std::string t;
             s.read32(t);
             EXPECT_EQ(t, std::string(200, 'x'));
         }},
        {"empty text with 32-bit count",
         [](ByteStream& s) { s.write32(""); },
         {0x00},
         [](ByteStream& s) {
             std::string t = "kept";
             s.read32(t);
             EXPECT_EQ(t, "kept");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Roomy enough for the longest row, the 200-character text with its two count bytes.
        ByteStream w(300);
        c.write(w);
        EXPECT_EQ(Written(w), c.bytes);
        // Reads the literal bytes rather than the writer's output, so a wrong encoding cannot be
        // hidden by a reader that is wrong in the same way.
        ByteStream r(c.bytes);
        c.readBack(r);
        EXPECT_EQ(r.position(), r.capacity()) << "reader must consume exactly the written bytes";
    }
}

// A record with two fields, for the fixed record arrays.
struct Pair : ByteStream::wrobj {
    // One signed and one unsigned field, so a record shows both number forms: a = 1 is stored as
    // 02, b = 10 as 0a.
    int32_t a = 0;
    uint32_t b = 0;
    Pair() = default;
    Pair(int32_t a_, uint32_t b_) : a(a_), b(b_) {}
    void write(ByteStream& s) const override {
        s.write(a);
        s.write(b);
    }
    // Must take the fields in the order write() puts them; the stream holds no names or types to
    // tell them apart.
    void read(ByteStream& s) override {
        s.read(a);
        s.read(b);
    }
};
using Slots = std::vector<std::unique_ptr<Pair>>;
// Handed to read_farray so that it can fill a slot that is null in the target.
auto NewPair = [] { return std::make_unique<Pair>(); };

// A negative number makes a null slot; any other, zero included, makes a record whose b is ten
// times its a.
Slots MakeSlots(std::initializer_list<int> as) {
    Slots v;
    for (int a : as) v.push_back(a < 0 ? nullptr : std::make_unique<Pair>(a, uint32_t(a * 10)));
    return v;
}

TEST(ByteStream, FixedRecordArrayTagsSlotsAndEnds) {
    ByteStream w(64);
    w.write_farray(MakeSlots({1, -1, 2}));
    // Tag 01 precedes a record, 00 stands for a null slot and 02 closes the array. So 01 02 0a is
    // {1, 10}, 00 the gap, 01 04 14 is {2, 20}, and 02 the end.
    EXPECT_EQ(Written(w), (Bytes{0x01, 0x02, 0x0a, 0x00, 0x01, 0x04, 0x14, 0x02}));

    ByteStream r(Written(w));
    // The three slots cover overwriting a record, clearing an occupied slot and creating a record
    // where there was none.
    Slots back = MakeSlots({9, 9, -1});
    r.read_farray(back, NewPair);
    ASSERT_TRUE(back[0] && back[2]);
    EXPECT_EQ(back[0]->a, 1);
    EXPECT_EQ(back[0]->b, 10u);
    EXPECT_EQ(back[1], nullptr);
    EXPECT_EQ(back[2]->a, 2);
    EXPECT_EQ(r.position(), r.capacity());
}

TEST(ByteStream, FixedRecordArrayFromAShorterStoredArrayKeepsTheTail) {
    ByteStream w(64);
    w.write_farray(MakeSlots({1, 2, 3, 4}));
    w.write(int32_t{77});  // the next field of the owning record
    ByteStream r(Written(w));
    // Zeros still make records, so the last two slots start with values that a read going too far
    // would disturb.
    Slots six = MakeSlots({0, 0, 0, 0, 50, 60});
    r.read_farray(six, NewPair);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(six[size_t(i)]->a, i + 1);
    EXPECT_EQ(six[4]->a, 50);
    EXPECT_EQ(six[5]->a, 60);
    // Had the end tag 02 been left in the stream, this would read it as the signed value 1.
    EXPECT_EQ(r.read_i32(), 77) << "the end tag is consumed, nothing more";
}

TEST(ByteStream, FixedRecordArrayFromALongerStoredArrayLogsTheError) {
    std::vector<std::string> errors;
    // The sink keeps a reference to the local errors vector, so it has to be removed before this
    // test returns.
    log::SetSink([&](log::Level lv, std::string_view m) {
        if (lv == log::Level::Error) errors.emplace_back(m);
    });
    ByteStream w(64);
    w.write_farray(MakeSlots({1, 2, 3}));
    ByteStream r(Written(w));
    Slots two = MakeSlots({-1, -1});
    r.read_farray(two, NewPair);
    log::SetSink(nullptr);
    EXPECT_EQ(two[1]->a, 2);
    EXPECT_EQ(errors, std::vector<std::string>{"array length short than pre save!"});
    // Two records of three bytes each plus the third one's tag make 7; the bytes 06 1e 02 are
    // still unread.
    EXPECT_EQ(r.position(), 7) << "reading goes on after the surplus element's tag";
}

// Pop moves the remaining bytes to the start and returns how many it dropped, which is capped at
// what is there: asking for 20 with 7 left gives 7, and an empty stream gives 0.
TEST(ByteStream, PopDropsTheFrontOfTheWrittenBytes) {
    ByteStream s(16);
    for (uint8_t i = 0; i < 10; ++i) s.write(i);
    EXPECT_EQ(s.Pop(3), 3);
    EXPECT_EQ(s.position(), 7);
    EXPECT_EQ(Written(s), (Bytes{3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(s.Pop(20), 7);
    EXPECT_EQ(s.position(), 0);
    EXPECT_EQ(s.Pop(5), 0);
}

TEST(ByteStream, RawCopiesHonourOffsetsAndTheCapacity) {
    ByteStream s(std::vector<uint8_t>(8, 0), 4);  // wraps 8 bytes, uses 4
    const Bytes src = {1, 2, 3, 4, 5};
    s.WriteBytes(src, 1, 0);
    EXPECT_EQ(s.position(), 0) << "a zero length copies nothing";
    // Arguments are source, offset in the source and length, so this copies 2, 3, 4 and leaves one
    // of the four usable bytes free.
    s.WriteBytes(src, 1, 3);
    // 3 + 2 passes the limit of 4 even though the wrapped vector has 8 bytes.
    EXPECT_THROW(s.WriteBytes(src, 0, 2), ByteStreamError);
    // Returns the position to the start but keeps the bytes, which the Read below then finds.
    s.clearData();
    Bytes dst(5, 0);
    // For Read the offset applies to the destination: the first two bytes of dst stay zero.
    EXPECT_EQ(s.Read(dst, 2, 3), 3);
    EXPECT_EQ(dst, (Bytes{0, 0, 2, 3, 4}));
}

struct ErrorCase {
    const char* name;
    // Used only when content is empty; otherwise the stream is built from content.
    int32_t capacity;
    Bytes content;  // the stream's bytes when non-empty (capacity = their count)
    std::function<void(ByteStream&)> op;
    std::string message;
    int32_t positionAfter;  // -1: not checked
};

TEST(ByteStream, FailuresRaiseTheirErrorAndWriteNothing) {
    // Each write row asks for slightly more than fits, and position 0 afterwards shows that no
    // part was kept. The text "abc" needs 1 + 3 bytes in a capacity of 3, so its count would fit
    // alone but must not remain. The 65536-byte text has ample room, which leaves its length, one
    // above 65535, as the cause. Packed numbers and other writes word the capacity error
    // differently, and the messages must match exactly.
    const std::vector<ErrorCase> cases = {
        {"pack past the capacity",
         2,
         {},
         [](ByteStream& s) { s.pack(16384); },
         "bytestream out of memory",
         0},
        {"zigzag past the capacity",
         4,
         {},
         [](ByteStream& s) { s.write(int32_t{-2147483647 - 1}); },
         "bytestream out of memory",
         0},
        {"byte past the capacity",
         0,
         {},
         [](ByteStream& s) { s.write(uint8_t{1}); },
         "ByteStream:out of memory",
         0},
        {"raw array past the capacity",
         2,
         {},
         [](ByteStream& s) {
             s.write(Bytes{1, 2, 3});
         },
         "ByteStream:out of memory",
         0},
        {"fixed 16-bit past the capacity",
         1,
         {},
         [](ByteStream& s) { s.write_up(1); },
         "ByteStream:out of memory",
         0},
        {"text body past the capacity",
         3,
         {},
         [](ByteStream& s) { s.write16("abc"); },
         "ByteStream:out of memory",
         0},
        {"bytes with length past the capacity",
         3,
         {},
         [](ByteStream& s) {
             s.write_ex(Bytes{1, 2, 3});
         },
         "ByteStream:out of memory",
         0},
        {"16-bit text of 65536 bytes",
         70000,
         {},
         [](ByteStream& s) { s.write16(std::string(65536, 'a')); },
         ByteStream::kErrText16Long,
         0},
        {"read a byte at the end",
         0,
         {},
         [](ByteStream& s) { s.readbyte(); },
         "ByteStream:out of memory",
         -1},
        {"read a text longer than the rest",
         0,
         {0x05, 'a', 'b'},
         [](ByteStream& s) {
             std::string t;
             s.read(t);
         },
         " ns read string failed",
         -1},
        {"read a 32-bit text longer than the rest",
         0,
         {0x80, 0x01, 'a'},
         [](ByteStream& s) {
             // The count 80 01 means 128, but a single byte follows.
             std::string t;
             s.read32(t);
         },
         " ns read string failed",
         -1},
        {"unpack runs past the end",
         0,
         {0x80, 0x80},
         [](ByteStream& s) { s.unpack(); },
         ByteStream::kErrUnpackEnd,
         -1},
        {"unpack longer than 5 bytes",
         0,
         {0x80, 0x80, 0x80, 0x80, 0x80, 0x01},
         [](ByteStream& s) { s.unpack(); },
         ByteStream::kErrUnpackLong,
         -1},
        {"read_ex longer than the target",
         0,
         {0x03, 1, 2, 3},
         [](ByteStream& s) {
             // All three counted bytes are present, so the target's size alone causes the error.
             Bytes two(2);
             s.read_ex(two);
         },
         ByteStream::kErrReadEx,
         -1},
        {"read_a count beyond the bytes",
         0,
         {0xff, 0xff, 0xff, 0xff, 0x0f, 0x01},
         [](ByteStream& s) { s.read_a(); },
         ByteStream::kErrCount,
         -1},
        {"raw array read past the end",
         0,
         {1, 2},
         [](ByteStream& s) {
             Bytes three(3);
             s.read(std::span<uint8_t>(three));
         },
         "ByteStream:out of memory",
         -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared outside the try block so that its position can still be examined after the
        // throw.
        ByteStream s = c.content.empty() ? ByteStream(c.capacity) : ByteStream(c.content);
        try {
            c.op(s);
            // Reached only when the operation returned normally; without it such a row would pass
            // unnoticed.
            ADD_FAILURE() << "no error raised";
        } catch (const ByteStreamError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        if (c.positionAfter >= 0) {
            EXPECT_EQ(s.position(), c.positionAfter);
        }
    }
}

}  // namespace
}  // namespace qv
