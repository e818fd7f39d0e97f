/*
 * Guesses the encoding of a table file's raw bytes and rewrites them as UTF-8. Detection tries
 * byte-order marks first, then a scan of the whole buffer; the result picks the converter. The
 * UTF-16 and Windows-1252 converters turn input into code points and share one UTF-8 writer, while
 * text taken as UTF-8 is copied without another check. No state is kept between calls.
 */
#include "shell/tables/txt_file_encoder.h"

#include <array>

namespace qv {

namespace {

const char kTruncatedSequence[] = "非预期的byte格式!";

int LeadingOnes(uint8_t b) {
    int n = 0;
    while (n < 8 && (b & (0x80 >> n))) ++n;
    return n;
}

// True when `data` is well-formed UTF-8 in the loose sense above; throws when
// it ends inside a sequence.
bool IsUtf8(std::span<const uint8_t> data) {
    // Empty data and plain ASCII leave this at 0 and pass as UTF-8.
    int pending = 0;  // continuation bytes still expected
    for (uint8_t b : data) {
        if (pending > 0) {
            if ((b & 0xC0) != 0x80) return false;
            --pending;
        } else if (b >= 0x80) {
            int n = LeadingOnes(b);
            // A count of 1 is a continuation byte with no lead before it; 7 or 8 means FE or FF.
            // E2 has three leading ones, so two more bytes must follow.
            if (n == 1 || n > 6) return false;
            pending = n - 1;
        }
    }
    // Reached only when no earlier byte failed the test. E9 as the last byte throws, while E9
    // followed by a space has already returned false.
    if (pending > 0) throw EncodingError(kTruncatedSequence);
    return true;
}

// Writes one code point in the shortest form that holds it: 20AC takes the three-byte branch and
// becomes E2 82 AC. Callers must pass at most 10FFFF, since four bytes is the longest form here.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string FromUtf16(std::span<const uint8_t> data, bool bigEndian) {
    // The even size is what lets unit(i) read data[i + 1] without a bounds check in the loop.
    if (data.size() % 2 != 0) throw EncodingError("UTF-16 text has an odd number of bytes");
    auto unit = [&](std::size_t i) -> uint32_t {
        return bigEndian ? (data[i] << 8) | data[i + 1] : (data[i + 1] << 8) | data[i];
    };
    std::string out;
    out.reserve(data.size());
    std::size_t i = 0;
    if (data.size() >= 2 && unit(0) == 0xFEFF) i = 2;
    for (; i < data.size(); i += 2) {
        uint32_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF) {
            // A high surrogate at the very end gets 0 as its partner, which fails the range test
            // below and throws instead of reading past the data.
            uint32_t lo = i + 3 < data.size() ? unit(i + 2) : 0;
            if (lo < 0xDC00 || lo > 0xDFFF)
                throw EncodingError("UTF-16 text holds an unpaired surrogate");
            // D83D DE00 gives 10000 + (3D << 10) + 200 = 1F600 in hex. The extra step of i then
            // skips the low half.
            AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00));
            i += 2;
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            throw EncodingError("UTF-16 text holds an unpaired surrogate");
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}

// Windows-1252 bytes 80-9F; 0 marks the unassigned ones (kept as C1 controls).
constexpr std::array<uint16_t, 32> kCp1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

std::string FromCp1252(std::span<const uint8_t> data) {
    std::string out;
    out.reserve(data.size());
    for (uint8_t b : data) {
        uint32_t cp = b;
        // 80 becomes 20AC, while 81 has a 0 entry and stays 0081.
        if (b >= 0x80 && b <= 0x9F && kCp1252High[b - 0x80] != 0) cp = kCp1252High[b - 0x80];
        AppendUtf8(out, cp);
    }
    return out;
}

}  // namespace

TextEncoding TxtFileEncoder::GetEncodingEx(std::span<const uint8_t> data) {
    const std::size_t n = data.size();
    // A byte-order mark decides on its own, whatever character follows it.
    if (n >= 2 && data[0] == 0xFE && data[1] == 0xFF) return TextEncoding::Utf16BE;
    if (n >= 2 && data[0] == 0xFF && data[1] == 0xFE) return TextEncoding::Utf16LE;
    if (n >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) return TextEncoding::Utf8;
    // The whole file is tested, so a character that starts within the first
    // bytes is judged like any other.
    return IsUtf8(data) ? TextEncoding::Utf8 : TextEncoding::PlatformDefault;
}

std::string TxtFileEncoder::ToUtf8(std::span<const uint8_t> data, TextEncoding enc) {
    switch (enc) {
        case TextEncoding::Utf16BE:
            return FromUtf16(data, true);
        case TextEncoding::Utf16LE:
            return FromUtf16(data, false);
        case TextEncoding::PlatformDefault:
            return FromCp1252(data);
        case TextEncoding::Utf8:
            break;
    }
    bool bom = data.size() >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF;
    std::size_t skip = bom ? 3 : 0;
    return std::string(reinterpret_cast<const char*>(data.data()) + skip, data.size() - skip);
}

}  // namespace qv
