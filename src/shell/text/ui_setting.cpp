/*
 * Works out the language in use from the stored preference, the device language and the rows of
 * "lg", and carries out a change of it. GetLanguageUsed builds on GetLanguageIdUsed, so both need
 * LanguageSD loaded first. ChangeLanguage stores the new number, reloads the tables, refreshes the
 * labels and lastly calls the listeners, which all live in one function-local signal.
 */
#include "shell/text/ui_setting.h"

#include <stdexcept>

#include "platform/core/locale.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "shell/static_data_mgr.h"
#include "shell/text/language.h"
#include "shell/text/language_sd.h"

namespace qv {

namespace {
Signal<>& Listeners() {
    static Signal<> l;
    return l;
}
}  // namespace

int UISetting::GetLanguageIdUsed() {
    int id;
    if (Prefs::Get().HasKey(kLanguagePref)) {
        id = Prefs::Get().GetInt(kLanguagePref, kFallbackLanguage);
    } else {
        id = SystemLanguageNumber();
        if (id == kLanguageChineseSimplified) id = kLanguageChinese;
    }
    // Stored and device numbers are both checked here; with an empty table any number becomes 10.
    if (!LanguageSD::Get(id)) id = kFallbackLanguage;
    return id;
}

std::string UISetting::GetLanguageUsed() {
    const LanguageSD* row = LanguageSD::Get(GetLanguageIdUsed());
    if (!row)
        throw std::runtime_error("table lg has no row " + std::to_string(kFallbackLanguage) +
                                 ", the language every other one falls back to");
    return row->en;
}

bool UISetting::ChangeLanguage(int id) {
    // Compared with the effective language, not the stored number: if 99 is stored without a row,
    // 10 is in use and choosing 10 returns false.
    if (id == GetLanguageIdUsed()) return false;
    if (!LanguageSD::Get(id)) {
        log::Error("language " + std::to_string(id) + " is not offered (no row in lg)");
        return false;
    }
    if (!StaticDataMgr::inst) {
        log::Error("language change: the static-data manager is missing");
        return false;
    }
    Prefs& prefs = Prefs::Get();
    // Whether the key existed is kept apart from its value, so that undoing a first choice deletes
    // the key and the device language decides again.
    bool had = prefs.HasKey(kLanguagePref);
    int old = prefs.GetInt(kLanguagePref);
    // Must precede the reload, because LanguageFolderInUse reads this preference to name the
    // folder.
    prefs.SetInt(kLanguagePref, id);
    try {
        StaticDataMgr::inst->Init(true);
    } catch (const std::exception& e) {
        // The manager hands nothing over from a failed load: put the old
        // choice back so the stored language matches the texts shown.
        log::Error(std::string("language change failed: ") + e.what());
        if (had)
            prefs.SetInt(kLanguagePref, old);
        else
            prefs.DeleteKey(kLanguagePref);
        return false;
    }
    Language::RefreshLanguage();
    // A listener may add or remove listeners (a redraw may destroy a screen).
    Listeners().Emit();
    return true;
}

int UISetting::AddLanguageListener(std::function<void()> fn) {
    return int(Listeners().Connect(std::move(fn)).id);
}
void UISetting::RemoveLanguageListener(int id) {
    if (id > 0) Listeners().Disconnect(SignalToken{std::uint64_t(id)});
}
Connection UISetting::ListenLanguage(std::function<void()> fn) {
    return Listeners().Scoped(std::move(fn));
}
void UISetting::ClearLanguageListeners() {
    Listeners().DisconnectAll();
}
size_t UISetting::LanguageListenerCount() {
    return Listeners().size();
}

}  // namespace qv
