/*
 * Keeps the ids of entered chapters, appending an id and marking the record dirty only on its
 * first entry, and lets the inspector read the same layout without creating a LocalSave.
 */
#include "persist/storage/local_save.h"

#include <algorithm>

#include "persist/storage/save_record_decoders.h"

namespace qv {

LocalSave* LocalSave::inst = nullptr;

QV_SAVE_RECORD_DECODER(LocalSave::kFileName, &LocalSave::Decode, &LocalSave::Check);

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

// Turns false as soon as OnEnterChapter has run for the id, so a caller that needs the answer must
// ask before that.
bool LocalSave::IsFirstEnterChater(int32_t id) const {
    return std::find(IfFirstEnterChapter.begin(), IfFirstEnterChapter.end(), id) ==
           IfFirstEnterChapter.end();
}

namespace {
// What the field list reads into for the inspector (a LocalSave would claim
// `inst` and the file).
struct Scratch {
    std::vector<int32_t> IfFirstEnterChapter;
};
}  // namespace

Json LocalSave::Decode(std::span<const uint8_t> payload) {
    Scratch scratch;
    return DumpFields<LocalSave>(scratch, payload);
}

void LocalSave::Check(std::span<const uint8_t> payload) {
    Scratch scratch;
    ByteStream s(std::vector<uint8_t>(payload.begin(), payload.end()));
    // LocalSave is named as the field list because Scratch has none of its own.
    ReadFields<LocalSave>(scratch, s);
}

}  // namespace qv
