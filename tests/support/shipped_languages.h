#pragma once
// The shipped tables of both languages, loaded by a real static-data manager
// in development mode (plain CSV), starting in Chinese, with a private
// preferences folder so a language change stores nothing outside the test.
// Set the table receivers the test needs before Load(); the language
// listeners are cleared when it goes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/locale.h"
#include "platform/core/paths.h"
#include "platform/core/prefs.h"
#include "shell/static_data_mgr.h"
#include "shell/text/language_sd.h"
#include "shell/text/ui_setting.h"

namespace qv::test_support {

class ShippedLanguages {
  public:
    explicit ShippedLanguages(Engine& engine) : engine_(engine) {
        dir_ =
            std::filesystem::temp_directory_path() / ("qv_languages_" + std::to_string(getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        oldData_ = paths::DataDir();
        oldDev_ = paths::DevMode();
        paths::SetDataDir(dir_.string());
        paths::SetDevMode(true);
        Prefs::Get().Reload();
        SetSystemLanguageOverride(kLanguageChinese);
        LanguageSD::alls.clear();  // the first load brings "lg"
    }
    ~ShippedLanguages() {
        UISetting::ClearLanguageListeners();
        SetSystemLanguageOverride(-1);
        paths::SetDataDir(oldData_);
        paths::SetDevMode(oldDev_);
        Prefs::Get().Reload();
        std::filesystem::remove_all(dir_);
    }
    ShippedLanguages(const ShippedLanguages&) = delete;
    ShippedLanguages& operator=(const ShippedLanguages&) = delete;

    // Every table, in Chinese.
    void Load() {
        mgr_ = engine_.Create("data")->AddComponent<StaticDataMgr>();
        mgr_->Init(false);
        ASSERT_EQ(UISetting::GetLanguageIdUsed(), kLanguageChinese);
    }
    // The player picks English in the settings' list.
    void ToEnglish() { ASSERT_TRUE(UISetting::ChangeLanguage(kLanguageEnglish)); }

  private:
    Engine& engine_;
    StaticDataMgr* mgr_ = nullptr;
    std::filesystem::path dir_;
    std::string oldData_;
    bool oldDev_ = false;
};

}  // namespace qv::test_support
