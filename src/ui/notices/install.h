#pragma once
// Registers localized text and the shared pop-ups with start-up: their
// components, the text tables' receivers, the language folder in use, and the
// waiting notice shown when the profile cannot be loaded.
// Call once, with the other component registrations, before content loads.
// Threading: main thread only.

namespace qv {
void InstallTextAndNotices();
}  // namespace qv
