#include "app/autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <sstream>

#include "battle/hud/battle_view.h"
#include "battle/hud/stick_driver.h"
#include "battle/level/lvl_walk_mesh.h"
#include "battle/perks/ad_offer_look.h"
#include "battle/perks/ui_skill_sel.h"
#include "battle/run/battle_run.h"
#include "battle/run/chapter_run.h"
#include "battle/run/chapter_sd.h"
#include "battle/run/lvls_config.h"
#include "combat/actions/act_death.h"
#include "combat/actor/actor.h"
#include "combat/buffs/buff.h"
#include "combat/buffs/buff_list.h"
#include "combat/damage/hurt_text_canvas.h"
#include "economy/daysign/ui_day_sign.h"
#include "economy/idle/ui_gua_ji.h"
#include "economy/npc/ui_npc_talk.h"
#include "economy/stamina/tili_add_timer.h"
#include "persist/bag/baggage_pd.h"
#include "persist/profile/role.h"
#include "persist/profile/ssd_pd.h"
#include "platform/core/det_math.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/render_components.h"
#include "platform/ui/canvas.h"
#include "platform/ui/pointer.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "progression/menu/main_view.h"
#include "progression/menu/map_sel_view.h"
#include "progression/menu/map_view.h"
#include "shell/fx/fx_counter.h"
#include "shell/fx/fx_life.h"
#include "shell/main.h"
#include "ui/guide/ui_guide.h"
#include "ui/notices/ui_msg_box.h"

namespace qv {

namespace {
constexpr int kPointer = 8;  // the bot's finger for buttons (the stick uses its own)

bool Visible(GameObject* g) {
    return g && g->activeInHierarchy() && !g->destroyed();
}

// The first active button named `name` under root (depth first).
GameObject* FindButton(GameObject* root, const std::string& name) {
    // A hidden object ends the search of its whole branch, so a button on a closed screen is not
    // found.
    if (!Visible(root)) return nullptr;
    // An object with the right name but no Button does not end the search; its children are still
    // looked at.
    if (root->name() == name && root->GetComponent<Button>()) return root;
    for (GameObject* c : root->children())
        if (GameObject* f = FindButton(c, name)) return f;
    return nullptr;
}
GameObject* FindNamed(GameObject* root, const std::string& name) {
    if (!Visible(root)) return nullptr;
    if (root->name() == name) return root;
    for (GameObject* c : root->children())
        if (GameObject* f = FindNamed(c, name)) return f;
    return nullptr;
}
// The button `button` of the shown screen `screen`.
// Components of type T alive in the scene and shown.
template <class T>
std::vector<T*> Shown() {
    std::vector<T*> all, out;
    for (GameObject* r : Engine::Get().Roots()) r->GetComponentsInChildren(all);
    for (T* c : all)
        if (c->isActiveAndEnabled()) out.push_back(c);
    return out;
}
// A guide (the walking hint of the first level) dims the field.
bool HintShown() {
    return UIGuide::inst && Visible(UIGuide::inst->view.get());
}
// An effect of that name shown for between lo and hi seconds. With
// `nearHero`, only the hero's own (a step from him).
bool EffectAt(const std::string& name, float lo, float hi, bool nearHero = false) {
    Actor* h = Actor::Hero();
    // An effect has to pass every filter in turn: name, age and, when asked for, closeness and
    // direction. The last one wants the effect's own up axis to have an x part of at least 0.6,
    // which is about 37 degrees or more away from the plane where x is zero.
    for (FxLife* f : Shown<FxLife>()) {
        if (f->gameObject()->name() != "fx_" + name || f->age() < lo || f->age() > hi) continue;
        if (nearHero &&
            (!h || PlaneDistance(f->transform().position(), h->transform().position()) > 1.2f))
            continue;
        // A shot across the screen, so the flash is not behind his bars.
        if (nearHero && std::fabs((f->transform().rotation() * Vec3(0, 1, 0)).x) < 0.6f) continue;
        return true;
    }
    return false;
}

// What the profile holds that a run can add to.
Autoplay::Holdings Holdings() {
    Autoplay::Holdings h;
    if (Role::ssd) {
        h.coins = Role::ssd->mCurCoin;
        h.diamonds = Role::ssd->mDiamond;
        h.exp = Role::ssd->mAccountExp;
    }
    if (Role::bag) {
        for (const auto& p : Role::bag->bagEquipSlots.native()) h.pieces += p ? 1 : 0;
        for (const auto& p : Role::bag->equipSlots.native()) h.pieces += p ? 1 : 0;
        for (const auto& m : Role::bag->chaiLiao.native()) h.materials += m ? m->count() : 0;
    }
    return h;
}

GameObject* ScreenButton(const std::string& screen, const std::string& button) {
    // The first root that shows the screen decides. If the button is not found there, the result
    // is null and later roots are not searched.
    for (GameObject* r : Engine::Get().Roots())
        if (GameObject* s = FindNamed(r, screen)) return FindButton(s, button);
    return nullptr;
}
}  // namespace

Autoplay::Autoplay(int chapter, int mode, std::string stop)
    : chapter_(chapter),
      mode_(mode),
      stop_(std::move(stop)),
      wallStart_(std::chrono::steady_clock::now()) {}

bool Autoplay::IsStop(const std::string& m) {
    for (const char* s : kStops)
        if (m == s) return true;
    return false;
}

// Tells whether the wanted moment has been on screen long enough. Each branch sets `there` from
// the current state and may change the hold, and the end of the method turns the two into a
// deadline in simulated time.
bool Autoplay::AtStop(RunState st) {
    bool there = false;
    float hold = 0.5f;  // simulated seconds the moment is on screen first
    if (stop_ == "walk") {
        // He stands where the chapter put him (see Steer).
        there = (st == RunState::Walking || st == RunState::Intro) && Role::CurLevel == 1;
    } else if (stop_ == "kill") {
        there = kills_ > 0;
        hold = 0.3f;
    } else if (stop_ == "perk") {
        GameObject* take = UISkillSel::inst && UISkillSel::IsOpen()
                               ? FindButton(UISkillSel::inst->gameObject(), "bg")
                               : nullptr;
        there = take != nullptr;
    } else if (stop_ == "revive") {
        BattleView* v = BattleView::inst;
        there = v && Visible(v->RelifeGO.get());
    } else if (stop_ == "npc") {
        there = UINpcTalk::IsOpen();
    } else if (stop_ == "settlement") {
        there = st == RunState::Settlement;
    } else if (stop_ == "menu") {
        // Idle is also the state before a chapter starts, so a settlement must have been seen
        // first.
        there = sawSettlement_ && st == RunState::Idle;
        hold = 1.f;
    } else if (stop_ == "giveup") {
        there = gaveUp_ && st == RunState::Idle;
        hold = 1.f;
    } else if (stop_ == "shot") {
        // Fleeting moments use an age window and no hold, because the effect would have left its
        // window before a hold of half a second was over.
        there = !HintShown() && EffectAt("muzzle", 0.03f, 0.07f, true);
        hold = 0;
    } else if (stop_ == "crit") {
        for (HurtText* t : Shown<HurtText>())
            if (!HintShown() && t->crit && t->age() >= HurtText::kPopRise * 0.8f &&
                t->age() <= HurtText::kPopRise * 1.6f)
                there = true;
        hold = 0;
    } else if (stop_ == "pickup") {
        for (FxFlight* f : Shown<FxFlight>())
            if (f->progress() >= 0.35f && f->progress() <= 0.6f) there = true;
        hold = 0;
    } else if (stop_ == "levelup") {
        there = EffectAt("levelup", 0.2f, 0.4f);
        hold = 0;
    } else if (stop_ == "revived") {
        there = EffectAt("revive", 0.35f, 0.6f);
        hold = 0;
    } else if (stop_ == "again") {
        there =
            restarted_ && (st == RunState::Walking || st == RunState::Intro) && Role::CurLevel == 1;
    }
    if (!there) {
        // Losing the moment clears the deadline, so the hold has to be unbroken. The exception is
        // "giveup" once the run was abandoned, where a deadline already set is kept.
        if (stop_ != "giveup" || !gaveUp_) stopAt_ = -1;
        return false;
    }
    // Set on the first sighting and then left alone. A moment first seen at 12.0 with a hold of
    // 0.5 stops the run at 12.5.
    if (stopAt_ < 0) stopAt_ = Sim() + hold;
    return Sim() >= stopAt_;
}

// Makes at most one press per call and is called again on later steps. It looks from the innermost
// screen outwards: confirm the message box if it is up, else choose Home on the pause screen, else
// open the pause screen. gaveUp_ is set only when the confirming press was really sent.
void Autoplay::GiveUp() {
    StickDriver::Release();
    if (GameObject* ok = ScreenButton("UIMsgBox", "btn")) {
        if (Press(ok)) gaveUp_ = true;
        return;
    }
    if (GameObject* home = ScreenButton("UIPause", "Home")) {
        Press(home);
        return;
    }
    if (BattleView* v = BattleView::inst) Press(v->pause.get());
}

double Autoplay::Sim() const {
    return Engine::Get().clock().realtimeSinceStartup();
}

void Autoplay::Finish(const char* outcome, int code) {
    StickDriver::Release();
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
    char line[200];
    if (phase_ == Phase::Running && stop_.empty()) {
        // What the run brought in (diamonds net of a paid revive).
        const Holdings now = qv::Holdings();
        std::snprintf(line, sizeof line,
                      "autoplay: earned coins %+d, diamonds %+d, account exp %+d, pieces %+d, "
                      "materials %+d",
                      now.coins - before_.coins, now.diamonds - before_.diamonds,
                      now.exp - before_.exp, now.pieces - before_.pieces,
                      now.materials - before_.materials);
        std::cout << line << std::endl;
        int revives = 0;
        if (Actor* h = Actor::Hero())
            if (auto* d = h->GetComponent<ActDeath>()) revives = d->RelifeCountUseCoin;
        std::snprintf(line, sizeof line, "autoplay: revives used %d", revives);
        std::cout << line << std::endl;
    }
    int n =
        std::snprintf(line, sizeof line, "autoplay: %s sim=%.1f wall=%.2f", outcome, Sim(), wall);
    if (playSim_ >= 0 && n > 0 && size_t(n) < sizeof line) {
        const double play = double(std::clock() - playCpu_) / CLOCKS_PER_SEC;
        if (play > 0)
            std::snprintf(line + n, sizeof line - size_t(n), " speed=%.0fx",
                          (Sim() - playSim_) / play);
    }
    std::cout << line << std::endl;
    if (code == 0 && !Role::FlushSaves()) {
        std::cout << "autoplay: the progress could not be saved" << std::endl;
        code = 1;
    }
    exit_ = code;
    phase_ = Phase::Done;
}

namespace {
// A finger's press and release at the centre of `rt`.
void TapCentre(RectTransform* rt) {
    Vec2 c[4];
    rt->GetCanvasCorners(c);
    const Vec2 centre = (c[0] + c[2]) * 0.5f;
    const Vec2 px = ui::CanvasToScreen(centre, ui::ReferenceOf(rt));
    input::Push({PointerEvent::Down, kPointer, px});
    input::Push({PointerEvent::Up, kPointer, px});
}
}  // namespace

bool Autoplay::Press(GameObject* button, bool toggle) {
    if (!button || pressCooldown_ > 0) return false;
    pressCooldown_ = 10;
    auto* rt = button->GetComponent<RectTransform>();
    const bool pressable = toggle ? button->GetComponent<Toggle>() != nullptr
                                  : button->GetComponent<Button>() != nullptr ||
                                        button->GetComponent<PointerListener>() != nullptr;
    if (!rt || !pressable) return false;
    TapCentre(rt);
    return true;
}

bool Autoplay::TapAt(GameObject* g) {
    if (!g || pressCooldown_ > 0) return false;
    pressCooldown_ = 10;
    auto* rt = g->GetComponent<RectTransform>();
    if (!rt) return false;
    TapCentre(rt);
    return true;
}

void Autoplay::Progress() {
    // The fight's pace, for steering: any change of the level, the monster
    // count, their hit points or the perk choice.
    std::ostringstream s;
    s << int(BattleRun::state()) << '/' << Role::CurLevel << '/' << LvlsConfig::MonsterCount;
    float hp = 0;
    for (auto& r : Actor::teams[Actor::team_monster])
        if (Actor* a = r.get()) hp += a->mCurAttri.getv(AAttri::hp);
    s << '/' << int(hp) << '/' << UISkillSel::IsOpen();
    if (s.str() != sig_) {
        sig_ = s.str();
        lastProgress_ = Sim();
    }

    // The watchdog's progress: a level cleared (or entered, or the run's
    // state moving on), a monster killed, the monsters' hit points lower than
    // ever in this fight (a long fight against a tough room is no stall), or
    // the hero nearer the way on than ever in this level. Going to and fro is
    // no progress, whatever the frame time.
    const int state = int(BattleRun::state());
    const int count = LvlsConfig::MonsterCount;
    bool advanced = state != advState_ || Role::CurLevel != advLevel_;
    if (Role::CurLevel != advLevel_ || state != advState_) bestWay_ = lowHp_ = -1;
    if (count < advCount_ && state == advState_) {
        advanced = true;
        ++kills_;
    }
    if (count != advCount_) lowHp_ = -1;  // a kill or a summon: a new tally
    if (BattleRun::state() == RunState::Fighting) {
        if (lowHp_ >= 0 && hp < lowHp_ - 1.f) advanced = true;
        if (lowHp_ < 0 || hp < lowHp_) lowHp_ = hp;
    }
    advState_ = state;
    advLevel_ = Role::CurLevel;
    advCount_ = count;
    if (BattleRun::state() == RunState::Walking) {
        const float way = WayLeft();
        if (way >= 0 && (bestWay_ < 0 || way < bestWay_ - kAdvanceStep)) {
            if (bestWay_ >= 0) advanced = true;
            bestWay_ = way;
        }
    }
    if (advanced) lastAdvance_ = Sim();
}

// Gives the walking distance from the hero to the level's entrance object, or -1 when either is
// missing. Without a mesh or a usable path it falls back to the straight distance.
float Autoplay::WayLeft() const {
    Actor* h = Actor::Hero();
    LvlsConfig* cfg = LvlsConfig::inst;
    GameObject* lvl = cfg ? cfg->Level(Role::CurLevel) : nullptr;
    GameObject* entrance = lvl ? lvl->Find("entrance") : nullptr;
    if (!h || !entrance) return -1;
    Vec3 from = h->transform().position(), to = entrance->transform().position();
    to.y = from.y;
    const NavMesh* mesh = LvlWalkMesh::Current();
    if (!mesh) return PlaneDistance(from, to);
    NavPath p = mesh->FindPath(from, to);
    if (p.corners.size() < 2) return PlaneDistance(from, to);
    float len = 0;
    // Adds up the legs, so a way round a corner has its true length: legs of 3 and 4 give 7, where
    // the straight line would be 5.
    for (size_t i = 1; i < p.corners.size(); ++i)
        len += PlaneDistance(p.corners[i - 1], p.corners[i]);
    return len;
}

// Returns true while a popup is up, even if nothing was pressed, which keeps Step from steering
// underneath it.
bool Autoplay::HandlePopups() {
    // The perk choice: take what the strip stopped on.
    if (UISkillSel::IsOpen()) {
        StickDriver::Release();
        if (stop_ == "perk") return true;  // left on screen for the stop
        if (UISkillSel* p = UISkillSel::inst)
            if (GameObject* take = FindButton(p->gameObject(), "bg")) Press(take);
        return true;
    }
    // An NPC's talk on a cleared level: the bot walks on without a word.
    if (UINpcTalk::IsOpen()) {
        StickDriver::Release();
        if (stop_ == "npc") return true;  // left on screen for the stop
        if (UINpcTalk* t = UINpcTalk::inst) Press(t->back.get());
        return true;
    }
    // The revive dialog: the free revive while it is on offer (not greyed,
    // not refused yet), then diamonds, then give up. A refused or failed ad
    // leaves the dialog up, so each press is tried once.
    if (BattleView* v = BattleView::inst; v && Visible(v->RelifeGO.get())) {
        StickDriver::Release();
        if (stop_ == "revive") return true;
        GameObject* free = v->RelifeBtnFreeRelife.get();
        const AdOfferLook* look = free ? free->GetComponent<AdOfferLook>() : nullptr;
        const bool freeOnOffer = free && !(look && look->greyed());
        if (freeOnOffer && !freeTried_) {
            // The flag is set only if the press went out. One held back by the cooldown is
            // repeated on a later step instead of being skipped.
            if (Press(free)) freeTried_ = true;
        } else if (!diamondTried_) {
            if (Press(v->RelifeBtnDiamondRelife.get())) diamondTried_ = true;
        } else {
            Press(v->RelifeBtnClose.get());
        }
        return true;
    }
    // With no popup left, both attempts are open again for the hero's next death.
    freeTried_ = diamondTried_ = false;
    return false;
}

bool Autoplay::PassMenuScreens() {
    // The idle rewards open by themselves when some are due: collected as a
    // player would, or closed while they are not due yet.
    if (UIGuaJi* g = UIGuaJi::inst; g && Visible(g->gameObject())) {
        Press(Visible(g->reward.get()) ? g->reward.get() : g->close.get());
        return true;
    }
    if (UIDaySign* d = UIDaySign::inst; d && Visible(d->gameObject())) {
        Press(d->btnClose.get());
        return true;
    }
    // A notice: the received-items panel goes at a touch, a dialog by its
    // first button.
    if (UIMsgBox* m = UIMsgBox::inst; m && Visible(m->gameObject())) {
        // On its title, clear of the slots (a press on a slot names its item).
        if (GameObject* items = m->GetItemsBox.get(); Visible(items))
            TapAt(items->Find("title") ? items->Find("title") : items);
        else if (GameObject* ok = FindButton(m->gameObject(), "btn"))
            Press(ok);
        return true;
    }
    return false;
}

// The way a player starts a run: the map tab, the mode, the chapter's
// button, then the panel's begin button, which takes the stamina.
bool Autoplay::FromMenu() {
    MainView* menu = MainView::inst;
    if (!menu || !MainView::Visible()) {
        std::cout << "autoplay: the main menu is not shown" << std::endl;
        Finish("breaked", 1);
        return false;
    }
    if (Sim() - bootStart_ > kWatchdog) {
        std::cout << "autoplay: the menu never started the chapter" << std::endl;
        Finish("breaked", 1);
        return false;
    }
    if (PassMenuScreens()) return true;
    if (MapSelView* sel = MapSelView::inst; sel && sel->Loading()) {
        phase_ = Phase::Loading;
        before_ = qv::Holdings();
        lastProgress_ = lastAdvance_ = Sim();
        std::cout << "autoplay: chapter " << chapter_ << (mode_ ? " hard" : " normal") << ", "
                  << ChapterSD::Lvls(chapter_) << " levels" << std::endl;
        return true;
    }
    if (menu->CurrentTab() != MainView::kTabMap) {
        if (menu->toggles.size() > size_t(MainView::kTabMap))
            Press(menu->toggles[size_t(MainView::kTabMap)].get(), true);
        return true;
    }
    MapView* map = MapView::inst;
    MapSelView* sel = MapSelView::inst;
    if (!map || !sel) {
        std::cout << "autoplay: the chapter map is missing" << std::endl;
        Finish("breaked", 1);
        return false;
    }
    if (Visible(sel->gameObject())) {
        if (MapView::ChapterSelected != chapter_ || Role::CurMode != mode_) {
            Press(sel->Home.get());
            return true;
        }
        const int cost = MapSelView::Cost();
        if (!Role::ssd || Role::ssd->mTili < cost) {
            const int have = Role::ssd ? Role::ssd->mTili : 0;
            std::cout << "autoplay: not enough stamina (" << have << " of " << cost << ")";
            if (TiliAddTimer* t = TiliAddTimer::inst; t && t->TiliAddInterval > 0) {
                const int64_t next = std::max<int64_t>(0, t->Remaining());
                const int64_t wait = next + int64_t(cost - have - 1) * t->TiliAddInterval;
                std::cout << "; enough again in " << wait << " s";
            }
            std::cout << std::endl;
            Finish("breaked", 1);
            return false;
        }
        Press(sel->beginBtn.get());
        return true;
    }
    if (Role::CurMode != mode_) {
        Press((mode_ ? map->HardMode : map->EasyMode).get());
        return true;
    }
    if (!MapView::CanFire(chapter_)) {
        std::cout << "autoplay: chapter " << chapter_ << " is locked" << std::endl;
        Finish("breaked", 1);
        return false;
    }
    // The chapter's button: the row's place in the table.
    size_t i = 0;
    for (const auto& [key, row] : ChapterSD::table) {
        if (key == chapter_) break;
        ++i;
    }
    if (i >= map->mapbtns.size() || !Visible(map->mapbtns[i].get())) {
        std::cout << "autoplay: chapter " << chapter_ << " has no button on the map" << std::endl;
        Finish("breaked", 1);
        return false;
    }
    Press(map->mapbtns[i].get());
    return true;
}

bool Autoplay::InHarmfulGround(const Vec3& at, Vec3& away) const {
    if (GroundBuffMgr::Count() == 0) return false;
    // The shown harmful ground buffs he stands in, picked from every buff
    // there is rather than by a walk of the scene, then put in the order that
    // walk meets them (the sum of the ways out depends on it).
    const Engine& engine = Engine::Get();
    std::vector<Buff*> in;
    for (Buff* b : Buff::Existing()) {
        const BuffSD* sd = b->sd;
        if (!b->isOnGround || !sd || sd->type != BuffSD::type_area_hp || sd->arg2 >= 0) continue;
        if (sd->at != BuffSD::at_hero && sd->at != BuffSD::at_both) continue;
        if (!engine.InShownScene(b)) continue;
        Vec3 d = at - b->transform().position();
        d.y = 0;
        if (glm::length(d) >= sd->arg1 + kGroundMargin) continue;
        in.push_back(b);
    }
    std::sort(in.begin(), in.end(),
              [&](const Buff* x, const Buff* y) { return engine.SceneOrderLess(x, y); });
    const bool inside = !in.empty();
    away = Vec3(0);
    for (Buff* b : in) {
        Vec3 d = at - b->transform().position();
        d.y = 0;
        const float len = glm::length(d);
        away += len > 1e-3f ? d / len : Vec3(1, 0, 0);
    }
    if (inside && glm::length(away) < 1e-3f) away = Vec3(1, 0, 0);
    if (inside) away = glm::normalize(away);
    return inside;
}

void Autoplay::Steer() {
    Actor* h = Actor::Hero();
    LvlsConfig* cfg = LvlsConfig::inst;
    const RunState st = BattleRun::state();
    if (!h || !cfg || h->isDead() || stop_ == "walk" || restarted_) {
        StickDriver::Release();
        return;
    }
    Vec3 from = h->transform().position(), to = from;
    Vec3 away(0);
    if (st == RunState::Fighting && Sim() - lastAdvance_ < kGroundPatience &&
        InHarmfulGround(from, away)) {
        // A player steps out of burning ground rather than stand in it, but
        // not while the fight stands still: a room the lobs keep on fire
        // would never be won.
        to = from + away * 2.f;
    } else if (st == RunState::Fighting) {
        // Let go and let him shoot; when the fight stalls (a monster out of
        // reach or out of sight), walk toward the nearest one for a moment.
        const double stalled = Sim() - lastProgress_;
        if (Sim() - lastAdvance_ <= kLongStall) {
            detourSet_ = false;
            const bool approach = stalled > 4.0 && std::fmod(stalled, 3.0) < 1.5;
            Actor* near = approach ? Actor::GetNearest(h, Actor::team_enemy, 1000.f) : nullptr;
            if (!near) {
                StickDriver::Release();
                return;
            }
            to = near->transform().position();
        } else {
            // Stalled for long (behind cover from a monster that wanders to
            // and fro, say): walk all the way to where the nearest one
            // stood, then stop and shoot, and again.
            if (!detourSet_ && Sim() >= detourRest_) {
                if (Actor* near = Actor::GetNearest(h, Actor::team_enemy, 1000.f)) {
                    detourTo_ = near->transform().position();
                    detourSet_ = true;
                }
            }
            if (detourSet_ && PlaneDistance(from, detourTo_) < kDetourReach) {
                detourSet_ = false;
                detourRest_ = Sim() + 1.5;
            }
            if (!detourSet_) {
                StickDriver::Release();
                return;
            }
            to = detourTo_;
        }
    } else if (st == RunState::Walking) {
        GameObject* lvl = cfg->Level(Role::CurLevel);
        GameObject* entrance = lvl ? lvl->Find("entrance") : nullptr;
        if (!entrance) {
            StickDriver::Release();
            return;
        }
        to = entrance->transform().position();
    } else {
        StickDriver::Release();
        return;
    }
    const NavMesh* mesh = LvlWalkMesh::Current();
    to.y = from.y;
    Vec3 aim = to;
    if (mesh) {
        NavPath p = mesh->FindPath(from, to);
        for (size_t i = 1; i < p.corners.size(); ++i)
            if (PlaneDistance(p.corners[i], from) > 0.3f) {
                aim = p.corners[i];
                break;
            }
    }
    Vec3 d = aim - from;
    d.y = 0;
    if (glm::length(d) < 1e-3f) {
        StickDriver::Release();
        return;
    }
    d = glm::normalize(d);
    // World direction to stick terms under the camera's yaw.
    float yaw = 0;
    if (Camera* cam = Camera::main()) yaw = cam->transform().eulerAngles().y * kDeg2Rad;
    const float sx = d.x * det::Cos(yaw) - d.z * det::Sin(yaw);
    const float sy = d.x * det::Sin(yaw) + d.z * det::Cos(yaw);
    StickDriver::Hold(Vec2(sx, sy));
}

// Called once per frame before the engine's frame, and returns false when the run should end. The
// order of the checks matters: stops come before the handling of Idle, progress before the
// watchdog, and popups before giving up or steering.
bool Autoplay::Step() {
    if (phase_ == Phase::Done) return false;
    if (pressCooldown_ > 0) --pressCooldown_;
    if (phase_ == Phase::Boot) {
        if (Main::startupState == 1) {
            std::cout << "autoplay: start-up failed: " << Main::startupError << std::endl;
            Finish("breaked", 1);
            return false;
        }
        // Any state other than ready or failed means that start-up is still going on, so the bot
        // waits.
        if (Main::startupState != 0) return true;
        return FromMenu();
    }
    const RunState st = BattleRun::state();
    if (phase_ == Phase::Loading) {
        // The run counts as started once it has left Idle and the menu is hidden. Level timing and
        // the speed figure begin here, which leaves boot and loading out of both.
        if (st != RunState::Idle && !MainView::Visible()) {
            phase_ = Phase::Running;
            levelStart_ = Sim();
            playSim_ = Sim();
            playCpu_ = std::clock();
            lastLevel_ = Role::CurLevel;
        } else if (Sim() - lastAdvance_ > kWatchdog) {
            std::cout << "autoplay: the chapter never started" << std::endl;
            Finish("breaked", 1);
            return false;
        }
        return true;
    }

    // A level line whenever a level's outcome is in.
    if (int(st) != lastState_) {
        // At the first change there is no earlier state, so -1 is read as state 0.
        const RunState prev = RunState(lastState_ < 0 ? 0 : lastState_);
        Actor* h = Actor::Hero();
        const int hp = h ? int(h->mCurAttri.getv(AAttri::hp)) : 0;
        auto line = [&](const char* what, int level) {
            char b[160];
            std::snprintf(b, sizeof b, "level %d: %s in %.1fs, hero hp %d, account exp +%d", level,
                          what, Sim() - levelStart_, hp, BattleRun::chapter_total_account_exp);
            std::cout << b << std::endl;
            levelStart_ = Sim();
        };
        // The lines use lastLevel_, which is brought up to date only further down, so they name
        // the level noted at the previous change even if CurLevel has moved on.
        if (prev == RunState::Fighting && st == RunState::Walking) line("cleared", lastLevel_);
        if (st == RunState::Ending && BattleRun::IsWinPass)
            line("cleared, chapter done", lastLevel_);
        if (st == RunState::Ending && !BattleRun::IsWinPass) line("fallen", lastLevel_);
        if (st == RunState::Settlement) sawSettlement_ = true;
        if (st == RunState::Fighting) fightStart_ = Sim();
        lastState_ = int(st);
        lastLevel_ = Role::CurLevel;
    }
    // Tested ahead of the Idle branch below, because the "menu" and "giveup" moments happen in
    // Idle and that branch would end the run with another outcome.
    if (!stop_.empty() && AtStop(st)) {
        StickDriver::Release();
        Finish(("stopped at " + stop_).c_str(), 0);
        return false;
    }
    if (stop_ == "again" && gaveUp_ && !restarted_ && st == RunState::Idle && MainView::Visible()) {
        // Back on the menu: the chapter once more, the way a player starts it.
        restarted_ = true;
        phase_ = Phase::Boot;
        // Gives the second pass through the menu its full watchdog time. gaveUp_ stays set, which
        // keeps the new run from being abandoned as well.
        bootStart_ = Sim();
        lastState_ = -1;
        return true;
    }
    if (gaveUp_ && !restarted_) return true;  // the menu comes up; nothing more to press
    // Waits out the hold that AtStop puts on the menu, instead of ending with a win or a fall.
    if (stop_ == "menu" && sawSettlement_ && st == RunState::Idle) return true;
    if (st == RunState::Idle) {
        // Left the chapter: by the settlement's close, or an abandon.
        if (sawSettlement_)
            Finish(BattleRun::IsPassAllLvl ? "win" : "fall", 0);
        else
            Finish("breaked", 1);
        return false;
    }

    Actor* h = Actor::Hero();
    const Vec3 pos = h ? h->transform().position() : Vec3(0);
    // Walking on counts for steering (a stalled fight ends its approach).
    if (PlaneDistance(pos, lastPos_) > 1.f) {
        lastPos_ = pos;
        lastProgress_ = Sim();
    }
    Progress();
    // Tested after Progress, so an advance made in this very step still counts.
    if (Sim() - lastAdvance_ > kWatchdog) {
        std::cout << "autoplay: no progress for " << int(kWatchdog) << " s in level "
                  << Role::CurLevel << " (state " << RunStateName(st) << ")" << std::endl;
        Finish("breaked", 1);
        return false;
    }
    if (st == RunState::Settlement) {
        StickDriver::Release();
        if (stop_ == "settlement") return true;
        Press(ScreenButton("UIJieShuan", "Close"));
        return true;
    }
    if (HandlePopups()) return true;
    // Abandoning level 1 once its fight has run a second with the target
    // marked.
    if ((stop_ == "giveup" || stop_ == "again") && !gaveUp_ && st == RunState::Fighting &&
        Sim() - fightStart_ > 1.0) {
        // Reached on each step until gaveUp_ is set, because pausing, choosing Home and confirming
        // are separate presses with a cooldown between them.
        GiveUp();
        return true;
    }
    Steer();
    return true;
}

}  // namespace qv
