#pragma once
// LocalSave: the small file record "quivralocals2.bin" that remembers which
// chapters have been entered at least once (a chapter entered before skips
// its opening camera flight).
// Layout: version byte 0, packed count, each chapter id packed.
// Lifetime: one instance, created at profile load, alive for the run (static
// `inst`). Threading: main thread.
#include <cstdint>
#include <span>
#include <vector>

#include "persist/storage/storage.h"
#include "platform/core/resources.h"

namespace qv {

class LocalSave : public Storage::fobj {
  public:
    static constexpr const char* kFileName = "quivralocals2.bin";
    static constexpr uint8_t kVersion = 0;
    static LocalSave* inst;

    LocalSave();
    ~LocalSave() override;

    // Adds the chapter when it is missing and marks the record dirty.
    void OnEnterChapter(int32_t id);
    // True while the chapter has never been entered.
    bool IsFirstEnterChater(int32_t id) const;

    void write(ByteStream& s) const override;
    void read(ByteStream& s) override;

    // The payload as readable JSON (the save inspector's decoder).
    static Json Decode(std::span<const uint8_t> payload);

    std::vector<int32_t> IfFirstEnterChapter;
};

}  // namespace qv
