#pragma once
// Wires localized text into start-up: the Language component, the receivers
// of the "lg", "uitxt" and "errcode" tables, and the language folder the
// static-data manager loads. Call once before the launcher scene loads.
// Threading: main thread only.
#include <string>

namespace qv {
void InstallLocalizedText();
// The folder name the static-data manager loads tables from; reads "lg"
// itself when the table has not been handed over yet.
std::string LanguageFolderInUse();
}  // namespace qv
