/*
 * Turns the "skills", "saffect" and "mskills" tables into shared rows and applies them to units.
 * Each read builds its rows in local containers and moves them into the static ones at the end, so
 * an exception part-way leaves the previous table in force. References are resolved while reading:
 * saffect looks up buff rows, and mskills looks up saffect rows and registered kinds, so those
 * must be in place first. MSkillSD::attach makes a skill component from a row; SkillSD::attach and
 * detach apply and reverse a perk's modifiers and keep the unit's list of picks.
 */
#include "skills/skill_tables.h"

#include <map>

#include "combat/actor/actor.h"
#include "combat/buffs/buff_sd.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "shell/res_mgr.h"
#include "shell/static_data_mgr.h"
#include "shell/tables/cell_parsers.h"
#include "shell/tables/number_text.h"
#include "shell/tables/table_error.h"
#include "skills/skill.h"
#include "skills/skill_cells.h"
#include "skills/skill_effects.h"

namespace qv {

std::map<int, SkillHitAffectSD::Ptr> SkillHitAffectSD::alls;
std::map<int, MSkillSD::Ptr> MSkillSD::alls;
std::map<int, SkillSD::Ptr> SkillSD::alls;
std::vector<SkillSD::Ptr> SkillSD::ordered;

namespace {

// A function-local static is built on first use, so a kind can register at any point of start-up
// without depending on the order in which globals are initialised.
std::map<std::string, MSkillSD::KindFactory>& Kinds() {
    static std::map<std::string, MSkillSD::KindFactory> k;
    return k;
}

// Looks only at the template's top-level "components" array; a TimerDestroy deeper in the template
// does not count. A template without that array counts as having none.
bool HasSelfDestruct(const TemplateRes& t) {
    const Json& comps = t.data.contains("components") ? t.data["components"] : Json();
    if (!comps.is_array()) return false;
    for (const auto& c : comps)
        if (c.is_object() && c.value("type", std::string()) == "TimerDestroy") return true;
    return false;
}

// Hit-effect ids of every column starting with prefix; cells that are not
// whole numbers or name no row are skipped.
std::vector<SkillHitAffectSD::Ptr> AffectColumns(const SdRecord& r, std::string_view prefix) {
    // Results follow the column order of the record, and an id named in two columns appears twice.
    std::vector<SkillHitAffectSD::Ptr> out;
    for (const auto& [col, cell] : r) {
        if (!std::string_view(col).starts_with(prefix)) continue;
        auto id = Util::ParseInt32(cell);
        if (!id) continue;
        if (auto row = SkillHitAffectSD::safeget(*id)) out.push_back(row);
    }
    return out;
}

}  // namespace

std::shared_ptr<const TemplateRes> LoadSkillTemplate(const std::string& path) {
    // Without this check an empty path would go on to look up the bare "Prefabs/" folder name.
    if (path.empty()) return nullptr;
    if (auto t = ResMgr::loadPrefab(path)) return t;
    return ResMgr::loadPrefab("Prefabs/" + path);
}

// ---- saffect ----

void SkillHitAffectSD::read(const SdTable& table) {
    std::map<int, Ptr> rows;
    for (const auto& [id, r] : table) {
        auto sd = std::make_shared<SkillHitAffectSD>();
        sd->sid = id;
        sd->name = r.Get("name");
        sd->hurt_eff = skillcell::Template(r, "hurt_eff");
        sd->hurt_epos = skillcell::Int(r, "hurt_epos");
        sd->atype = skillcell::Int(r, "atype");
        sd->arg1 = skillcell::Float(r, "arg1");
        sd->arg2 = skillcell::Float(r, "arg2");
        sd->eff = skillcell::Template(r, "eff");
        sd->effpos = skillcell::Int(r, "effpos");
        sd->buff = skillcell::Int(r, "buff");
        // An unknown buff id is logged and reset to 0, the value for no buff, so the rest of the
        // row stays usable.
        if (sd->buff != 0 && !BuffSD::safeget(sd->buff)) {
            log::Error("buff id error id=" + std::to_string(sd->buff));
            sd->buff = 0;
        }
        sd->gb = skillcell::Int(r, "gb");
        sd->cfly_eff = skillcell::Template(r, "cfly_eff");
        sd->cfly_speed = skillcell::Float(r, "cfly_speed");
        sd->cfly_c = skillcell::Int(r, "cfly_c");
        rows[id] = std::move(sd);
    }
    // Units and mskills rows that still hold old rows keep them alive through their shared
    // pointers; they do not switch to the new ones.
    alls = std::move(rows);
}

SkillHitAffectSD::Ptr SkillHitAffectSD::safeget(int id) {
    auto it = alls.find(id);
    return it == alls.end() ? nullptr : it->second;
}

// ---- mskills ----

void MSkillSD::RegisterKind(const std::string& ctype, KindFactory f) {
    // Registering the same ctype again replaces the earlier factory. Rows already read keep the
    // data object they were given.
    Kinds()[ctype] = std::move(f);
}

bool MSkillSD::HasKind(const std::string& ctype) {
    return Kinds().count(ctype) != 0;
}

void MSkillSD::read(const SdTable& table) {
    static const std::map<std::string, int> ttypes = {{"def", tt_default},
                                                      {"rate", tt_rate},
                                                      {"dist", tt_dist},
                                                      {"die", tt_die},
                                                      {"kill", tt_killone}};
    std::map<int, Ptr> rows;
    for (const auto& [id, r] : table) {
        auto sd = std::make_shared<MSkillSD>();
        sd->sid = id;
        sd->name = r.Get("name");
        const std::string* ctype = r.Find("ctype");
        if (!ctype)
            throw TableError("mskills", "row " + std::to_string(id) + ": no \"ctype\" column");
        sd->ctype = *ctype;
        sd->playani = r.Get("playani");
        sd->cdt = skillcell::Float(r, "cdt");
        sd->dt = skillcell::Float(r, "dt");
        sd->atks_add = skillcell::Float(r, "atks_add");
        // The error is caught only to be thrown again with the row id, which the cell parser is
        // not given.
        try {
            Util::parser(sd->ttype, "ttype", r, ttypes);
        } catch (const TableError& e) {
            throw TableError("mskills", "row " + std::to_string(id) + ": " + e.reason());
        }
        sd->ttype_arg1 = skillcell::Float(r, "ttype_arg1");
        sd->atk_target = skillcell::Int(r, "atk_target");
        sd->yj_time = skillcell::Float(r, "yj_time");
        sd->yj_tx = skillcell::Template(r, "yj_tx");
        sd->atk_time = skillcell::Float(r, "atk_time");
        sd->atk_d = skillcell::Float(r, "atk_d");
        sd->atk_n = skillcell::Float(r, "atk_n");
        // The prefixes do not overlap: a column such as "hda_1" does not start with "ha_", so hit
        // and death effects stay apart.
        sd->HitAffect = AffectColumns(r, "ha_");
        sd->AtkDieAffect = AffectColumns(r, "hda_");
        for (const auto& [col, cell] : r) {
            std::string_view c(col);
            // A cell shorter than two characters, such as "0", means no effect. With columns
            // "atk_e1", "atk_e1p" and "atk_e1f", only the first makes an AtkEff; the other two are
            // recognised by the base column they extend and are read along with it.
            if (!c.starts_with("atk_e") || cell.size() < 2) continue;
            // The anchor and facing columns of an effect column are not effects.
            if ((c.ends_with("p") || c.ends_with("f")) && r.Has(c.substr(0, c.size() - 1)))
                continue;
            std::string path = skillcell::Template(r, c);
            if (path.empty()) continue;
            AtkEff e;
            e.eff = path;
            const std::string* p = r.Find(col + "p");
            // The anchor column must exist for each effect, and its absence rejects the whole
            // table; a cell in it that is not a whole number just gives anchor 0.
            if (!p)
                throw TableError("mskills", "row " + std::to_string(id) + ": effect column " + col +
                                                " has no \"" + col + "p\" column");
            e.pos = Util::ParseInt32(*p).value_or(0);
            e.forwardTarget = skillcell::Int(r, col + "f") > 0;
            auto tpl = LoadSkillTemplate(path);
            // True only when the template loads and has no TimerDestroy of its own; a template
            // that cannot be loaded leaves it false.
            e.manualDel = tpl && !HasSelfDestruct(*tpl);
            sd->atkEffs.push_back(std::move(e));
        }
        // A ctype without a registered kind is no error here: the row is kept with null data, and
        // attach refuses it later.
        auto k = Kinds().find(sd->ctype);
        if (k != Kinds().end() && k->second) {
            sd->data = k->second();
            if (sd->data) sd->data->read(r);
        }
        rows[id] = std::move(sd);
    }
    alls = std::move(rows);
}

MSkillSD::Ptr MSkillSD::safeget(int id) {
    auto it = alls.find(id);
    return it == alls.end() ? nullptr : it->second;
}

// Failures are thrown inside and caught at the bottom, so each of them, including a std::exception
// from create or Attach, ends as one log line and a nullptr result.
Skill* MSkillSD::attach(Actor& a, int sid) {
    try {
        Ptr sd = safeget(sid);
        if (!sd) throw std::runtime_error("no monster skill row " + std::to_string(sid));
        if (!sd->data)
            throw std::runtime_error("monster skill " + std::to_string(sid) + " has no kind \"" +
                                     sd->ctype + "\"");
        Skill* s = sd->data->create(a);
        if (!s) throw std::runtime_error("monster skill " + std::to_string(sid) + " not created");
        // The row must be set before Attach, since a kind's pdata() reads its data object through
        // sd. The shared pointer also keeps the row alive for the skill after a reload.
        s->sd = sd;
        s->Attach(a);
        return s;
    } catch (const std::exception& e) {
        log::Error(std::string("skill attach failed: ") + e.what());
        return nullptr;
    }
}

// ---- skills (perks) ----

namespace {
// Holds the picks on the unit itself, behind the ActorPart base, so they go away together with the
// unit.
struct HeroSkillPart : ActorPart {
    std::vector<SkillSD::skilled> list;
};

void Modifiers(const SdRecord& r, std::string_view prefix, std::vector<amodifier>& out) {
    for (const auto& [col, cell] : r) {
        if (!std::string_view(col).starts_with(prefix) || cell.empty()) continue;
        amodifier m;
        // The parser reports success as 0; a cell it cannot read is left out without a message.
        if (amodifier::parser(cell, m) == 0) out.push_back(m);
    }
}
}  // namespace

void SkillSD::read(const SdTable& table) {
    std::map<int, Ptr> rows;
    // The map is sorted by id, while this list keeps the order in which the table is walked. Both
    // point to the same row objects.
    std::vector<Ptr> order;
    for (const auto& [id, r] : table) {
        auto sd = std::make_shared<SkillSD>();
        sd->sid = id;
        sd->name = r.Get("name");
        sd->spos = skillcell::Int(r, "spos");
        sd->icon = r.Get("icon");
        sd->pollmax = skillcell::Int(r, "pollmax");
        Modifiers(r, "am", sd->ams);
        Modifiers(r, "ad", sd->ads);
        sd->showeff = skillcell::Template(r, "showeff");
        sd->epos = skillcell::Int(r, "epos");
        sd->desc = r.Get("desc");
        sd->dad = r.Get("dad");
        rows[id] = sd;
        order.push_back(sd);
    }
    alls = std::move(rows);
    ordered = std::move(order);
}

SkillSD::Ptr SkillSD::safeget(int id) {
    auto it = alls.find(id);
    return it == alls.end() ? nullptr : it->second;
}

// Creates the list on first use, so even asking a unit without perks gives it an empty part. The
// reference points into that part and is valid only as long as the part is.
std::vector<SkillSD::skilled>& SkillSD::picked(Actor& a) {
    auto* part = dynamic_cast<HeroSkillPart*>(a.heroSkills.get());
    if (!part) {
        auto p = std::make_unique<HeroSkillPart>();
        part = p.get();
        a.heroSkills = std::move(p);
    }
    return part->list;
}

void SkillSD::attach(Actor& a, int whichAM) const {
    Ref<Actor> unit(&a);
    for (const amodifier& m : variant(whichAM)) {
        m.affect(a, false);
        // Applying a modifier may destroy the unit; the Ref notices, and nothing after this point
        // may touch it.
        if (!unit) return;
    }
    if (!showeff.empty()) SpawnEffect(showeff, a.apoints.getAnchor(epos), nullptr, kEffectLife);
    // The lookup provides the shared pointer that the record needs, and comparing it with this
    // tells whether a reload has replaced the row.
    auto self = safeget(sid);
    if (self.get() != this) return;  // a row no longer in the table is not recorded
    picked(a).push_back({self, whichAM});
}

bool SkillSD::attach(Actor& a, int sid, int whichAM) {
    Ptr sd = safeget(sid);
    if (!sd) {
        log::Error("skill id error id=" + std::to_string(sid));
        return false;
    }
    // The local pointer keeps the row alive during the call even if the table is replaced
    // meanwhile.
    sd->attach(a, whichAM);
    return true;
}

void SkillSD::detach(Actor& a, const skilled& sl, bool fromHeroSkills) {
    if (!sl.sd) return;
    skilled keep = sl;  // sl may live in the list erased below
    for (const amodifier& m : keep.sd->variant(keep.whichAM)) m.affect(a, true);
    if (!fromHeroSkills) return;
    auto& list = picked(a);
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->sd == keep.sd && it->whichAM == keep.whichAM) {
            // Only the first match is erased, in step with the single reversal above: a perk
            // picked twice stays in the list once.
            list.erase(it);
            break;
        }
}

void SkillSD::detachAllSkills(Actor& a) {
    auto list = picked(a);  // a copy: reversing may run listeners
    // Picks are undone last first. Passing false leaves the unit's list alone during the loop; it
    // is cleared in one go afterwards.
    for (auto it = list.rbegin(); it != list.rend(); ++it) detach(a, *it, false);
    picked(a).clear();
}

// Only connects the receivers; no rows exist until the manager delivers a table. Each delivery
// replaces that table as a whole.
void RegisterSkillTables() {
    StaticDataMgr::SetReceiver("skills", [](const SdTable& t) { SkillSD::read(t); });
    StaticDataMgr::SetReceiver("saffect", [](const SdTable& t) { SkillHitAffectSD::read(t); });
    StaticDataMgr::SetReceiver("mskills", [](const SdTable& t) { MSkillSD::read(t); });
}

}  // namespace qv
