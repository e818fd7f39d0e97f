/*
 * Runs the levels of the live chapter layout: it finds them by name, turns placeholders into
 * monsters and NPCs, and keeps the state of the current fight. EnterLvl spawns the monsters, sets
 * fireing and tells BattleRun, after which a repeating tick picks the hero's target until EndFight
 * clears fireing. That flag gates both the tick and the next entry, so a fight has to be ended
 * before another level can be entered. The state lives in gLvl and outlasts the layout object,
 * which is why a chapter start resets it. Boss health reaches the screen through two signals.
 */
#include "battle/run/lvls_config.h"

#include <algorithm>
#include <vector>

#include "battle/drops/drop_mgr.h"
#include "battle/hud/battle_screens.h"
#include "battle/level/lvl_walk_mesh.h"
#include "battle/level/npc.h"
#include "battle/perks/ui_skill_sel.h"
#include "battle/run/battle_run.h"
#include "battle/run/hero_skills.h"
#include "combat/actions/act_auto_atk.h"
#include "combat/actor/actor.h"
#include "combat/actor/actor_sd.h"
#include "combat/actor/hp_slider.h"
#include "persist/profile/lvlprg_pd.h"
#include "persist/profile/role.h"
#include "persist/storage/local_save.h"
#include "platform/core/charconv.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/render_components.h"
#include "services/analytics/data_report.h"
#include "shell/main.h"

namespace qv {

Signal<bool> LvlsConfig::bossBarShown;
Signal<float> LvlsConfig::bossFill;

LvlsConfig* LvlsConfig::inst = nullptr;

namespace {
// The level's run state: LvlsConfig's alone to write.
LvlsRunState gLvl;
}  // namespace

// These names are references to gLvl's fields, so readers see each change at once but cannot
// write.
const bool& LvlsConfig::fireing = gLvl.fireing;
const int& LvlsConfig::CurLvl = gLvl.CurLvl;
const int& LvlsConfig::MonsterCount = gLvl.MonsterCount;
const int& LvlsConfig::SkillRollCountWhenBegin = gLvl.SkillRollCountWhenBegin;

namespace {
// Strips blanks around a placeholder name before it is used as an id: for " 12 " b is 1 and e is
// 2, which gives "12". A name of blanks alone gives an empty string.
std::string Trim(std::string_view s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(b, e - b + 1));
}

}  // namespace

LvlsConfig::LvlsConfig() {
    if (inst) log::Error("LvlsConfig multi instance error!");
    inst = this;
}

LvlsConfig::~LvlsConfig() {
    // An older layout may be destroyed after a newer one has taken over inst, and must not clear
    // the newer one's pointer.
    if (inst == this) inst = nullptr;
}

void LvlsConfig::Awake() {
    ZhaoHuanSkillCDProgress = 0;
}

void LvlsConfig::Start() {
    // The first perspective camera of the scene (the boss arrow is placed
    // with it).
    for (GameObject* r : Engine::Get().Roots()) {
        if (Camera* c = r->GetComponentInChildren<Camera>()) {
            mSceneCam = c;
            break;
        }
    }
}

void LvlsConfig::Update() {
    BattleRun::Poll();
}

GameObject* LvlsConfig::Level(int id) const {
    const std::string name = std::to_string(id);
    for (GameObject* c : gameObject()->children())
        if (c->name() == name && !c->destroyed()) return c;
    return nullptr;
}

// Builds the list of floors in level order, then walks it until `at` lies before or inside a room.
// Level numbers must be consecutive, as the first one not found ends the list.
std::optional<RoomView> LvlsConfig::RoomAround(const Vec3& at) const {
    std::vector<RoomBox> rooms;
    for (int id = 1;; ++id) {
        GameObject* lvl = Level(id);
        if (!lvl) break;
        Transform* f = lvl->transform().Find("floor");
        // A level without a proper floor is left out, so the rooms on either side of it are
        // treated as neighbours.
        if (!f || !f->gameObject()->GetComponent<LvlFloor>()) continue;
        // The floor's position is its centre and its scale its size: centre z 10 with scale 20
        // spans 0 to 20. The abs keeps min below max when a scale is mirrored.
        const Vec3 c = f->position(), s = glm::abs(f->lossyScale());
        rooms.push_back(
            {c.x - s.x / 2, c.x + s.x / 2, c.z - s.z / 2, c.z + s.z / 2, c.y + s.y / 2});
    }
    if (rooms.empty()) return std::nullopt;
    // Levels run along +z, one after another.
    if (at.z <= rooms.front().zmax) return RoomView{rooms.front(), rooms.front(), 0};
    for (size_t i = 1; i < rooms.size(); ++i) {
        const RoomBox& a = rooms[i - 1];
        const RoomBox& b = rooms[i];
        if (at.z < b.zmin) {
            // Earlier steps have ruled out z up to a.zmax, so the blend lies between 0 and 1: with
            // a ending at 20 and b starting at 30, z 25 gives 0.5.
            const float gap = b.zmin - a.zmax;
            return RoomView{a, b, gap > 0 ? (at.z - a.zmax) / gap : 1.f};
        }
        if (at.z <= b.zmax) return RoomView{b, b, 0};
    }
    return RoomView{rooms.back(), rooms.back(), 0};
}

// Stops at the first hole in the numbering: "1", "2", "4" count as 2.
int LvlsConfig::LevelCount() const {
    int n = 0;
    while (Level(n + 1)) ++n;
    return n;
}

GameObject* LvlsConfig::GetCurLvlBorthPos(int lvl) const {
    GameObject* l = Level(lvl);
    return l ? l->Find("enterPoint") : nullptr;
}

void LvlsConfig::EnterLvl(int id) {
    if (inst) inst->DoEnterLvl(id);
}

// The level object is chosen by id, while CurLvl and the first-level work follow Role::CurLevel,
// so the two must agree when this is called. Units are spawned before fireing is set, and
// BattleRun hears of the fight only after that.
void LvlsConfig::DoEnterLvl(int id) {
    if (gLvl.fireing) return;
    GameObject* lvl = Level(id);
    GameObject* monsters = lvl ? lvl->Find("monsters") : nullptr;
    if (!monsters) {
        // The chapter start checks this; a layout changed under a running
        // chapter still must not leave the hero fighting nothing.
        log::Error("level " + std::to_string(id) + " of " + gameObject()->name() +
                   " has no monsters object");
        return;
    }
    hud::ShowBattleView(true);
    hud::HideSkipIntro();
    gLvl.CurLvl = Role::CurLevel;
    // Dropped so that a boss from the level before does not make this one count as a boss level
    // below.
    bossGO.reset();
    Actor* hero = Actor::Hero();
    // Work done once per run, on its first level: opening perk rolls, the boosted skill, full
    // health and the records of the attempt.
    if (gLvl.CurLvl == 1) {
        if (gLvl.SkillRollCountWhenBegin > 0) UISkillSel::DelayShow(0.1f);
        if (hero && BattleRun::adBoosted &&
            Role::LvlPassed(Role::CurChapter, Role::CurLevel, Role::CurMode))
            heroskills::Attach(3001, 0);
        if (hero) {
            hero->mCurAttri.setv(AAttri::hp, hero->mCurAttri.getv(AAttri::hpmax));
            heroskills::ShowMarks(*hero, true);
        }
        if (Role::LvlProgress) Role::LvlProgress->AddFireTimes(Role::CurChapter);
        DataReport::NewChapterRecord();
        if (Role::localSave) Role::localSave->OnEnterChapter(Role::CurChapter);
    }
    mCurLvl = lvl;

    // Placeholders are copied first: creating a unit may touch the tree.
    std::vector<Ref<GameObject>> holders;
    for (GameObject* p : monsters->children()) holders.emplace_back(p);
    // Starts at the number of placeholders and drops by one for each that yields no unit: five
    // placeholders with one unknown name leave 4.
    gLvl.MonsterCount = int(holders.size());
    for (auto& ref : holders) {
        GameObject* p = ref.get();
        Actor* m = p ? MonsterSD::createActor(Trim(p->name()), &p->transform(), Actor::team_monster)
                     : nullptr;
        if (!m) {
            --gLvl.MonsterCount;
            continue;
        }
        m->AddNavBody();
        m->EnterAction<ActAutoAtk>();
        if (m->isboss) ListenBoss(*m);
    }
    // With nobody to fight, the entry ends before fireing is set, so the run does not go into
    // Fighting.
    if (Actor::teams[Actor::team_monster].empty()) {
        log::Warn("level " + std::to_string(id) + ": no monster could be made");
        return;
    }
    // A hero already in this action is not put into it again; his pets are switched only together
    // with him.
    if (hero && !dynamic_cast<ActAutoAtk*>(hero->curAction.get())) {
        hero->EnterAction<ActAutoAtk>();
        for (Actor* p : {hero->pet1.get(), hero->pet2.get()})
            if (p) p->EnterAction<ActAutoAtk>();
    }
    DropMgr::clear();
    gLvl.fireing = true;
    BattleRun::OnLevelEntered();
    // One tick serves all levels of this layout. It keeps repeating between fights, where the
    // fireing test makes it do nothing, so starting it on each entry would stack up ticks.
    if (!tickRunning_) {
        tickRunning_ = true;
        InvokeRepeating([this] { HeroFindAtkTick(); }, kTickFirst, kTickEvery, kTagTick);
    }
    const bool boss = bool(bossGO);
    if (boss && Main::inst) {
        if (GameObject* w = Main::inst->bossYJTX.get()) {
            // Switched off first so that it is activated afresh even if it is still on from
            // before.
            w->SetActive(false);
            w->SetActive(true);
        }
    }
    bossBarShown.Emit(boss);
    Npc::ClearAllNpc();
    hud::ShowGuideHint(!BattleRun::heroWalked);
    DataReport::RpLvlEnter(Role::CurChapter, Role::CurLevel);
    if (hero) {
        // Runs on each level entry, so Has keeps a skill from being attached twice. The loop walks
        // a copy, which stays valid even if attaching changes the hero's list.
        for (int sid : std::vector<int>(hero->SkillsInEquip))
            if (!heroskills::Has(sid)) heroskills::Attach(sid, 0);
    }
}

// Sends a full bar first, then a new fill on each hp change: 250 of 1000 gives 0.25. The callback
// holds the boss through a Ref and tests it, and an hpmax of 0 gives an empty bar instead of a
// division by zero.
void LvlsConfig::ListenBoss(Actor& boss) {
    bossGO = boss.gameObject();
    bossFill.Emit(1.f);
    Ref<Actor> b(&boss);
    boss.mCurAttri.add_ml(AAttri::hp, [b](float) {
        Actor* a = b.get();
        if (!a) return;
        const float mx = a->mCurAttri.getv(AAttri::hpmax);
        bossFill.Emit(mx > 0 ? std::clamp(a->mCurAttri.getv(AAttri::hp) / mx, 0.f, 1.f) : 0.f);
    });
}

void LvlsConfig::HeroFindAtkTick() {
    if (!gLvl.fireing) return;
    Actor* h = Actor::Hero();
    if (!h || h->isDead()) return;
    // The search reaches as far as the larger of the two distances: 6 and 8 give 8.
    const float d = std::max(h->mCurAttri.getv(AAttri::ra_d), h->mCurAttri.getv(AAttri::atk_d));
    heroskills::ForceTarget(Actor::GetNearest(h, Actor::team_enemy, d));
}

void LvlsConfig::PlaceLvlNpcs() {
    GameObject* lvl = Level(Role::CurLevel);
    GameObject* npcs = lvl ? lvl->Find("npc") : nullptr;
    if (!npcs) return;
    std::vector<Ref<GameObject>> holders;
    for (GameObject* p : npcs->children()) holders.emplace_back(p);
    for (auto& ref : holders) {
        GameObject* p = ref.get();
        if (!p) continue;
        const std::string name = Trim(p->name());
        int id = 0;
        auto r = num::from_chars(name.data(), name.data() + name.size(), id);
        // The whole trimmed name must be a number with a row in Npc::table; "3x" finds none.
        const SdRecord* row = (r.ec == std::errc() && r.ptr == name.data() + name.size())
                                  ? Npc::table.Find(id)
                                  : nullptr;
        if (!row) {
            log::Error("npc placeholder \"" + p->name() + "\": no such npc row");
            return;
        }
        GameObject* go = Engine::Get().Instantiate(row->Get("respath"), p);
        if (!go) {
            log::Error("npc " + name + ": no model \"" + row->Get("respath") + "\"");
            continue;
        }
        // The NPC is a child of its placeholder, so a zero local position and rotation put it
        // exactly where the placeholder stands.
        go->transform().setLocalPosition(Vec3(0));
        go->transform().setLocalRotation(QuatIdentity());
        go->AddComponent<Npc>()->Init(id, *row);
    }
}

// SkillRollCountWhenBegin is left alone: rolls granted before the chapter start must still be
// there when level 1 is entered.
void LvlsConfig::ResetRunState() {
    gLvl.fireing = false;
    gLvl.CurLvl = 1;
    gLvl.MonsterCount = 0;
}

const LvlsRunState& LvlsConfig::run() {
    return gLvl;
}

// Stops the target tick from acting and lets the next level be entered; CurLvl and MonsterCount
// keep their values.
void LvlsConfig::EndFight() {
    gLvl.fireing = false;
}

// A delta of -1 on a count of 3 stores and returns 2, so the caller can test the result without
// reading the count again.
int LvlsConfig::AddMonsterCount(int delta) {
    return gLvl.MonsterCount += delta;
}

void LvlsConfig::SetSkillRollCountWhenBegin(int v) {
    gLvl.SkillRollCountWhenBegin = v;
}

LvlsRunState& LvlsConfig::StateForTests() {
    return gLvl;
}

}  // namespace qv
