#include "skills/summon/skill_summoner.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "combat/actions/act_auto_atk.h"
#include "combat/actor/actor.h"
#include "combat/actor/actor_sd.h"
#include "combat/damage/combat_run.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/nav/nav_components.h"
#include "platform/nav/navigation.h"
#include "shell/tables/cell_parsers.h"
#include "skills/skill_effects.h"

namespace qv {

namespace {

constexpr size_t kMaxCorners = 4;  // a path back needs fewer corners
constexpr float kPathSlack = 5.f;  // beyond 2 x dist

bool Finite(float f) {
    return std::isfinite(f);
}

}  // namespace

void SkillSummoner::sdata::read(const SdRecord& r) {
    Util::parser(monsterid, "arg1", r);
    Util::parser(count, "arg2", r);
    Util::parser(life, "arg3", r);
    Util::parser(dist, "arg4", r);
    Util::parser(gab, "arg5", r);
    std::optional<std::string> eff;
    Util::parser(eff, "arg6", r, MSkillSD::effpath,
                 [](const std::string& p) { return LoadSkillTemplate(p) != nullptr; });
    bornEff = eff.value_or(std::string());
    Util::parser(bornPos, "arg7", r);
    if (!Finite(life)) life = 0;
    if (!Finite(dist) || dist < 0) dist = 0;
    if (!Finite(gab)) gab = 0;
    if (count < 0) count = 0;
}

Skill* SkillSummoner::sdata::create(Actor& a) const {
    return a.gameObject()->AddComponent<SkillSummoner>();
}

void SkillSummoner::Attach(Actor& a) {
    Skill::Attach(a);
    // The summoning routine ends the cast once every spot is filled.
    SkillCalcAtkCmpt = true;
}

Vec3 SkillSummoner::SpotCandidate(const Vec3& centre, const Vec3& orient, float gab, int n, int i,
                                  float dist) {
    const float base = orient.y - gab * float(n - 1) / 2.f;
    const Quat rot = QuatFromEuler(Vec3(orient.x, base + gab * float(i), orient.z));
    return centre + (rot * Vec3(0, 0, 1)) * dist;
}

std::optional<Vec3> SkillSummoner::WalkableSpot(const INavigation* nav, const Vec3& candidate,
                                                const Vec3& centre, float dist) {
    if (!nav) return candidate;
    const auto p = nav->NearestPoint(candidate, std::max(dist, kMinSnap));
    if (!p) return std::nullopt;
    const NavPath path = nav->FindPath(*p, centre);
    if (!path.valid() || path.corners.size() >= kMaxCorners ||
        path.Length() > 2.f * dist + kPathSlack)
        return std::nullopt;
    return *p;
}

void SkillSummoner::Play(Actor* target, AtkResult cmptCB) {
    Actor* a = actor.get();
    const sdata* d = pdata();
    if (!a || !d) {
        Skill::Play(target, std::move(cmptCB));
        return;
    }
    // A cast still running ends first, so its reservation is settled before
    // this cast reserves its own.
    if (isCasting()) Break();
    monstersCreated = false;
    // Without a target the spots lie around the summoner.
    const Actor* around = d->bornPos != 0 || !target ? a : target;
    BornCenter = around->transform().position();
    BornDir = around->transform().eulerAngles();
    castReserved_ = 0;
    CombatRun* r = run::Get();
    if (r && a->team() == Actor::team_monster && d->count > 0) {
        r->AddMonsterCount(d->count);
        castReserved_ = d->count;
        reserved_ += d->count;
    }
    ++castId_;
    // The summoner neither aims nor turns.
    Skill::Play(nullptr, std::move(cmptCB));
}

void SkillSummoner::Fire() {
    const sdata* d = pdata();
    if (!d || d->count <= 0) {
        // Nothing to summon: the cast would otherwise never end.
        OnAtkCmpt(cmpt);
        return;
    }
    monstersCreated = true;
    // The routine settles the cast's places from here on.
    const int held = std::exchange(castReserved_, 0);
    StartRoutine(create(castId_, held));
}

void SkillSummoner::OnAtkCmpt(AtkCmptType t) {
    if (!monstersCreated && castReserved_ > 0) {
        const int n = castReserved_;
        castReserved_ = 0;
        Release(n);
    }
    Skill::OnAtkCmpt(t);
}

void SkillSummoner::OnDestroy() {
    // Spots this summoner will never fill must not keep the level open.
    if (reserved_ > 0) {
        const int n = reserved_;
        castReserved_ = 0;
        Release(n);
    }
    Skill::OnDestroy();
}

void SkillSummoner::Release(int n) {
    n = std::min(n, reserved_);
    if (n <= 0) return;
    reserved_ -= n;
    CombatRun* r = run::Get();
    if (!r) return;
    r->AddMonsterCount(-n);
    ActDeath::CheckLvlCmpt();
}

Actor* SkillSummoner::Spawn(const sdata& d, const Vec3& spot, float yaw) {
    Actor* a = actor.get();
    if (!a || !MonsterSD::safeget(d.monsterid)) {
        log::Error("summon: no monster row " + std::to_string(d.monsterid));
        return nullptr;
    }
    Actor* m =
        ActorSD::createActor(MonsterSD::table, d.monsterid, nullptr, a->gameObject()->layer());
    if (!m) return nullptr;
    m->setTeam(a->team());
    m->transform().setPosition(spot);
    m->transform().setEulerAngles(Vec3(BornDir.x, yaw, BornDir.z));
    if (GameObject* hp = m->ap_hp.get()) hp->SetActive(false);
    m->AddNavBody();
    m->EnterAction<ActAutoAtk>();
    // Its life runs out after `life` seconds; a life of 0 (or less) has run
    // out already and the unit dies at once.
    if (d.life > 0)
        m->TimeAutoDie(d.life);
    else
        m->EnterAction<ActDeath>();
    return m;
}

Routine SkillSummoner::create(int castId, int held) {
    const MSkillSD::Ptr row = sd;  // keeps the row alive across table reloads
    const sdata* d = pdata();
    if (!d) co_return;
    const Vec3 centre = BornCenter;
    const Vec3 orient = BornDir;
    for (int i = 0; i < d->count; ++i) {
        const float yaw = orient.y - d->gab * float(d->count - 1) / 2.f + d->gab * float(i);
        const Vec3 cand = SpotCandidate(centre, orient, d->gab, d->count, i, d->dist);
        NavSystem* ns = NavSystem::Current();
        const auto spot = WalkableSpot(ns ? ns->navigation() : nullptr, cand, centre, d->dist);
        Actor* made = nullptr;
        if (spot) {
            SpawnEffect(d->bornEff, nullptr, &*spot, kBornEffLife);
            co_await seconds(kBornDelay);
            made = Spawn(*d, *spot, yaw);
        }
        if (held <= 0) continue;
        --held;
        if (made) {
            // The unit now holds its place itself; its death gives it back.
            reserved_ = std::max(0, reserved_ - 1);
        } else {
            Release(1);
        }
    }
    if (castId == castId_ && isCasting()) OnAtkCmpt(cmpt);
}

}  // namespace qv
