#pragma once
// The shared pop-ups built from their shipped templates on a headless engine,
// with Main running the real-time timers and a small "errcode" table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/component_registry.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/resources.h"
#include "platform/ui/register_ui.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "shell/main.h"
#include "shell/register.h"
#include "shell/static_data_mgr.h"
#include "shell/tables/csv_reader.h"
#include "shell/text/ctt.h"
#include "ui/notices/install.h"

namespace qv::testing {

class NoticeTest : public ::testing::Test {
  protected:
    static constexpr float kDt = 0.02f;

    void SetUp() override {
        oldRoots_ = Resources::Get().Roots();
        Resources::Get().SetRoots({std::string(QV_SOURCE_DIR) + "/Assets/Game/Resources/"});
        log::SetSink([this](log::Level level, std::string_view msg) {
            // Warnings count too: a template with a misspelt field or path is broken.
            if (level != log::Level::Info) errors.emplace_back(msg);
        });
        RegisterShellComponents();
        RegisterUiComponents();
        InstallTextAndNotices();
        ctt::Load(CSVReader::ExplainString(
            "id,desc\nint,string\ncode texts\n13,No diamonds\n21,OK\n50,Connecting\n"));
        main = engine.Create("Launcher")->AddComponent<Main>();
        canvas = engine.Create("Canvas");
        engine.Frame(kDt);  // Main starts (without tables: that start-up fails)
        errors.clear();
    }
    void TearDown() override {
        log::SetSink(nullptr);
        Resources::Get().SetRoots(oldRoots_);
        StaticDataMgr::ClearReceivers();
        ctt::table = SdTable();
    }
    GameObject* Load(const char* path) {
        errors.clear();
        GameObject* go = engine.Instantiate(path, canvas);
        EXPECT_NE(go, nullptr) << path;
        EXPECT_TRUE(errors.empty()) << path << ": " << (errors.empty() ? "" : errors[0]);
        return go;
    }
    // Runs frames for `seconds` of real time.
    void Run(float seconds) {
        for (int n = int(seconds / kDt + 0.5f); n > 0; --n) engine.Frame(kDt);
    }
    static std::string TextOf(GameObject* go) {
        auto* t = go ? go->GetComponent<Text>() : nullptr;
        return t ? t->text : "<no text>";
    }
    static void Click(GameObject* go) {
        ASSERT_NE(go, nullptr);
        ASSERT_NE(go->GetComponent<Button>(), nullptr) << go->name();
        go->GetComponent<Button>()->Click();
    }

    Engine engine;
    Main* main = nullptr;
    GameObject* canvas = nullptr;
    std::vector<std::string> errors;
    std::vector<std::string> oldRoots_;
};

}  // namespace qv::testing
