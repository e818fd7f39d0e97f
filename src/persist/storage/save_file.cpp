/*
 * Converts between a record's payload and the bytes of its save file, all in memory. SealBody
 * closes the payload with a salted digest and its length, then EncodeFile wraps that body as raw
 * or ZIP. Inspect undoes both steps and recomputes the digest, so salt and hashing order must
 * match on both sides.
 */
#include "persist/storage/save_file.h"

#include <algorithm>

#include "platform/io/md5.h"
#include "platform/io/zip.h"
#include "shell/bytestream/byte_stream.h"

namespace qv::savefile {
namespace {

// The stored table; each byte gets a position-dependent offset at run time so
// the salt never sits in the binary as such.
constexpr std::array<uint8_t, 7> kHashKey = {0x3a, 0x91, 0x5e, 0xc7, 0x08, 0x6d, 0xb2};

std::array<uint8_t, 7> gethaskey() {
    std::array<uint8_t, 7> salt{};
    for (size_t i = 0; i < salt.size(); ++i) salt[i] = uint8_t(kHashKey[i] + 17 * i + 3);
    return salt;
}

}  // namespace

const std::array<uint8_t, 7>& Salt() {
    static const std::array<uint8_t, 7> salt = gethaskey();
    return salt;
}

// The salt stands behind the payload only while it is hashed; the longer digest then overwrites
// it. For a 100-byte payload the salt takes bytes 100 to 106, the digest 100 to 115 and the length
// byte 116, leaving the position at 117.
void SealBody(ByteStream& bs) {
    const int32_t n = bs.position();
    bs.WriteBytes(Salt(), 0, int32_t(Salt().size()));
    io::Md5Digest d = io::Md5Of(bs.written());
    bs.seek(n);
    bs.WriteBytes(d, 0, int32_t(d.size()));
    bs.write(kDigestLen);
}

std::vector<uint8_t> EncodeFile(std::span<const uint8_t> body) {
    std::vector<uint8_t> out;
    if (body.size() <= kSmallBodyMax) {
        out.reserve(body.size() + 1);
        out.push_back(kKindRaw);
        out.insert(out.end(), body.begin(), body.end());
        return out;
    }
    std::vector<uint8_t> zip = io::ZipSingleEntry(kEntryName, body);
    out.reserve(zip.size() + 1);
    out.push_back(kKindZip);
    out.insert(out.end(), zip.begin(), zip.end());
    return out;
}

Inspection Inspect(std::span<const uint8_t> file) {
    Inspection r;
    if (file.empty()) throw StorageError("save file is empty");
    r.kind = file[0];
    if (r.kind == kKindRaw) {
        r.body.assign(file.begin() + 1, file.end());
    } else if (r.kind == kKindZip) {
        try {
            r.body = io::UnzipFirstEntry(file.subspan(1), kMaxBody);
        } catch (const io::ZipError& e) {
            throw StorageError(std::string("save file: ") + e.what());
        }
    } else {
        throw StorageError("save file of unknown kind " + std::to_string(r.kind));
    }
    if (r.body.empty()) throw StorageError("save file body too short");
    const size_t len = r.body.back();
    // Keeps the subtraction below from wrapping: 117 bytes ending in 16 leave a payload of 100,
    // but 10 bytes ending in 16 are refused.
    if (r.body.size() < len + 1) throw StorageError("save file body too short");
    r.payloadSize = r.body.size() - len - 1;
    // Any other length leaves digestOk false rather than throwing.
    if (len == kDigestLen) {
        io::Md5Digest d = io::Md5Of(r.payload(), Salt());
        r.digestOk = std::equal(d.begin(), d.end(), r.body.begin() + long(r.payloadSize));
    }
    return r;
}

}  // namespace qv::savefile
