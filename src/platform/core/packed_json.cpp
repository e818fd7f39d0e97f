/*
 * Turns a data tree into compact bytes and back. PackJson encodes, deflates and puts a fixed
 * header in front; UnpackJson checks that header, inflates and decodes. The size stored in the
 * header lets the reader allocate its buffer once and check the result against it.
 */
#include "platform/core/packed_json.h"

#include <zlib.h>

#include <cstring>
#include <string>

namespace qv {

namespace {
constexpr char kMagic[4] = {'Q', 'V', 'P', 'J'};
constexpr size_t kHeader = 8;
}  // namespace

std::vector<uint8_t> PackJson(const nlohmann::ordered_json& data) {
    const std::vector<uint8_t> cbor = nlohmann::ordered_json::to_cbor(data);
    if (cbor.size() > 0xffffffffu) throw PackedJsonError("data too large to pack");
    uLongf bound = compressBound(uLong(cbor.size()));
    std::vector<uint8_t> out(kHeader + bound);
    std::memcpy(out.data(), kMagic, 4);
    const uint32_t n = uint32_t(cbor.size());
    // Lowest byte first whatever the machine's order: 1000 (0x3E8) is stored as E8 03 00 00.
    for (int i = 0; i < 4; ++i) out[4 + size_t(i)] = uint8_t(n >> (8 * i));
    if (compress2(out.data() + kHeader, &bound, cbor.data(), uLong(cbor.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
        throw PackedJsonError("could not deflate the packed data");
    // compress2 has replaced bound with the number of bytes written, so the spare room is cut off.
    out.resize(kHeader + bound);
    return out;
}

nlohmann::ordered_json UnpackJson(std::span<const uint8_t> packed, size_t maxSize) {
    if (packed.size() < kHeader || std::memcmp(packed.data(), kMagic, 4) != 0)
        throw PackedJsonError("not a packed data file");
    uint32_t n = 0;
    for (int i = 0; i < 4; ++i) n |= uint32_t(packed[4 + size_t(i)]) << (8 * i);
    // Checked before the buffer is allocated, as the count comes from the file; a size equal to
    // maxSize passes.
    if (n > maxSize)
        throw PackedJsonError("packed data of " + std::to_string(n) + " bytes is too large");
    std::vector<uint8_t> cbor(n);
    uLongf got = n;
    const int rc =
        uncompress(cbor.data(), &got, packed.data() + kHeader, uLong(packed.size() - kHeader));
    // More data than stated fails inside uncompress; less leaves got below n.
    if (rc != Z_OK || got != n) throw PackedJsonError("packed data is damaged");
    try {
        return nlohmann::ordered_json::from_cbor(cbor);
    } catch (const nlohmann::json::exception& e) {
        throw PackedJsonError(std::string("packed data is not a data tree: ") + e.what());
    }
}

}  // namespace qv
