/*
 * Builds units from table rows. The table overload of createActor finds the row, instantiates its
 * template and passes both to the record overload, which sets up the Actor component from the
 * columns. MonsterSD and HeroSD add the team and, for the hero, the anchors and skill selection.
 * The tables are filled by the receivers that RegisterActorTables installs, so that has to happen
 * before data is loaded and units are created.
 */
#include "combat/actor/actor_sd.h"

#include "combat/actor/actor.h"
#include "combat/attri/cell_number.h"
#include "platform/core/charconv.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/physics_components.h"
#include "shell/res_mgr.h"
#include "shell/static_data_mgr.h"
#include "shell/tables/cell_parsers.h"
#include "shell/util_objects.h"

namespace qv {

SdTable MonsterSD::table;
SdTable HeroSD::table;

namespace {

// Accepts a cell only if a number fills it apart from outer spaces: " 12 " gives 12, while "12a"
// and an empty cell fail. On failure out keeps its value.
bool WholeNumber(std::string_view s, int& out) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    int v = 0;
    auto [p, ec] = num::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || s.empty()) return false;
    out = v;
    return true;
}

// The name is tried as given first, then under the template root.
std::shared_ptr<const TemplateRes> FindTemplate(const std::string& resname) {
    if (resname.empty()) return nullptr;
    if (auto t = ResMgr::loadPrefab(resname)) return t;
    return ResMgr::loadPrefab(ActorSD::kTemplateRoot + resname);
}

}  // namespace

Actor* ActorSD::createActor(GameObject* ago, const SdRecord& datas, int /*id*/,
                            const Transform* tf) {
    if (!ago) return nullptr;
    if (tf) {
        ago->transform().setPosition(tf->position());
        ago->transform().setRotation(tf->rotation());
    }
    Actor* a = ago->GetComponent<Actor>();
    if (!a) {
        log::Error("Actor component not found!");
        return nullptr;
    }
    float hitback = 0;
    // The skill list keeps its own hitback unless the row supplies one.
    if (Util::parser(hitback, "hitback", datas)) a->skills->hitback = hitback;
    int32_t bs = a->bsize;
    Util::parser(bs, "bodysize", datas);
    a->bsize = bs;
    Util::parser(a->isboss, "isboss", datas);
    Util::parser(a->FireRandomWalkDistPer, "rwd", datas);
    Util::parser(a->FireRandomWalkTime, "rwt", datas);

    // Has to precede the columns: the run-speed listener is registered here, before the attributes
    // are written.
    a->Init();

    for (const auto& [col, cell] : datas) {
        int attr = AAttri::name2int(col);
        if (attr != -1) {
            if (!AAttri::is_slot(attr) || cell.empty()) continue;
            float f = 0;
            if (!ReadCellFloat(cell, f)) {
                log::Error("actor " + ago->name() + ": column " + col +
                           " is not a number: " + cell);
                continue;
            }
            // Base goes before current because the run-speed listener divides by the base value;
            // with both at f the ratio is 1.
            a->mBaseAttri.setv(attr, f);
            a->mCurAttri.setv(attr, f);
        } else if (col.starts_with("skill") && !cell.empty() && cell != "0") {
            int sid = 0;
            if (!WholeNumber(cell, sid)) {
                log::Error("actor " + ago->name() + ": column " + col +
                           " is not a skill id: " + cell);
                continue;
            }
            // A skill that throws is logged and the remaining columns are still read, so one bad
            // cell does not cost the whole unit.
            try {
                if (!a->skills->Attach(*a, sid))
                    log::Error("actor " + ago->name() + ": monster skill " + cell + " not found");
            } catch (const std::exception& ex) {
                log::Error("actor " + ago->name() + ": monster skill " + cell + ": " + ex.what());
            }
        }
    }
    AAttri::Init(*a);
    // The skill at the last index becomes the default, so the order of the skill columns matters.
    if (a->skills->Count() > 0) a->skills->AsDefSkill(a->skills->Count() - 1);
    return a;
}

Actor* ActorSD::createActor(const SdTable& table, int id, const Transform* tf, int layer) {
    const SdRecord* rec = table.Find(id);
    if (!rec) {
        log::Error("load actor res failed: no row " + std::to_string(id));
        return nullptr;
    }
    std::string resname = rec->Get("resname");
    auto tpl = FindTemplate(resname);
    GameObject* go = tpl ? Engine::Get().Instantiate(*tpl) : nullptr;
    if (!go) {
        log::Error("load actor res failed:" + resname);
        return nullptr;
    }
    if (layer != -1) Util::setlayer(go, layer);
    Actor* a = createActor(go, *rec, id, tf);
    // The instance already exists when the set-up fails, so it is removed at once instead of
    // staying in the scene without an owner.
    if (!a) Engine::Get().DestroyImmediate(go);
    return a;
}

Actor* MonsterSD::createActor(int id, const Transform* tf, int team, int /*layer*/) {
    Actor* a = ActorSD::createActor(table, id, tf, -1);
    if (a) a->setTeam(team);
    return a;
}

Actor* MonsterSD::createActor(std::string_view id, const Transform* tf, int team, int layer) {
    int n = 0;
    if (!WholeNumber(id, n)) return nullptr;
    return createActor(n, tf, team, layer);
}

const SdRecord* MonsterSD::safeget(int id) {
    return table.Find(id);
}

Actor* HeroSD::createActor(int id, const Transform* tf) {
    Actor* a = ActorSD::createActor(table, id, tf, -1);
    if (!a) return nullptr;
    a->setTeam(Actor::team_hero);
    a->apoints.InitHeroAnchor(*a);
    // Switches off all skills but the last, which is the default one: of three, 0 and 1 go off and
    // 2 stays on.
    for (int i = 0; i + 1 < a->skills->Count(); ++i) a->skills->SetActive(i, false);
    return a;
}

void RegisterActorTables() {
    StaticDataMgr::SetReceiver("hero", [](const SdTable& t) { HeroSD::table = t; });
    StaticDataMgr::SetReceiver("monsters", [](const SdTable& t) { MonsterSD::table = t; });
}

Actor* CreateHeroFromProfile(int heroId, GameObject* viewAnchor) {
    Actor* a = HeroSD::createActor(heroId, nullptr);
    if (!a) {
        log::Error("hero " + std::to_string(heroId) + " could not be created");
        return nullptr;
    }
    if (viewAnchor) Util::setpid_keep_lscale(a->gameObject(), viewAnchor);
    // Reached only on success, so a failed creation leaves the previous hero in place.
    Actor::SetHero(a);
    return a;
}

void ParkHero(Actor& hero) {
    if (auto* col = hero.GetComponent<Collider>()) col->setEnabled(false);
    hero.gameObject()->SetActive(false);
    hero.HidePets();
    // Entering ActIdle runs leave() of the action in progress, so walking, for example, can hide
    // its guide before the hero is put away.
    hero.EnterAction<ActIdle>();
    Engine::Get().DontDestroyOnLoad(hero.gameObject());
}

}  // namespace qv
