// The shipped monster-skill rows of the melee, movement and area kinds build
// their skills, in both languages.
#include <fstream>
#include <set>
#include <sstream>

#include "melee_fixture.h"
#include "skills/melee/skill_drag.h"
#include "skills/skill_effects.h"

namespace qv {
namespace {

using melee_test::Melee;
using skills_test::World;

// Loads the shipped effect and monster-skill tables once per language folder and attaches every
// row of the eight melee, movement and area kinds to a unit of its own. The error lines collected
// along the way are then searched for failed attaches and missing effect templates, so the
// recorder has to exist before the tables are read. Drag rows get a second pass that spawns their
// hook effect.
std::string Slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    // A file that can't be opened gives an empty string here, not an error.
    ss << f.rdbuf();
    return ss.str();
}

TEST(MeleeTables, ShippedRowsAttachTheirKinds) {
    const std::set<std::string> kinds = {"near", "penghuo",  "moverot", "jumpatk",
                                         "fsm",  "knockhit", "drag",    "droprock"};
    for (const char* folder : {"", "english/"}) {
        const std::string db = std::string(QV_SOURCE_DIR) + "/Assets/Game/Config/db/" + folder;
        Melee m("");
        skills_test::Errors errors;
        SkillHitAffectSD::read(CSVReader::ExplainString(Slurp(db + "saffect.csv")));
        const SdTable rows = CSVReader::ExplainString(Slurp(db + "mskills.csv"));
        MSkillSD::read(rows);
        std::set<std::string> seen;
        for (const auto& [id, rec] : rows) {
            const std::string ctype = rec.Get("ctype");
            if (!kinds.count(ctype)) continue;
            seen.insert(ctype);
            Actor* u = m.w.Unit("u" + std::to_string(id), Vec3(0), Actor::team_monster);
            Skill* s = MSkillSD::attach(*u, id);
            EXPECT_NE(s, nullptr) << folder << id;
        }
        // Equality also fails when a table has no row of some kind, so the loop can't pass by
        // skipping everything.
        EXPECT_EQ(seen, kinds) << folder;
        for (const auto& l : errors.lines)
            EXPECT_EQ(l.find("skill attach failed"), std::string::npos) << folder << l;
        // Every effect cell names a template; the hook's has its hook and chain.
        for (const auto& l : errors.lines)
            EXPECT_EQ(l.find("no effect template"), std::string::npos) << l;
        for (const auto& [id, rec] : rows) {
            if (rec.Get("ctype") != "drag") continue;
            auto sd = MSkillSD::safeget(id);
            // A row whose data is not SkillDrag::sdata leaves d null, and the assert stops the
            // test before d->eff is read.
            auto* d = sd ? dynamic_cast<const SkillDrag::sdata*>(sd->data.get()) : nullptr;
            ASSERT_NE(d, nullptr) << id;
            GameObject* hook = SpawnEffect(d->eff, nullptr, nullptr, 0);
            ASSERT_NE(hook, nullptr) << id;
            EXPECT_NE(hook->Find("gou"), nullptr) << id;
            EXPECT_NE(hook->Find("lian"), nullptr) << id;
        }
    }
}

}  // namespace
}  // namespace qv
