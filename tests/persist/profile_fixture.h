#pragma once
// A fresh save folder plus small in-memory tables ("borth", "levelup",
// "levelup_a", "equip") for the profile tests, and helpers to run a profile
// load and to save every dirty record through the real save thread.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "persist/bag/baggage_pd.h"
#include "persist/equip/equip_sd.h"
#include "persist/profile/level_tables.h"
#include "persist/profile/lvlprg_pd.h"
#include "persist/profile/role.h"
#include "persist/profile/ssd_pd.h"
#include "save_dir.h"
#include "shell/static_data_mgr.h"
#include "support/make_table.h"
#include "ui/notices/ui_error_tip.h"

namespace qv::testing {

using test_support::Cells;
using test_support::MakeTable;

// Equipment rows: a gun, a cloth, two rings and a pet.
inline SdTable EquipTable() {
    return MakeTable({
        {1011, {{"etype", "0"}, {"quality", "1"}, {"am1", "atk_e+20"}, {"sfactor", "2"}}},
        {2011, {{"etype", "1"}, {"quality", "1"}, {"am1", "hp_e+50"}, {"sfactor", "5"}}},
        {3011, {{"etype", "2"}, {"quality", "2"}, {"am1", "atk_e+10"}, {"sfactor", "2.5"}}},
        {3012, {{"etype", "2"}, {"quality", "3"}, {"am1", "atk_e+10"}, {"sfactor", "0"}}},
        {4011, {{"etype", "3"}, {"quality", "2"}, {"sfactor", "1"}}},
    });
}

class ProfileTest : public SaveDirTest {
  public:
    // Writes a save file whose payload is exactly `payload`.
    static void WriteRaw(const std::string& name, std::span<const uint8_t> payload) {
        BlobRecord blob(name);
        blob.payload.assign(payload.begin(), payload.end());
        SaveNow(blob);
    }

  protected:
    void SetUp() override {
        SaveDirTest::SetUp();
        Role::ResetProfile();
        tipsSeen = UIErrorTip::shown.Scoped([this](const std::string& t) { tips.push_back(t); });
        StaticDataMgr::borthSD = MakeTable({{1,
                                             {{"coin", "100"},
                                              {"diamond", "50"},
                                              {"heroid", "10001"},
                                              {"equip1", "1011"},
                                              {"bag_equip1", "3011"},
                                              {"bag_item1", "901,5"}}}});
        EquipSD::Load(EquipTable());
        LevelUpSD::read(
            MakeTable({{1, {{"exp", "10"}}}, {2, {{"exp", "30"}}}, {3, {{"exp", "60"}}}}));
        AccountLevelUpSD::read(MakeTable({{1, {{"exp", "40"}, {"lvl", "1"}, {"coin", "300"}}},
                                          {2, {{"exp", "100"}, {"lvl", "2"}, {"coin", "460"}}}}));
    }
    void TearDown() override {
        Role::ResetProfile();
        tipsSeen.Disconnect();
        SaveDirTest::TearDown();
    }

    // Runs the profile load and returns the status it reported (-1: none).
    int Load() {
        int status = -1;
        Role::LoadDatas([&status](int s) { status = s; });
        return status;
    }
    // Saves every dirty record, one per storage step, as the frames would.
    static void SaveAll() { Role::FlushSaves(); }
    static std::string Path(const char* name) { return SaveFolder() + name; }

    std::vector<std::string> tips;
    Connection tipsSeen;

  public:
    // The hero builder the profile asks; tests give it a function.
    struct FnBuilder : HeroBuilder {
        std::function<bool(const Role::HeroBuild&)> fn;
        bool CreateHero(const Role::HeroBuild& b) override { return fn(b); }
    } builder;
    void BuildHeroWith(std::function<bool(const Role::HeroBuild&)> fn) {
        builder.fn = std::move(fn);
        builderProvided.emplace(&builder);
    }
    struct FixedCap : StaminaCap {
        int32_t TiliMax() override { return 30; }
    } cap;

  private:
    ScopedSeam<StaminaCap> capProvided{&cap};
    ScopedSeam<HeroBuilder> noBuilder{nullptr};  // until a test gives one
    std::optional<ScopedSeam<HeroBuilder>> builderProvided;
};

}  // namespace qv::testing
