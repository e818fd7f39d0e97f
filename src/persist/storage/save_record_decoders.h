#pragma once
// Decoders that turn a save file's payload into readable JSON, by file name,
// for the save inspector (tools/save), and the check that reads a payload the
// way the game's load does. Each record type registers its own next to its
// reader:
//
//   QV_SAVE_RECORD_DECODER("quivra_ssd.bin", DecodeSsd, CheckSsd);
//
// where DecodeSsd(std::span<const uint8_t> payload) returns a qv::Json and
// throws on a payload it cannot read, and CheckSsd(payload) reads it into a
// scratch record with the game's own reader (tables included) and throws
// what a load would throw.
// Threading: registration happens during static initialization; lookups
// afterwards from any thread.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/resources.h"

namespace qv {

using SaveRecordDecoder = std::function<Json(std::span<const uint8_t> payload)>;
using SaveRecordCheck = std::function<void(std::span<const uint8_t> payload)>;

class SaveRecordDecoders {
  public:
    // Adds (or replaces) the decoder and check for a file name. Returns true,
    // so it can initialize a static.
    static bool Register(std::string fileName, SaveRecordDecoder decoder,
                         SaveRecordCheck check = {});
    // The decoder for a file name, or nullptr.
    static const SaveRecordDecoder* Find(std::string_view fileName);
    // The check for a file name, or nullptr.
    static const SaveRecordCheck* FindCheck(std::string_view fileName);
    // The file names of every registered record (the game's save files).
    static std::vector<std::string> Names();
};

#define QV_SAVE_RECORD_DECODER_CAT2(a, b) a##b
#define QV_SAVE_RECORD_DECODER_CAT(a, b) QV_SAVE_RECORD_DECODER_CAT2(a, b)
#define QV_SAVE_RECORD_DECODER(fileName, ...)                                                   \
    static const bool QV_SAVE_RECORD_DECODER_CAT(qv_save_decoder_, __LINE__) [[maybe_unused]] = \
        ::qv::SaveRecordDecoders::Register(fileName, __VA_ARGS__)

}  // namespace qv
