#pragma once
// Read-only inspection of save files for the save tool: a file as JSON, and a
// check of every save file in a folder. Nothing is modified (a pending backup
// is reported, not restored).
// Threading: any thread; do not run against a folder the game is saving into.
#include <string>
#include <vector>

#include "platform/core/resources.h"

namespace qv {

// {"file", "kind", "file_size", "payload_size", "digest_ok", "record": {"version",
// "payload_hex", "fields" (from the file's registered decoder) or
// "decode_error"}}, or {"file", "error"} when the file cannot be read. Bytes
// of a text that are not UTF-8 are shown as "\xNN", so it always prints.
Json DescribeSaveFile(const std::string& path);

struct SaveCheck {
    std::string name;
    bool ok = false;
    std::string note;      // the error, or what was checked
    bool skipped = false;  // not a save file (ok, nothing checked)
};

// Checks the game's save files the way start-up loads them: the save folder
// itself, or the data folder holding it. For each registered record file, a
// file or backup is chosen as Storage::Examine chooses (nothing is restored
// or changed) and its payload is read by the record's own reader, tables
// included: a file fails exactly when start-up would fail on it (something
// other than a file in its place, a damaged file without a sound backup, a
// piece the "equip" table does not know). A missing file passes (start-up
// makes a new record). Other files of the folder are listed as skipped; a
// save's own backup and temporary file are part of its check. Throws when
// the folder cannot be read.
std::vector<SaveCheck> VerifySaveFolder(const std::string& folder);

}  // namespace qv
