#pragma once
// A profile record's fields as JSON, exactly as the save inspector shows them
// once the record is saved: the record is written through its field list and
// that payload is dumped back.
#include <cstdint>

#include "persist/storage/record_fields.h"
#include "persist/storage/storage.h"
#include "platform/core/resources.h"
#include "shell/bytestream/byte_stream.h"

namespace qv {

template <class Fields>
Json RecordJson(const Fields& f) {
    ByteStream s(Storage::kSaveBufferSize);
    WriteFields(f, s);
    Fields scratch(nullptr);
    return DumpFields(scratch, s.written());
}

}  // namespace qv
