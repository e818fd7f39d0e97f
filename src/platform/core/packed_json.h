#pragma once
// The packed form of a template or scene: the same data tree as its JSON
// file, written as CBOR and deflated, so that big generated content (the
// chapter layouts) ships small and loads without parsing text. The JSON stays
// what a designer edits; the build writes the packed file next to the other
// built resources.
//
// File layout: the four bytes "QVPJ", the CBOR size as a 32-bit little-endian
// count, then a zlib stream of the CBOR bytes.
// Lifetime: stateless free functions. Threading: any thread.
// Errors: PackedJsonError with a readable reason; a damaged file never crashes.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>
#include <stdexcept>
#include <vector>

namespace qv {

using Json = nlohmann::ordered_json;

class PackedJsonError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The packed bytes of `data`; decoding them gives a tree equal to `data`
// (same keys in the same order, same numbers, same texts).
std::vector<uint8_t> PackJson(const nlohmann::ordered_json& data);

// The data tree of a packed file. Files whose stated size is above
// `maxSize` are refused before anything is inflated.
nlohmann::ordered_json UnpackJson(std::span<const uint8_t> packed, size_t maxSize = 64u << 20);

}  // namespace qv
