/*
 * TextTest swaps process-wide state for a known one before a test and clears it afterwards, so no
 * test sees the texts, listeners or preferences of another. A derived fixture that adds its own
 * steps calls TextTest::SetUp first and TextTest::TearDown last, since dir_ exists only between
 * the two.
 */
#pragma once
// Shared set-up of the localized-text tests: a private data folder (so the
// language preference starts empty), the error log captured, the text
// holders cleared and the system language pinned.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/locale.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/prefs.h"
#include "shell/tables/csv_reader.h"
#include "shell/text/ctt.h"
#include "shell/text/language_sd.h"
#include "shell/text/ui_setting.h"
#include "shell/text/ui_text_sd.h"

namespace qv::testing {

// "lg" with Chinese (6, base folder) and English (10).
inline const char kLg[] = "id,en,na\nint,string,string\nlanguages\n6,chinese,Zh\n10,english,En\n";

class TextTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The name of a parameterized test contains a slash, which makes this a nested path;
        // create_directories below makes all its levels.
        dir_ = std::filesystem::temp_directory_path() /
               ("qv_text_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "data");
        oldData_ = paths::DataDir();
        paths::SetDataDir((dir_ / "data").string());
        // Has to follow SetDataDir, so that the preferences are read from the new folder.
        Prefs::Get().Reload();
        log::SetSink([this](log::Level level, std::string_view msg) {
            if (level == log::Level::Error) errors.emplace_back(msg);
        });
        SetSystemLanguageOverride(kLanguageEnglish);
        LanguageSD::Load(CSVReader::ExplainString(kLg));
        UITextSD::alls.clear();
        ctt::table = SdTable();
        UISetting::ClearLanguageListeners();
    }
    void TearDown() override {
        // The sink writes to errors, a member, and must not outlive the fixture.
        log::SetSink(nullptr);
        // -1 removes the override.
        SetSystemLanguageOverride(-1);
        LanguageSD::alls.clear();
        UITextSD::alls.clear();
        ctt::table = SdTable();
        UISetting::ClearLanguageListeners();
        paths::SetDataDir(oldData_);
        Prefs::Get().Reload();
        std::filesystem::remove_all(dir_);
    }
    static SdTable Table(const std::string& text) { return CSVReader::ExplainString(text); }

    std::filesystem::path dir_;
    std::string oldData_;
    std::vector<std::string> errors;
};

}  // namespace qv::testing
