#pragma once
// Binds the table manager's chapter-list choice to the profile's current
// mode, so a reload (a language change) brings back the list in use.
// Lifetime: binds process-wide slots once. Threading: main thread only.

namespace qv {

void WireChapterMode();

}  // namespace qv
