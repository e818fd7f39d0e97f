#include "shell/text/install_text.h"

#include "platform/core/component_registry.h"
#include "shell/static_data_mgr.h"
#include "shell/tables/csv_reader.h"
#include "shell/text/ctt.h"
#include "shell/text/language.h"
#include "shell/text/language_sd.h"
#include "shell/text/ui_setting.h"
#include "shell/text/ui_text_sd.h"

namespace qv {

std::string LanguageFolderInUse() {
    // The first load asks for the folder before "lg" has come in.
    if (LanguageSD::alls.empty()) LanguageSD::Load(CSVReader::LoadExcelFormTxt("db/lg"));
    return UISetting::GetLanguageUsed();
}

void InstallLocalizedText() {
    ComponentRegistry::Get().Add<Language>();
    StaticDataMgr::SetReceiver("lg", [](const SdTable& t) { LanguageSD::Load(t); });
    // Labels follow their table at once: those that woke before the first
    // load (the launcher's loading text) and, when a language change is
    // undone, the old language's texts again.
    StaticDataMgr::SetReceiver("uitxt", [](const SdTable& t) {
        UITextSD::Load(t);
        Language::RefreshLanguage();
    });
    StaticDataMgr::SetReceiver("errcode", [](const SdTable& t) { ctt::Load(t); });
}

}  // namespace qv
