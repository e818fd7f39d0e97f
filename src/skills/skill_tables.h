#pragma once
// The skill tables: monster skills ("mskills", MSkillSD), hit effects
// ("saffect", SkillHitAffectSD) and the hero's in-battle perks ("skills",
// SkillSD). Rows are shared, immutable once read; units hold them through
// shared pointers, so a reload of the tables never leaves a unit with a
// dangling row.
// Lifetime: the maps are process-wide and replaced whole by each read.
// Threading: main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "combat/attri/amodifier.h"
#include "shell/tables/sd_table.h"

namespace qv {

class Actor;
class Skill;

// One row of "saffect".
struct SkillHitAffectSD {
    static constexpr int atype_none = 0, atype_one = 1, atype_cycle = 2, atype_fan = 3;
    using Ptr = std::shared_ptr<const SkillHitAffectSD>;
    static std::map<int, Ptr> alls;

    int sid = 0;
    std::string name;
    std::string hurt_eff;  // template path, empty for none
    int hurt_epos = 0;
    int atype = atype_none;
    float arg1 = 0, arg2 = 0;
    std::string eff;
    int effpos = 0;
    int buff = 0;  // buff row given to each unit damaged; 0 none
    int gb = 0;    // ground buff row
    std::string cfly_eff;
    float cfly_speed = 0;
    int cfly_c = 0;

    // Builds every row; throws TableError for a malformed table.
    static void read(const SdTable& table);
    static Ptr safeget(int id);
};

// One row of "mskills".
struct MSkillSD {
    static constexpr const char* effpath = "eff/skill/";
    static constexpr int tt_default = 0, tt_rate = 1, tt_dist = 2, tt_die = 3, tt_killone = 4;
    using Ptr = std::shared_ptr<const MSkillSD>;
    static std::map<int, Ptr> alls;

    struct AtkEff {
        std::string eff;  // template path
        int pos = 0;
        bool forwardTarget = false;
        bool manualDel = false;
    };

    // The data object of a skill kind: reads the kind's columns and adds the
    // kind's component to a unit.
    struct sdata {
        virtual ~sdata() = default;
        virtual void read(const SdRecord& record) = 0;
        virtual Skill* create(Actor& a) const = 0;
    };
    using KindFactory = std::function<std::unique_ptr<sdata>()>;
    // Skill kinds by "ctype"; a kind registers itself once at start-up.
    static void RegisterKind(const std::string& ctype, KindFactory f);
    static bool HasKind(const std::string& ctype);

    int sid = 0;
    std::string name, ctype, playani;
    float cdt = 0, dt = 0, atks_add = 0;
    int ttype = tt_default;
    float ttype_arg1 = 0;
    int atk_target = 20;
    float yj_time = 0;
    std::string yj_tx;
    float atk_time = 0, atk_d = 0, atk_n = 0;
    std::vector<SkillHitAffectSD::Ptr> HitAffect, AtkDieAffect;
    std::vector<AtkEff> atkEffs;
    std::unique_ptr<sdata> data;

    bool hasAni() const { return playani.size() >= 2; }

    static void read(const SdTable& table);
    static Ptr safeget(int id);
    // Adds the kind's component for row sid to unit a and attaches it;
    // nullptr (logged) when the row or its kind is missing.
    static Skill* attach(Actor& a, int sid);
};

// One row of "skills": a perk the hero can pick in battle.
struct SkillSD {
    using Ptr = std::shared_ptr<const SkillSD>;
    static std::map<int, Ptr> alls;
    // Rows in file order (the roll pool keeps table order).
    static std::vector<Ptr> ordered;

    int sid = 0;
    std::string name;
    int spos = 0;
    std::string icon;
    int pollmax = 0;
    std::vector<amodifier> ams, ads;
    std::string showeff;
    int epos = 0;
    std::string desc, dad;

    struct skilled {
        Ptr sd;
        int whichAM = 0;
    };

    static void read(const SdTable& table);
    static Ptr safeget(int id);
    const std::vector<amodifier>& variant(int whichAM) const { return whichAM == 1 ? ads : ams; }

    // Applies the variant to a, shows the gain effect and records the pick.
    void attach(Actor& a, int whichAM) const;
    static bool attach(Actor& a, int sid, int whichAM);
    // Reverses the pick's modifiers; with fromHeroSkills also forgets it.
    static void detach(Actor& a, const skilled& sl, bool fromHeroSkills);
    static void detachAllSkills(Actor& a);
    // The perks a unit has picked (empty for none).
    static std::vector<skilled>& picked(Actor& a);
};

// Connects the three tables to the static-data manager.
void RegisterSkillTables();

// Loads an effect or projectile template: the path as given, then under
// "Prefabs/". nullptr when neither is an object template.
std::shared_ptr<const struct TemplateRes> LoadSkillTemplate(const std::string& path);

}  // namespace qv
