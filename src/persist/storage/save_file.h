#pragma once
// The layout of one save file.
//
//   byte 0        kind: 1 = body follows as is, 2 = body inside a ZIP archive
//                 (one deflated entry "n")
//   body          payload (the record's fields), 16-byte MD5 of payload
//                 followed by the salt, then the digest length 16
//
// Bodies of at most kSmallBodyMax bytes are stored as kind 1.
// Threading: pure functions, any thread.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace qv {

class ByteStream;

class StorageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

namespace savefile {

inline constexpr uint8_t kKindRaw = 1;
inline constexpr uint8_t kKindZip = 2;
inline constexpr size_t kSmallBodyMax = 360;
inline constexpr uint8_t kDigestLen = 16;
inline constexpr const char* kEntryName = "n";
// Largest body a reader accepts: a payload as large as the save buffer plus
// the digest. Guards against archives that claim huge entries.
inline constexpr size_t kMaxBody = 2097152 + kDigestLen + 1;
// Largest save file any record can make: the kind byte and the largest body,
// deflated (deflate grows data it cannot compress by a few bytes per 16 KiB
// block) with the archive's headers. Larger files are refused before they are
// read.
inline constexpr size_t kMaxFile = 1 + kMaxBody + kMaxBody / 256 + 4096;

inline constexpr const char* kErrDigest = "role data md5 check failed!";

// The 7-byte salt appended to the payload before digesting.
const std::array<uint8_t, 7>& Salt();

// Turns the payload held in `bs` (bytes 0 .. position) into a body in place:
// appends the digest and its length and leaves the position at the body's end.
// Throws ByteStreamError when the body does not fit.
void SealBody(ByteStream& bs);

// The whole file (kind byte and body or archive) for a sealed body.
std::vector<uint8_t> EncodeFile(std::span<const uint8_t> body);

// What a save file holds.
struct Inspection {
    uint8_t kind = 0;
    std::vector<uint8_t> body;
    size_t payloadSize = 0;
    bool digestOk = false;
    std::span<const uint8_t> payload() const { return {body.data(), payloadSize}; }
};

// Splits a file into its parts and checks the digest. Structural faults (an
// unknown kind, a broken archive, a body too short) throw StorageError; a
// digest that does not hold is reported in digestOk.
Inspection Inspect(std::span<const uint8_t> file);

}  // namespace savefile
}  // namespace qv
