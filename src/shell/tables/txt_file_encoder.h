#pragma once
// Text encoding of the plain table files read in development mode, and their
// conversion to UTF-8.
//
// Detection (GetEncodingEx): a byte-order mark FE FF means UTF-16 big-endian,
// FF FE UTF-16 little-endian, EF BB BF UTF-8. Without a mark the whole file is
// tested for well-formed UTF-8 (a lead byte's count of leading one-bits gives
// its sequence length, 2 to 6; each following byte must be 10xxxxxx). A pass
// means UTF-8, a fail the platform default encoding. Data that ends inside a
// sequence raises EncodingError("非预期的byte格式!").
//
// The platform default encoding is Windows-1252 on every platform (the code
// page table files were saved in on desktop machines): bytes 80-9F map to its
// printable characters (the five unassigned ones to the C1 controls, as
// Latin-1), the rest to the same code points as Latin-1.
//
// Threading: pure functions.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

namespace qv {

enum class TextEncoding { Utf8, Utf16BE, Utf16LE, PlatformDefault };

class EncodingError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class TxtFileEncoder {
  public:
    static TextEncoding GetEncodingEx(std::span<const uint8_t> data);
    // Converts `data` in `enc` to UTF-8 and drops a leading byte-order mark.
    // Throws EncodingError for UTF-16 with an odd byte count or an unpaired
    // surrogate.
    static std::string ToUtf8(std::span<const uint8_t> data, TextEncoding enc);
    // Detection and conversion in one step.
    static std::string DecodeToUtf8(std::span<const uint8_t> data) {
        return ToUtf8(data, GetEncodingEx(data));
    }
};

}  // namespace qv
