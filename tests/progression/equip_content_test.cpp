// The shipped equipment content, in every language folder: the tables load
// through their receivers and every model, icon, pet, material, skill and
// compose target they name exists.
#include <gtest/gtest.h>

#include "persist/bag/strength_sd.h"
#include "persist/equip/compose_sd.h"
#include "platform/core/paths.h"
#include "platform/core/resources.h"
#include "progression/talents/inborn_sd.h"
#include "shell/tables/csv_reader.h"
#include "shell/tables/number_text.h"

namespace qv {
namespace {

// The parameter is a folder prefix that is joined directly to a table name, so it must end in a
// slash: "db/english/" and "equip" give "db/english/equip".
class ShippedEquipment : public ::testing::TestWithParam<const char*> {
  protected:
    // The paths are global, so the old project folder and mode are read before they are
    // overwritten.
    void SetUp() override {
        oldProject_ = paths::ProjectDir();
        oldDev_ = paths::DevMode();
        paths::SetProjectDir(QV_SOURCE_DIR);
        paths::SetDevMode(true);
        paths::SetResourceDir(QV_RES_DIR);
    }
    // Runs after a failed ASSERT too, so later tests get their project folder and mode back.
    void TearDown() override {
        paths::SetProjectDir(oldProject_);
        paths::SetDevMode(oldDev_);
    }
    SdTable Load(const char* name) {
        return CSVReader::LoadExcelFormTxt(std::string(GetParam()) + name);
    }
    // A table may give the full path or one relative to Prefabs/. A resource of another kind under
    // that name does not count.
    static bool Template(const std::string& p) {
        Resources& r = Resources::Get();
        return r.KindOf(p) == ResKind::Template || r.KindOf("Prefabs/" + p) == ResKind::Template;
    }
    static bool Sprite(const std::string& p) {
        Resources& r = Resources::Get();
        return r.KindOf(p) == ResKind::Sprite || r.KindOf("UI/" + p) == ResKind::Sprite;
    }
    std::string oldProject_;
    bool oldDev_ = false;
};

TEST_P(ShippedEquipment, TablesLoadAndEverythingTheyNameExists) {
    const SdTable equip = Load("equip"), items = Load("items"), monsters = Load("monsters");
    const SdTable skills = Load("skills"), mskills = Load("mskills");
    EXPECT_EQ(equip.size(), 50u);
    for (const auto& [id, row] : equip) {
        // The row's id goes with each failure, since the EXPECT checks carry on and one run can
        // report many bad rows.
        const std::string what = "equipment " + std::to_string(id);
        const std::string type = row.Get("etype");
        EXPECT_TRUE(Sprite(row.Get("icon"))) << what;
        // A cell that is not a number becomes id -1, so it fails here as a missing item.
        EXPECT_TRUE(items.Contains(Util::ParseInt32(row.Get("itemid")).value_or(-1))) << what;
        // Zero or an unreadable cell means that the piece grants no skill, which is allowed.
        const int skill = Util::ParseInt32(row.Get("skill")).value_or(0);
        if (skill != 0) {
            EXPECT_TRUE(skills.Contains(skill)) << what;
        }
        // The type decides what resname means: a template path for types 0 and 1, the id of a
        // monster row for type 3. Type 0 also needs a template in wbm.
        if (type == "0") {
            EXPECT_TRUE(Template(row.Get("resname"))) << what;
            EXPECT_TRUE(Template(row.Get("wbm"))) << what;
        } else if (type == "1") {
            EXPECT_TRUE(Template(row.Get("resname"))) << what;
        } else if (type == "3") {
            const SdRecord* pet = monsters.Find(Util::ParseInt32(row.Get("resname")).value_or(-1));
            // The row is dereferenced next, so a missing pet has to end the test here.
            ASSERT_NE(pet, nullptr) << what;
            EXPECT_TRUE(Template(pet->Get("resname"))) << what;
            for (const char* c : {"skill1", "skill2", "skill3", "skill4"}) {
                const int ms = Util::ParseInt32(pet->Get(c)).value_or(0);
                if (ms != 0) {
                    EXPECT_TRUE(mskills.Contains(ms)) << what << " " << c;
                }
            }
        } else {
            // Type 2 has no model to check; any type other than these four fails.
            EXPECT_EQ(type, "2") << what;
        }
    }
    for (const auto& [id, row] : items) EXPECT_TRUE(Sprite(row.Get("icon"))) << "item " << id;

    ComposeSD::read(Load("qualityup"));
    EXPECT_EQ(ComposeSD::alls.size(), 40u);
    // Both ends of a rule must exist: the key is the piece used up and eidt the piece made from
    // it.
    for (const auto& [eid, r] : ComposeSD::alls) {
        EXPECT_TRUE(equip.Contains(eid)) << eid;
        EXPECT_TRUE(equip.Contains(r.eidt)) << eid;
    }
    StrengthSD::Load(Load("strength"));
    EXPECT_EQ(StrengthSD::MaxLevel(), 50);
    InbornSD::read(Load("inborn"));
    for (int t = 0; t < InbornSD::type_c; ++t)
        for (int l = 1; l <= InbornSD::lvl_c; ++l) {
            const InbornSD* r = InbornSD::At(t, l);
            ASSERT_NE(r, nullptr) << t << " " << l;
            EXPECT_FALSE(r->name.empty());
            // t counts from 0 and type_offl from 1, hence t + 1. Only that kind may have no
            // modifiers.
            EXPECT_FALSE(r->ams.empty() && t + 1 != InbornSD::type_offl) << t << " " << l;
        }
    EXPECT_GE(Load("levelup_a").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Languages, ShippedEquipment, ::testing::Values("db/", "db/english/"),
                         [](const auto& info) {
                             // Test names allow only letters, digits and underscores, so the
                             // folder path cannot serve as one. Every index but 0 is named
                             // "english", so another folder needs a name of its own here.
                             return std::string(info.index == 0 ? "chinese" : "english");
                         });

}  // namespace
}  // namespace qv
