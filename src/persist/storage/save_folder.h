#pragma once
// Where the save files live: the per-app persistent data folder joined with
// the local archive folder name.
// Threading: any thread, once the data folder is set (see platform/core/paths.h).
#include <string>
#include <string_view>

#include "platform/core/paths.h"

namespace qv {

// Folder name of the save files inside the persistent data folder.
inline constexpr std::string_view kLocalArchive = "_qv_pd3_";

// The save folder, ending in '/'.
inline std::string SaveFolder() {
    return paths::DataDir() + std::string(kLocalArchive) + "/";
}

}  // namespace qv
