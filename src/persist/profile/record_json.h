#pragma once
// Decodes a profile record's saved payload into JSON for the save inspector:
// the version byte, every field the record reads, and any bytes left over.
#include <cstdint>
#include <span>
#include <vector>

#include "persist/bytestream/byte_stream.h"
#include "platform/core/resources.h"

namespace qv {

template <class Fields>
Json DecodeRecordJson(std::span<const uint8_t> payload) {
    ByteStream s(std::vector<uint8_t>(payload.begin(), payload.end()));
    Fields f(nullptr);
    f.ReadFields(s);
    Json j;
    j["version"] = payload.empty() ? 0 : payload[0];
    Json fields = f.ToJson();
    for (auto& [k, v] : fields.items()) j[k] = v;
    if (s.remaining() > 0) j["trailing_bytes"] = s.remaining();
    return j;
}

}  // namespace qv
