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
// "decode_error"}}, or {"file", "error"} when the file cannot be read.
Json DescribeSaveFile(const std::string& path);

struct SaveCheck {
    std::string name;
    bool ok = false;
    std::string note;  // the error, or what was checked
};

// Checks each save file of a folder as the game would load it: where a backup
// "X.bk" exists, the backup is what a load restores, so it is checked in
// place of "X". A file passes when its layout and digest hold and its
// registered decoder (if any) reads it. Throws when the folder cannot be read.
std::vector<SaveCheck> VerifySaveFolder(const std::string& folder);

}  // namespace qv
