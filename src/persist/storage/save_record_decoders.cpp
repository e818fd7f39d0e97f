/*
 * Keeps one process-wide table from save file name to decoder and optional check, filled by
 * Register and read by the lookups.
 */
#include "persist/storage/save_record_decoders.h"

#include <map>

namespace qv {
namespace {

struct Codec {
    SaveRecordDecoder decode;
    SaveRecordCheck check;
};

// Built on first use, so registrations from other files' static initializers work in whatever
// order they run. The transparent comparator allows lookups by string_view.
std::map<std::string, Codec, std::less<>>& Table() {
    static std::map<std::string, Codec, std::less<>> t;
    return t;
}

}  // namespace

bool SaveRecordDecoders::Register(std::string fileName, SaveRecordDecoder decoder,
                                  SaveRecordCheck check) {
    Table()[std::move(fileName)] = {std::move(decoder), std::move(check)};
    return true;
}

const SaveRecordDecoder* SaveRecordDecoders::Find(std::string_view fileName) {
    auto it = Table().find(fileName);
    return it == Table().end() ? nullptr : &it->second.decode;
}

const SaveRecordCheck* SaveRecordDecoders::FindCheck(std::string_view fileName) {
    auto it = Table().find(fileName);
    // An empty check is reported as nullptr, so callers never invoke an empty function.
    return it == Table().end() || !it->second.check ? nullptr : &it->second.check;
}

std::vector<std::string> SaveRecordDecoders::Names() {
    std::vector<std::string> out;
    for (auto& [k, v] : Table()) out.push_back(k);
    return out;
}

}  // namespace qv
