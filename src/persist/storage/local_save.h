#pragma once
// LocalSave: the small file record "quivralocals2.bin" that remembers which
// chapters have been entered at least once (a chapter entered before skips
// its opening camera flight).
// Layout: Fields (version 0, then the packed count and the chapter ids).
// Lifetime: one instance, created at profile load, alive for the run (static
// `inst`). Threading: main thread.
#include <cstdint>
#include <span>
#include <vector>

#include "persist/storage/record_fields.h"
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

    template <class R, class F>
    static void Fields(R& r, F& f) {
        f.version(kVersion);
        f.uintList("IfFirstEnterChapter", r.IfFirstEnterChapter);
    }
    void write(ByteStream& s) const override { WriteFields(*this, s); }
    void read(ByteStream& s) override { ReadFields(*this, s); }

    // The payload as readable JSON (the save inspector's decoder).
    static Json Decode(std::span<const uint8_t> payload);
    // Reads the payload as a load would, into a scratch record; throws what
    // the load would throw.
    static void Check(std::span<const uint8_t> payload);

    std::vector<int32_t> IfFirstEnterChapter;
};

}  // namespace qv
