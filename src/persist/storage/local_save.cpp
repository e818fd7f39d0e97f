#include "persist/storage/local_save.h"

#include <algorithm>

#include "persist/storage/record_decoders.h"

namespace qv {

LocalSave* LocalSave::inst = nullptr;

QV_SAVE_RECORD_DECODER(LocalSave::kFileName, &LocalSave::Decode);

LocalSave::LocalSave() : Storage::fobj(kFileName) {
    inst = this;
}

LocalSave::~LocalSave() {
    if (inst == this) inst = nullptr;
}

void LocalSave::OnEnterChapter(int32_t id) {
    if (!IsFirstEnterChater(id)) return;
    IfFirstEnterChapter.push_back(id);
    ondirty();
}

bool LocalSave::IsFirstEnterChater(int32_t id) const {
    return std::find(IfFirstEnterChapter.begin(), IfFirstEnterChapter.end(), id) ==
           IfFirstEnterChapter.end();
}

void LocalSave::write(ByteStream& s) const {
    s.write(kVersion);
    s.pack(uint32_t(IfFirstEnterChapter.size()));
    for (int32_t id : IfFirstEnterChapter) s.pack(uint32_t(id));
}

void LocalSave::read(ByteStream& s) {
    s.readbyte();  // version; one layout so far
    std::vector<uint32_t> ids = s.read_a();
    IfFirstEnterChapter.assign(ids.begin(), ids.end());
}

Json LocalSave::Decode(std::span<const uint8_t> payload) {
    ByteStream s(std::vector<uint8_t>(payload.begin(), payload.end()));
    Json j;
    j["version"] = s.readbyte();
    Json ids = Json::array();
    for (uint32_t id : s.read_a()) ids.push_back(int32_t(id));
    j["IfFirstEnterChapter"] = std::move(ids);
    if (s.remaining() > 0) j["trailing_bytes"] = s.remaining();
    return j;
}

}  // namespace qv
