/*
 * Hands raw bytes to TxtFileEncoder and checks which encoding it detects, what UTF-8 it decodes
 * them to and which broken data it refuses. A byte order mark decides the encoding; without one,
 * well-formed UTF-8 counts as UTF-8 and other bytes as the platform's default. Data that breaks
 * off inside a sequence or holds unpaired surrogates throws EncodingError instead of giving
 * partial text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/tables/txt_file_encoder.h"

namespace qv {
namespace {

std::vector<uint8_t> Bytes(const std::string& s) {
    // Built from the string's whole range, so zero bytes inside it are kept.
    return {s.begin(), s.end()};
}

TEST(TablesEncoding, DetectsMarksAndWellFormedUtf8) {
    // The leading ones of a first byte give the sequence's length: C3 starts two bytes and FC six,
    // a length that modern UTF-8 no longer has but that is accepted here. FE would mean seven and
    // is refused, as is 80 with no first byte before it.
    struct Case {
        const char* name;
        std::string data;
        TextEncoding enc;
    } cases[] = {
        {"UTF-16 BE mark",
         "\xFE\xFF\x00i\x00"
         "d",
         TextEncoding::Utf16BE},
        {"UTF-16 BE mark, CJK first", "\xFE\xFF\x4E\x2D", TextEncoding::Utf16BE},
        {"UTF-16 LE mark",
         "\xFF\xFE"
         "A\x00",
         TextEncoding::Utf16LE},
        {"UTF-16 LE mark, other first letter",
         "\xFF\xFEi\x00"
         "d\x00",
         TextEncoding::Utf16LE},
        {"UTF-8 mark", "\xEF\xBB\xBFid,a", TextEncoding::Utf8},
        {"plain ASCII", "id,name\n1,x\n", TextEncoding::Utf8},
        {"CJK in UTF-8", "id,\xE5\x90\x8D\xE5\xAD\x97\n", TextEncoding::Utf8},
        {"sequence across the first four bytes", "id,\xC3\xA9t\xC3\xA9", TextEncoding::Utf8},
        {"six-byte sequence", "ab\xFC\x80\x80\x80\x80\x80", TextEncoding::Utf8},
        {"Latin-1 letter mid-text", "id,caf\xE9,x", TextEncoding::PlatformDefault},
        {"lone continuation byte", "id,\x80x", TextEncoding::PlatformDefault},
        {"seven leading ones", "id,a\xFE\x80\x80\x80\x80\x80\x80", TextEncoding::PlatformDefault},
        {"bad byte inside a sequence at the end", "id,\xE2\x41", TextEncoding::PlatformDefault},
        {"empty file", "", TextEncoding::Utf8},
        {"one byte", "a", TextEncoding::Utf8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TxtFileEncoder::GetEncodingEx(Bytes(c.data)), c.enc);
    }
}

TEST(TablesEncoding, DataEndingInsideASequenceIsAnError) {
    // Each ends while more bytes are due: C3 lacks one, E5 90 lacks one and F0 lacks three. A
    // wrong byte in such a place means another encoding, but running out of data is an error.
    for (std::string data : {"id,a\xC3", "id,a\xE5\x90", "\xF0"}) {
        try {
            TxtFileEncoder::GetEncodingEx(Bytes(data));
            ADD_FAILURE() << "no error";
        } catch (const EncodingError& e) {
            EXPECT_STREQ(e.what(), "非预期的byte格式!");
        }
    }
}

TEST(TablesEncoding, DecodesEachEncodingToUtf8) {
    // The UTF-16 cases give their length because a plain literal would end at its first zero byte.
    // The pair D83D DE00 joins to 1F600, which is F0 9F 98 80 in UTF-8. In the last case 80
    // becomes the euro sign, while 81, which has no character in Windows-1252, passes through as
    // U+0081.
    struct Case {
        const char* name;
        std::string data;
        std::string utf8;
    } cases[] = {
        {"UTF-16 LE with pair", std::string("\xFF\xFEi\x00-\x00\x2D\x4E\x3D\xD8\x00\xDE", 12),
         "i-\xE4\xB8\xAD\xF0\x9F\x98\x80"},
        {"UTF-16 BE with pair", std::string("\xFE\xFF\x00i\x4E\x2D\xD8\x3D\xDE\x00", 10),
         "i\xE4\xB8\xAD\xF0\x9F\x98\x80"},
        {"UTF-8 mark dropped", "\xEF\xBB\xBFid,\xE5\x90\x8D", "id,\xE5\x90\x8D"},
        {"UTF-8 unchanged", "id,x\r\n", "id,x\r\n"},
        {"Windows-1252", "\x80\xE9\x81\x93\x41",
         "\xE2\x82\xAC\xC3\xA9\xC2\x81\xE2\x80\x9C"
         "A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TxtFileEncoder::DecodeToUtf8(Bytes(c.data)), c.utf8);
    }
}

TEST(TablesEncoding, BrokenUtf16IsAnError) {
    const std::string broken[] = {
        std::string("\xFF\xFEi\x00x", 5),         // odd byte count
        std::string("\xFF\xFEi\x00\x3D\xD8", 6),  // high surrogate at the end
        std::string("\xFF\xFE\x3D\xD8i\x00", 6),  // high surrogate, then a letter
        std::string("\xFE\xFF\xDE\x00\x00i", 6),  // low surrogate alone
    };
    for (const auto& b : broken)
        EXPECT_THROW(TxtFileEncoder::DecodeToUtf8(Bytes(b)), EncodingError);
}

}  // namespace
}  // namespace qv
