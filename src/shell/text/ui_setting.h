#pragma once
// UISetting's language queries and the language change.
// The language in use is the preference "_language_"; before the player
// chooses one it is the device's system language, where Chinese Simplified
// counts as Chinese. A number that is not a row of the "lg" table falls back
// to English (10).
// Lifetime: static functions over the language table and the preferences.
// Threading: main thread only.
#include <cstddef>
#include <functional>
#include <string>

#include "platform/core/signal.h"

namespace qv {

class UISetting {
  public:
    static constexpr const char* kLanguagePref = "_language_";
    static constexpr int kFallbackLanguage = 10;

    // The language number in use (always a row of "lg" when the table has
    // the fallback row).
    static int GetLanguageIdUsed();
    // Folder name of the language in use (column "en" of its row). Throws
    // std::runtime_error when even the fallback row is missing from "lg".
    static std::string GetLanguageUsed();

    // The player chose language `id` in the language list. When it differs
    // from the one in use: stores it, reloads the language-dependent tables,
    // refreshes every label and calls the language listeners. Returns false
    // when nothing changed: the same language, a number that is not a row of
    // "lg", or tables of the new language that do not load (the old choice
    // and the old texts stay, and the error is logged).
    static bool ChangeLanguage(int id);

    // Screens that show table texts of their own (chapter map, shop, sign-in)
    // refresh them here after a change. Returns an id for removal. A
    // listener removed while the listeners are being called is not called.
    static int AddLanguageListener(std::function<void()> fn);
    static void RemoveLanguageListener(int id);
    // The same, removed when the returned connection goes (hold it in the
    // screen, so the listener goes with the screen).
    [[nodiscard]] static Connection ListenLanguage(std::function<void()> fn);
    static void ClearLanguageListeners();
    // How many listeners there are now (a screen that is gone has none).
    static size_t LanguageListenerCount();
};

}  // namespace qv
