/*
 * Maps save file names to their decoders; registering a name again replaces the earlier decoder.
 */
#include "persist/storage/record_decoders.h"

#include <map>

namespace qv {
namespace {

// Built on first use, so a Register call made during another file's static initialization finds
// the map already constructed.
std::map<std::string, SaveRecordDecoder, std::less<>>& Table() {
    static std::map<std::string, SaveRecordDecoder, std::less<>> t;
    return t;
}

}  // namespace

bool SaveRecordDecoders::Register(std::string fileName, SaveRecordDecoder decoder) {
    Table()[std::move(fileName)] = std::move(decoder);
    return true;
}

const SaveRecordDecoder* SaveRecordDecoders::Find(std::string_view fileName) {
    auto it = Table().find(fileName);
    return it == Table().end() ? nullptr : &it->second;
}

std::vector<std::string> SaveRecordDecoders::Names() {
    std::vector<std::string> out;
    for (auto& [k, v] : Table()) out.push_back(k);
    return out;
}

}  // namespace qv
