#pragma once
// Icon cells of the tables name sprites relative to the interface folder or
// to the resource root; this finds the one that exists.
// Threading: main thread only (reads the resource store).
#include <string>

namespace qv::settle {
// `icon` when it is a sprite, else "UI/" + icon when that is one, else `icon`.
std::string ResolveIcon(const std::string& icon);
}  // namespace qv::settle
